// Obstacles and points: straight travel to the target, the base-obstacle notice, the sway and the
// freeze while the game is paused.
#include <gtest/gtest.h>

#include "game/entities/obstacle_script.h"
#include "game/entities/point_script.h"
#include "game/generator/obstacle_loop_script.h"
#include "tests/entities_field_fixture.h"

namespace rr {
namespace {

class ObstacleTest : public ::testing::Test {
 protected:
  ObstacleTest() {
    // The generator answers isPause for obstacles and points; it stays switched off here.
    loop = &f.field->addComponent<ObstacleLoopScript>();
    loop->SCRIPT_MAIN_GAME = f.main;
    // Its start step raises the slot flag, which the notice tests watch; let it pass.
    f.game.frame();
    loop->boolIsSpawnObstacle = false;
  }
  ObstacleScript& obstacle(float x1, float x2, float y1, float y2, float speed, bool base,
                           bool horizontal = true, float repeat = 0, float repeatSpeed = 0) {
    auto& o = f.copy<ObstacleScript>("obstacle");
    o.spawnObstacle(x1, x2, y1, y2, speed, speed, repeat, repeatSpeed, horizontal, base, loop);
    return o;
  }
  PointScript& point(float x1, float x2, float y1, float y2, float speed, bool horizontal = true,
                     float repeat = 0, float repeatSpeed = 0) {
    auto& p = f.copy<PointScript>("point");
    p.spawnPoint(x1, x2, y1, y2, speed, speed, repeat, repeatSpeed, horizontal, loop);
    return p;
  }
  // Frames until the object is gone, at most `limit`.
  int framesUntilGone(uint64_t id, int limit = 2000) {
    for (int n = 1; n <= limit; ++n) {
      f.game.frame();
      if (!f.alive(id)) return n;
    }
    return -1;
  }

  test::FieldGame f;
  ObstacleLoopScript* loop = nullptr;
};

struct Trip {
  const char* name;
  Vec2 start;
  Vec2 target;
  float speed;
  int framesToArrive;
};

class ObstacleTrip : public ObstacleTest, public ::testing::WithParamInterface<Trip> {};

// Both kinds are removed in the frame in which the clamped step lands exactly on the target.
TEST_P(ObstacleTrip, RemovedOnArrivalAfterShowingTheTarget) {
  const Trip& t = GetParam();
  auto& o = obstacle(t.start.x, t.target.x, t.start.y, t.target.y, t.speed, false);
  auto& p = point(t.start.x, t.target.x, t.start.y, t.target.y, t.speed);
  SceneObject& obstacleObject = o.object();
  uint64_t obstacleId = obstacleObject.id(), pointId = p.object().id();
  f.game.frame(t.framesToArrive - 1);
  ASSERT_TRUE(f.alive(obstacleId));
  ASSERT_TRUE(f.alive(pointId));
  f.game.frame();
  EXPECT_FALSE(f.alive(obstacleId));
  EXPECT_FALSE(f.alive(pointId));
}

INSTANTIATE_TEST_SUITE_P(
    Trips, ObstacleTrip,
    ::testing::Values(Trip{"StartIsTarget", {10, 20}, {10, 20}, 5, 1},
                      Trip{"StepPassesTarget", {0, 0}, {3, -2}, 5, 1},
                      Trip{"LeftAcrossTheField", {424, 100}, {-424, 100}, 5, 170},
                      Trip{"DownAcrossTheField", {50, 704}, {50, -704}, 8, 176},
                      Trip{"ArrivesOnOneAxisFirst", {0, 0}, {10, 100}, 5, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObstacleTest, ShownAtTheTargetInTheFrameItArrives) {
  auto& o = obstacle(0, 3, 0, 0, 5, false);
  SceneObject& obj = o.object();
  obj.setLocalPosition({99, 99, 99});
  f.world().startAndTick();  // the frame tick alone, before the end-of-frame removal
  EXPECT_EQ(obj.localPosition(), (Vec3{3, 0, -1}));
  EXPECT_TRUE(obj.destroyPending());
}

struct Notice {
  const char* name;
  Vec2 start;
  Vec2 target;
  Vec2 mark;
  bool base;
  int noticeFrame;  // 0: never
};

class BaseObstacleNotice : public ObstacleTest, public ::testing::WithParamInterface<Notice> {};

TEST_P(BaseObstacleNotice, SentOnceWhenTheMarkIsReachedOrPassed) {
  const Notice& n = GetParam();
  auto& o = obstacle(n.start.x, n.target.x, n.start.y, n.target.y, 5, n.base);
  o.setSpawnXY(n.mark.x, n.mark.y);
  uint64_t id = o.object().id();
  int sentAt = 0, sent = 0;
  for (int frame = 1; f.alive(id) && frame <= 400; ++frame) {
    f.game.frame();
    if (loop->boolIsSpawnObstacle) {
      ++sent;
      if (!sentAt) sentAt = frame;
      loop->boolIsSpawnObstacle = false;
    }
  }
  EXPECT_EQ(sentAt, n.noticeFrame);
  EXPECT_EQ(sent, n.noticeFrame ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, BaseObstacleNotice,
    ::testing::Values(
        // 424 - 5 * 85 = -1 is the first x at or below 0.
        Notice{"TowardsMinusX", {424, 0}, {-424, 0}, {0, 0}, true, 85},
        // -424 + 5 * 85 = 1 is the first x at or above 0.
        Notice{"TowardsPlusX", {-424, 0}, {424, 0}, {0, 0}, true, 85},
        // Only y moves, so only the y mark counts, although x = 100 lies beyond the x mark.
        Notice{"AlongYOnly", {100, 704}, {100, -704}, {0, 280}, true, 85},
        Notice{"NotBase", {424, 0}, {-424, 0}, {0, 0}, false, 0},
        // Lands exactly on the mark.
        Notice{"ExactlyOnTheMark", {20, 0}, {-424, 0}, {0, 0}, true, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// The sway offset after each of the first 46 ticks with amplitude 10 and step 4.
std::vector<float> expectedSway() {
  std::vector<float> v = {4, 8, 10};
  for (int t = 4; t <= 22; ++t) v.push_back(10);
  v.insert(v.end(), {6, 2, 0});
  for (int t = 26; t <= 44; ++t) v.push_back(0);
  v.insert(v.end(), {4, 8});
  return v;
}

TEST_F(ObstacleTest, SwayRunsOutRestsAndComesBackWithTheShownPositionOneFrameBehind) {
  // Horizontal travel: the offset goes onto y. A point sways the same when given an amplitude.
  auto& o = obstacle(424, -424, 100, 100, 1, false, true, 10, 4);
  auto& p = point(50, 50, 600, -600, 1, false, 10, 4);
  std::vector<float> want = expectedSway();
  float shownBefore = 0;
  for (size_t t = 0; t < want.size(); ++t) {
    f.game.frame();
    SCOPED_TRACE("tick " + std::to_string(t + 1));
    EXPECT_FLOAT_EQ(o.floatRepeat, want[t]);
    EXPECT_FLOAT_EQ(p.floatRepeat, want[t]);
    EXPECT_FLOAT_EQ(o.object().localPosition().y, 100 + shownBefore);
    EXPECT_FLOAT_EQ(p.object().localPosition().x, 50 + shownBefore);
    shownBefore = want[t];
  }
}

TEST_F(ObstacleTest, ZeroAmplitudeNeverSways) {
  auto& o = obstacle(424, -424, 100, 100, 1, false, true, 0, 4);
  for (int t = 0; t < 60; ++t) {
    f.game.frame();
    ASSERT_EQ(o.floatRepeat, 0.0f);
    ASSERT_EQ(o.object().localPosition().y, 100.0f);
  }
}

TEST_F(ObstacleTest, PauseInARestKeepsTheRestCounterAndTheWay) {
  auto& o = obstacle(424, -424, 100, 100, 1, false, true, 10, 4);
  f.game.frame(10);  // turned at tick 3, resting
  float delay = o.floatRepeatDelay;
  float x = o.floatX;
  ASSERT_GT(delay, 0.0f);
  f.main->PAUSE = true;
  f.game.frame(30);
  EXPECT_EQ(o.floatRepeatDelay, delay);
  EXPECT_EQ(o.floatX, x);
  f.main->PAUSE = false;
  // The sequence goes on where it stopped: 6 at the 23rd counted tick.
  f.game.frame(12);
  EXPECT_FLOAT_EQ(o.floatRepeat, 10);
  f.game.frame();
  EXPECT_FLOAT_EQ(o.floatRepeat, 6);
}

TEST_F(ObstacleTest, StopAndMissingControllerFreezeBothKinds) {
  auto& o = obstacle(424, -424, 0, 0, 5, true);
  auto& p = point(424, -424, 0, 0, 5);
  f.main->STOP = true;
  f.game.frame(5);
  EXPECT_EQ(o.floatX, 424.0f);
  EXPECT_EQ(p.floatX, 424.0f);
  f.main->STOP = false;
  loop->SCRIPT_MAIN_GAME = nullptr;
  f.game.frame(5);
  EXPECT_EQ(o.floatX, 424.0f);
  EXPECT_EQ(p.floatX, 424.0f);
  loop->SCRIPT_MAIN_GAME = f.main;
  f.game.frame();
  EXPECT_EQ(o.floatX, 419.0f);
  EXPECT_EQ(p.floatX, 419.0f);
}

TEST_F(ObstacleTest, NeverSpawnedDoesNothing) {
  auto& o = f.copy<ObstacleScript>("obstacle");
  uint64_t id = o.object().id();
  f.game.frame(5);
  EXPECT_TRUE(f.alive(id));
  EXPECT_FALSE(o.boolIsActive);
}

}  // namespace
}  // namespace rr
