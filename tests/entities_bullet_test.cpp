// Bullets: the constant displacement, the edge tests on the side they move towards, and their end
// on obstacles and enemy blocks (but not on points or items), for both sides' bullets.
#include <gtest/gtest.h>

#include "game/entities/bullet_script.h"
#include "game/entities/enemy_block_script.h"
#include "tests/entities_field_fixture.h"

namespace rr {
namespace {

struct Flight {
  const char* name;
  Vec2 start;
  Vec2 speed;
  int screenW;
  int screenH;
  int framesToLeave;  // 0: still there after 200 frames
};

class BulletFlight : public ::testing::TestWithParam<Flight> {
 protected:
  test::FieldGame f;
};

TEST_P(BulletFlight, RemovedInTheFirstTickBeyondTheEdgeItMovesTowards) {
  const Flight& c = GetParam();
  auto& b = f.copy<BulletScript>("bullet_player");
  b.spawnBullet(c.start.x, c.start.y, 32, 32, c.speed.x, c.speed.y, c.screenW, c.screenH, f.main);
  uint64_t id = b.object().id();
  int last = c.framesToLeave ? c.framesToLeave : 200;
  for (int n = 1; n < last; ++n) {
    f.game.frame();
    ASSERT_TRUE(f.alive(id)) << "gone after frame " << n;
  }
  f.game.frame();
  EXPECT_EQ(f.alive(id), c.framesToLeave == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, BulletFlight,
    ::testing::Values(
        // 304 -> 324 -> 344 (not beyond 360 - 16) -> 364.
        Flight{"RightEdgeOf720", {304, 0}, {-20, 0}, 720, 1280, 3},
        // -612 -> -618 -> -624 (not below -640 + 16) -> -630.
        Flight{"BottomEdgeOf1280", {0, -612}, {0, 6}, 720, 1280, 3},
        // Starts far outside the x edges but never moves along x: only y is tested.
        Flight{"NoXTestWithoutXSpeed", {1000, 0}, {0, -20}, 720, 1280, 32},
        Flight{"SpawnedBeyondItsEdge", {400, 0}, {-20, 0}, 720, 1280, 1},
        // Beyond the edge it moves away from: not removed until it crosses the other one.
        Flight{"BeyondTheOtherEdge", {-400, 0}, {-20, 0}, 720, 1280, 38},
        // -325, then -350 is below 16 - 360.
        Flight{"LeftEdge", {-300, 0}, {25, 0}, 720, 1280, 2},
        Flight{"BothEdgesInOneTick", {340, 620}, {-10, -10}, 720, 1280, 1},
        Flight{"StandingStill", {0, 0}, {0, 0}, 720, 1280, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BulletMotion, SubtractsItsSpeedEveryFrameAndShowsAtDepthMinusOne) {
  test::FieldGame f;
  auto& b = f.copy<BulletScript>("bullet_enemy");
  b.spawnBullet(10, 20, 32, 32, 3, -4, 720, 1280, f.main);
  EXPECT_EQ(b.object().localPosition(), (Vec3{10, 20, -1}));
  f.game.frame(5);
  EXPECT_EQ(b.object().localPosition(), (Vec3{-5, 40, -1}));
}

struct Hit {
  const char* name;
  const char* bullet;
  const char* target;
  bool ends;
};

class BulletHit : public ::testing::TestWithParam<Hit> {
 protected:
  test::FieldGame f;
};

// The target stands still at the origin (never spawned, so it does nothing itself); the bullet
// flies up through it from below.
TEST_P(BulletHit, EndsOnObstaclesAndBlocksOnly) {
  const Hit& h = GetParam();
  SceneObject& target = f.world().instantiate(f.templ(h.target));
  target.setParent(f.field);
  auto& b = f.copy<BulletScript>(h.bullet);
  b.spawnBullet(0, -200, 32, 32, 0, -20, 720, 1280, f.main);
  uint64_t id = b.object().id();
  f.game.frame(20);  // at y = 200, well past the target
  EXPECT_EQ(f.alive(id), !h.ends);
  EXPECT_TRUE(f.alive(target.id()));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, BulletHit,
    ::testing::Values(Hit{"PlayerOnObstacle", "bullet_player", "obstacle", true},
                      Hit{"EnemyOnObstacle", "bullet_enemy", "obstacle", true},
                      Hit{"PlayerOnBlock", "bullet_player", "enemy_block", true},
                      Hit{"EnemyOnBlock", "bullet_enemy", "enemy_block", true},
                      Hit{"PlayerThroughPoint", "bullet_player", "point", false},
                      Hit{"EnemyThroughPoint", "bullet_enemy", "point", false},
                      Hit{"PlayerThroughItem", "bullet_player", "item", false},
                      Hit{"EnemyThroughItem", "bullet_enemy", "item", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BulletOnBlock, TheBlockIsUnharmedAndFliesOn) {
  test::FieldGame f;
  auto& block = f.copy<EnemyBlockScript>("enemy_block");
  block.spawnEnemy(0, -424, 0, 0, 1, 1, f.main);
  auto& b = f.copy<BulletScript>("bullet_player");
  b.spawnBullet(0, -100, 32, 32, 0, -20, 720, 1280, f.main);
  uint64_t id = b.object().id();
  f.game.frame(10);
  EXPECT_FALSE(f.alive(id));
  EXPECT_FALSE(block.boolIsDead);
  EXPECT_EQ(block.floatX, -10.0f);
}

TEST(BulletPause, NeitherMovesNorEndsOnAnObstacleTouchedDuringThePause) {
  test::FieldGame f;
  SceneObject& obstacle = f.world().instantiate(f.templ("obstacle"));
  obstacle.setParent(f.field);
  auto& b = f.copy<BulletScript>("bullet_player");
  b.spawnBullet(0, 0, 32, 32, 0, -20, 720, 1280, f.main);
  uint64_t id = b.object().id();
  f.main->PAUSE = true;
  f.game.frame(5);
  EXPECT_TRUE(f.alive(id));
  EXPECT_EQ(b.floatY, 0.0f);
  // The contact began during the pause and is not acted on afterwards.
  f.main->PAUSE = false;
  f.game.frame(3);
  EXPECT_TRUE(f.alive(id));
  EXPECT_EQ(b.floatY, 60.0f);
}

TEST(BulletUnspawned, DoesNothingAndIgnoresContacts) {
  test::FieldGame f;
  SceneObject& obstacle = f.world().instantiate(f.templ("obstacle"));
  obstacle.setParent(f.field);
  auto& b = f.copy<BulletScript>("bullet_player");
  uint64_t id = b.object().id();
  f.game.frame(5);
  EXPECT_TRUE(f.alive(id));
  EXPECT_EQ(b.object().localPosition(), (Vec3{0, 0, -1}));
}

}  // namespace
}  // namespace rr
