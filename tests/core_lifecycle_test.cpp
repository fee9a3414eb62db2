// The order of behaviour hooks through scene loads, template copies, destroys and activation.
#include <gtest/gtest.h>

#include <functional>

#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

std::vector<std::string>* hookLog = nullptr;

// Records every hook it receives as "label:hook".
class Probe : public Behaviour {
 public:
  std::string label;
  const Template* copyOnTick = nullptr;
  ObjectRef destroyOnTick;
  int actOnTick = 0;
  int ticks = 0;

  static void describe(ComponentInfo& info) {
    info.field("label", &Probe::label)
        .field("copyOnTick", &Probe::copyOnTick)
        .field("destroyOnTick", &Probe::destroyOnTick)
        .field("actOnTick", &Probe::actOnTick);
  }
  void record(const char* hook) {
    if (hookLog) hookLog->push_back(label + ":" + hook);
  }
  void onCreated() override { record("created"); }
  void onEnabled() override { record("enabled"); }
  void onDisabled() override { record("disabled"); }
  void onStart() override { record("start"); }
  void onTick() override {
    record("tick");
    if (++ticks != actOnTick) return;
    if (copyOnTick) context().world().instantiate(*copyOnTick);
    if (destroyOnTick) {
      context().world().destroy(destroyOnTick.get());
      context().world().destroy(destroyOnTick.get());  // twice is harmless
    }
  }
  void onDestroyed() override { record("destroyed"); }
};

class CoreFixture : public ::testing::Test {
 protected:
  void SetUp() override { hookLog = &log; }
  void TearDown() override { hookLog = nullptr; }
  std::unique_ptr<test::TestGame> makeGame() {
    auto g = std::make_unique<test::TestGame>(test::TestGameOptions{
        .assets = std::filesystem::path(RR_SOURCE_DIR) / "tests/fixtures/core", .registerGame = false});
    g->engine().registry().add<Probe>("Probe");
    return g;
  }
  std::vector<std::string> log;
};

struct OrderCase {
  const char* name;
  const char* scene;
  std::function<void(test::TestGame&)> act;  // after the load, before the frames
  int frames;
  std::vector<std::string> expected;  // the hooks after the load's own created/enabled
};

class HookOrder : public CoreFixture, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(HookOrder, FollowsTheFrame) {
  const OrderCase& c = GetParam();
  auto g = makeGame();
  g->load(c.scene);
  log.clear();
  if (c.act) c.act(*g);
  g->frame(c.frames);
  EXPECT_EQ(log, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HookOrder,
    ::testing::Values(
        OrderCase{"StartBeforeFirstTickThenTicks", "Probe", nullptr, 2,
                  {"A:start", "B:start", "C:start", "A:tick", "B:tick", "C:tick", "A:tick", "B:tick",
                   "C:tick"}},
        OrderCase{"CopyMidTickIsLiveAtOnceAndStartsNextFrame", "Copier", nullptr, 2,
                  {"A:start", "B:start", "A:tick", "copy:created", "copy:enabled",
                   "copyChild:created", "copyChild:enabled", "B:tick", "copy:start",
                   "copyChild:start", "A:tick", "B:tick", "copy:tick", "copyChild:tick"}},
        OrderCase{"DestroyMidTickLetsTheFrameFinish", "Destroyer", nullptr, 2,
                  {"A:start", "B:start", "C:start", "A:tick", "B:tick", "C:tick", "B:disabled",
                   "C:disabled", "B:destroyed", "C:destroyed", "A:tick"}},
        OrderCase{"DeactivatedParentSilencesChildren", "Probe",
                  [](test::TestGame& g) { g.object("B")->setActive(false); }, 1,
                  {"B:disabled", "C:disabled", "A:start", "A:tick"}},
        OrderCase{"ReactivatedObjectEnablesAndStartsLate", "Probe",
                  [](test::TestGame& g) {
                    g.object("B")->setActive(false);
                    g.frame();
                    g.object("B")->setActive(true);
                  },
                  1,
                  {"B:disabled", "C:disabled", "A:start", "A:tick", "B:enabled", "C:enabled",
                   "B:start", "C:start", "A:tick", "B:tick", "C:tick"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CoreFixture, CopyStandsAtTheOriginUnturnedWithItsChildrenAndScale) {
  auto g = makeGame();
  g->load("Probe");
  SceneObject& copy = g->world().instantiate(g->engine().scenes().templ("copy"));
  EXPECT_EQ(copy.localPosition(), (Vec3{0, 0, 0}));
  EXPECT_EQ(copy.localRotation(), 0.0f);
  EXPECT_EQ(copy.localScale(), (Vec3{2, 2, 1}));
  ASSERT_EQ(copy.children().size(), 1u);
  EXPECT_EQ(copy.children()[0]->localPosition(), (Vec3{1, 0, 0}));
  EXPECT_FALSE(copy.fromSceneFile());
  // A second copy is a separate object tree.
  SceneObject& second = g->world().instantiate(g->engine().scenes().templ("copy"));
  EXPECT_NE(&second, &copy);
  EXPECT_NE(second.children()[0], copy.children()[0]);
}

TEST_F(CoreFixture, PendingDestroyFollowsTheParentAtTheEndOfTheFrame) {
  auto g = makeGame();
  g->load("Probe");
  World& w = g->world();
  SceneObject& parent = w.createObject("Parent");
  SceneObject& leaving = w.createObject("Leaving");
  SceneObject& joining = w.createObject("Joining");
  leaving.setParent(&parent);
  uint64_t parentId = parent.id(), leavingId = leaving.id(), joiningId = joining.id();
  w.destroy(&parent);
  leaving.setParent(nullptr);
  joining.setParent(&parent);
  EXPECT_FALSE(leaving.destroyPending());
  EXPECT_TRUE(joining.destroyPending());
  g->frame();
  EXPECT_EQ(w.byId(parentId), nullptr);
  EXPECT_EQ(w.byId(joiningId), nullptr);
  ASSERT_EQ(w.byId(leavingId), &leaving);
  // Taken away in time, it is an object like any other: it can still be destroyed.
  w.destroy(&leaving);
  g->frame();
  EXPECT_EQ(w.byId(leavingId), nullptr);
}

TEST_F(CoreFixture, LookupsSeeActiveObjectsOnly) {
  auto g = makeGame();
  g->load("Probe");
  SceneObject* b = g->object("B");
  b->setTag("Thing");
  g->object("A")->setTag("Thing");
  EXPECT_EQ(g->world().countWithTag("Thing"), 2);
  b->setActive(false);
  EXPECT_EQ(g->world().countWithTag("Thing"), 1);
  EXPECT_EQ(g->world().findByName("C"), nullptr);  // under an inactive parent
  EXPECT_NE(g->world().findByName("A"), nullptr);
  EXPECT_NE(g->world().findObjectOfType<Probe>(), nullptr);
}

// The world keeps every object's behaviours in a list from frame to frame: one added later to an
// older object ticks in its object's place, and one on a switched-off object does not tick.
TEST_F(CoreFixture, BehaviourAddedLaterTicksInItsObjectsPlace) {
  auto g = makeGame();
  World& w = g->world();
  SceneObject& older = w.createObject("Older");
  older.addComponent<Probe>().label = "O1";
  SceneObject& newer = w.createObject("Newer");
  newer.addComponent<Probe>().label = "N";
  g->frame();
  older.addComponent<Probe>().label = "O2";
  auto ticks = [&] {
    log.clear();
    g->frame();
    std::vector<std::string> out;
    for (const std::string& entry : log)
      if (entry.ends_with(":tick")) out.push_back(entry);
    return out;
  };
  using Log = std::vector<std::string>;
  EXPECT_EQ(ticks(), (Log{"O1:tick", "O2:tick", "N:tick"}));
  older.setActive(false);
  EXPECT_EQ(ticks(), Log{"N:tick"});
  w.destroy(&newer);
  older.setActive(true);
  EXPECT_EQ(ticks(), (Log{"O1:tick", "O2:tick", "N:tick"}));  // gone at the end of this frame
  EXPECT_EQ(ticks(), (Log{"O1:tick", "O2:tick"}));
}

// The world keeps tagged objects in lists by tag: those lists must follow every retag and
// destroy, and keep creation order when an older object takes a tag after a newer one.
TEST_F(CoreFixture, TagLookupsFollowRetagsAndDestroysInCreationOrder) {
  auto g = makeGame();
  World& w = g->world();
  SceneObject& first = w.createObject("First");
  SceneObject& second = w.createObject("Second");
  SceneObject& third = w.createObject("Third");
  auto names = [&](std::string_view tag) {
    std::vector<std::string> out;
    for (SceneObject* o : w.findWithTag(tag)) out.push_back(o->name());
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(w.countWithTag("Thing"), 0);  // a tag nothing has carried yet
  third.setTag("Thing");
  first.setTag("Thing");
  second.setTag("Other");
  EXPECT_EQ(names("Thing"), (Names{"First", "Third"}));
  EXPECT_EQ(names("Other"), Names{"Second"});

  second.setTag("Thing");  // moves from one list to the other
  EXPECT_EQ(names("Thing"), (Names{"First", "Second", "Third"}));
  EXPECT_EQ(w.countWithTag("Other"), 0);
  first.setTag("");
  EXPECT_EQ(names("Thing"), (Names{"Second", "Third"}));
  EXPECT_EQ(names(""), Names{"First"});  // untagged objects are found too

  w.destroy(&second);
  EXPECT_EQ(w.countWithTag("Thing"), 2);  // still there until the end of the frame
  g->frame();
  EXPECT_EQ(names("Thing"), Names{"Third"});
  // A new object goes after the older ones, whatever their tags were.
  w.createObject("Fourth").setTag("Thing");
  first.setTag("Thing");
  EXPECT_EQ(names("Thing"), (Names{"First", "Third", "Fourth"}));
}

TEST_F(CoreFixture, ChildWorldPositionFollowsParent) {
  auto g = makeGame();
  g->load("Probe");
  SceneObject* b = g->object("B");
  b->setLocalPosition({100, 0, -1});
  b->setLocalScale({-2, 1, 1});
  Vec3 c = g->object("C")->worldPosition();
  EXPECT_FLOAT_EQ(c.x, 90);  // mirrored and doubled: 100 - 2 * 5
  EXPECT_FLOAT_EQ(c.y, 6);
  EXPECT_FLOAT_EQ(c.z, -1);
}

}  // namespace
}  // namespace rr
