// Routines resumed by the engine's frame: wait lengths counted in frames, routines that end with
// their object, and routines started while others run.
#include "platform/services/routine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

// Starts whatever the test gives it from its start hook, i.e. inside a frame's tick step, where the
// game starts its routines.
class RoutineRunner : public Behaviour {
 public:
  // Has to be set before the first frame, when the start hook runs; left empty, the runner does
  // nothing.
  std::function<void(RoutineRunner&)> atStart;
  static void describe(ComponentInfo&) {}
  void onStart() override {
    if (atStart) atStart(*this);
  }
};

// Destroyed together with the routine's frame.
struct FrameGuard {
  // Points outside the routine's frame, because the flag is read after that frame is gone.
  bool* gone;
  ~FrameGuard() { *gone = true; }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override { startGame(); }

  // A fresh game with the runner's scene loaded; nothing has ticked yet.
  void startGame() {
    game_ = std::make_unique<test::TestGame>(test::TestGameOptions{
        .assets = std::filesystem::path(RR_SOURCE_DIR) / "tests/fixtures/routines",
        .registerGame = false});
    // Registered before the load, so that the scene's runner can be built as this type and then
    // found by it.
    game_->engine().registry().add<RoutineRunner>("RoutineRunner");
    game_->load("Routines");
    runner_ = game_->find<RoutineRunner>("Runner");
    // A fatal failure during SetUp keeps the test body from running with a null runner.
    ASSERT_NE(runner_, nullptr);
  }

  Engine& engine() { return game_->engine(); }

  // What the routines write to lives longer than the game, whose end destroys routines still
  // waiting.
  int steps_[2] = {};
  bool gone_[2] = {};
  // Members are destroyed in reverse order of declaration, so the game must stay below steps_ and
  // gone_: routines freed with it still write through their guards.
  std::unique_ptr<test::TestGame> game_;
  RoutineRunner* runner_ = nullptr;
};

// Record the frame of every step they run.
Routine waitTwice(Engine* e, std::vector<int64_t>* steps, float seconds) {
  steps->push_back(e->frameIndex());
  co_await WaitSeconds{seconds};
  steps->push_back(e->frameIndex());
  co_await WaitSeconds{seconds};
  steps->push_back(e->frameIndex());
}

Routine waitFramesTwice(Engine* e, std::vector<int64_t>* steps) {
  steps->push_back(e->frameIndex());
  co_await WaitNextFrame{};
  steps->push_back(e->frameIndex());
  co_await WaitNextFrame{};
  steps->push_back(e->frameIndex());
}

TEST_F(RoutineTest, WaitsEndAfterTheirNumberOfFrames) {
  // `make` is called inside the start hook, so each case gets a fresh routine bound to its own
  // game and step list.
  struct Case {
    const char* what;
    std::function<Routine(Engine*, std::vector<int64_t>*)> make;
    std::vector<int64_t> steps;  // frame index of each step; the routine starts in frame 0
  };
  // At 40 frames a second a wait is its seconds times 40, rounded up, and at least 1: 0.05 s gives
  // 2, and 0.03 s gives 1.2 and so 2. 0.1f is slightly more than 0.1, and plain rounding up of
  // that excess would give 5 instead of 4.
  const std::vector<Case> cases = {
      {"one frame", [](Engine* e, auto* s) { return waitFramesTwice(e, s); }, {0, 1, 2}},
      {"one second is 40 frames", [](Engine* e, auto* s) { return waitTwice(e, s, 1.0f); },
       {0, 40, 80}},
      {"0.05 s polling is 2 frames", [](Engine* e, auto* s) { return waitTwice(e, s, 0.05f); },
       {0, 2, 4}},
      {"0.1 s is 4 frames though 0.1f is above 0.1",
       [](Engine* e, auto* s) { return waitTwice(e, s, 0.1f); }, {0, 4, 8}},
      {"part of a frame rounds up", [](Engine* e, auto* s) { return waitTwice(e, s, 0.03f); },
       {0, 2, 4}},
      {"zero seconds still waits a frame", [](Engine* e, auto* s) { return waitTwice(e, s, 0.0f); },
       {0, 1, 2}},
      {"a negative wait is a zero wait", [](Engine* e, auto* s) { return waitTwice(e, s, -3.0f); },
       {0, 1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    startGame();
    std::vector<int64_t> steps;
    runner_->atStart = [&](RoutineRunner& r) {
      engine().routines().start(r.object(), c.make(&engine(), &steps));
    };
    // The longest case takes frames 0 to 80, which is 81 calls; the cap of 100 makes a wait that
    // never ends fail instead of hanging the test.
    for (int i = 0; i < 100 && steps.size() < c.steps.size(); ++i) game_->frame();
    game_->frame(3);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(engine().routines().count(), 0u);
  }
}

TEST_F(RoutineTest, OneSecondWaitIsNotOverOnTheThirtyNinthFrame) {
  std::vector<int64_t> steps;
  runner_->atStart = [&](RoutineRunner& r) {
    engine().routines().start(r.object(), waitTwice(&engine(), &steps, 1.0f));
  };
  game_->frame(40);  // frames 0..39
  EXPECT_EQ(steps, (std::vector<int64_t>{0}));
  game_->frame();  // frame 40: one second after frame 0
  EXPECT_EQ(steps, (std::vector<int64_t>{0, 40}));
}

// Never returns by itself, so `gone` can only become true when the waiting frame is destroyed from
// outside.
Routine countFrames(int* steps, bool* gone) {
  FrameGuard guard{gone};
  for (;;) {
    ++*steps;
    co_await WaitNextFrame{};
  }
}

TEST_F(RoutineTest, RoutineOfADestroyedObjectIsNotResumedAndIsFreed) {
  SceneObject& doomed = game_->world().createObject("Doomed");
  SceneObject& other = game_->world().createObject("Other");
  engine().routines().start(doomed, countFrames(&steps_[0], &gone_[0]));
  engine().routines().start(other, countFrames(&steps_[1], &gone_[1]));
  // start() has already run the first step. The wait begun there ends in frame 1, so frames 0 to 2
  // add two more steps, 3 in all.
  game_->frame(3);
  EXPECT_EQ(steps_[0], 3);
  EXPECT_EQ(steps_[1], 3);

  game_->world().destroy(&doomed);
  game_->frame(3);
  EXPECT_EQ(steps_[0], 3);
  EXPECT_TRUE(gone_[0]);
  EXPECT_EQ(steps_[1], 6);
  EXPECT_FALSE(gone_[1]);
  // The survivor is still waiting here; it is freed when the game is torn down.
  EXPECT_EQ(engine().routines().count(), 1u);
}

// Started before frame 0, its waits end in frames 1 and 2, so the destroy is asked for in frame 2.
Routine destroyAfterTwoFrames(World* world, SceneObject* victim) {
  co_await WaitNextFrame{};
  co_await WaitNextFrame{};
  world->destroy(victim);
}

TEST_F(RoutineTest, ObjectDestroyedByAnEarlierRoutineLosesItsRoutineInTheSameFrame) {
  SceneObject& killer = game_->world().createObject("Killer");
  SceneObject& victim = game_->world().createObject("Victim");
  // The order of the two starts matters: the killer is resumed before the victim, so the victim is
  // destroyed when its own turn in that frame comes.
  engine().routines().start(killer, destroyAfterTwoFrames(&game_->world(), &victim));
  engine().routines().start(victim, countFrames(&steps_[0], &gone_[0]));
  game_->frame(2);
  EXPECT_EQ(steps_[0], 2);
  EXPECT_FALSE(gone_[0]);
  game_->frame();  // the killer runs first and asks for the victim's destroy
  EXPECT_EQ(steps_[0], 2);
  EXPECT_TRUE(gone_[0]);
  // Both are gone for different reasons: the killer returned, and the victim was freed with its
  // object.
  EXPECT_EQ(engine().routines().count(), 0u);
}

// `name` is taken by value because a coroutine keeps its parameters in its frame; a reference to
// the caller's temporary would dangle after the first wait.
Routine recordSteps(Engine* e, std::vector<std::string>* log, std::string name) {
  log->push_back(name + "@" + std::to_string(e->frameIndex()));
  co_await WaitNextFrame{};
  log->push_back(name + "@" + std::to_string(e->frameIndex()));
}

Routine startAnotherAfterAFrame(Engine* e, SceneObject* owner, std::vector<std::string>* log) {
  co_await WaitNextFrame{};
  log->push_back("outer@" + std::to_string(e->frameIndex()));
  e->routines().start(*owner, recordSteps(e, log, "inner"));
  // Logged after start() returns, which places the inner routine's first step inside that call.
  log->push_back("outer started inner");
}

TEST_F(RoutineTest, RoutineStartedByARoutineRunsItsFirstStepAtOnceAndWaitsForTheNextFrame) {
  std::vector<std::string> log;
  SceneObject& owner = game_->world().createObject("Owner");
  engine().routines().start(owner, startAnotherAfterAFrame(&engine(), &owner, &log));
  game_->frame(4);
  // The inner routine starts in frame 1 while routines are being resumed, yet its wait does not
  // end in that same pass: its second step comes in frame 2.
  EXPECT_EQ(log, (std::vector<std::string>{"outer@1", "inner@1", "outer started inner", "inner@2"}));
  EXPECT_EQ(engine().routines().count(), 0u);
}

Routine finishAtOnce(int* steps) {
  ++*steps;
  co_return;
}

TEST_F(RoutineTest, RoutineThatEndsInItsFirstStepIsNotKept) {
  int steps = 0;
  // No frame is run in this test, so the step counted below can only have run inside start()
  // itself.
  engine().routines().start(runner_->object(), finishAtOnce(&steps));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(engine().routines().count(), 0u);
}

}  // namespace
}  // namespace rr
