// What enemies, enemy blocks and items share: the shrink-out after their death operation, the
// sprite cycle, facing (blocks only, of the two simpler kinds) and removal on arrival.
#include <gtest/gtest.h>

#include <functional>

#include "game/entities/enemy1_script.h"
#include "game/entities/enemy2_script.h"
#include "game/entities/enemy_block_script.h"
#include "game/entities/item_script.h"
#include "platform/draw/displays.h"
#include "tests/entities_field_fixture.h"

namespace rr {
namespace {

// One spawned object of any of the four kinds, with its death operation.
struct Spawned {
  SceneObject* object = nullptr;
  // Holds a reference to the spawned behaviour, so it may be called only while the object still
  // exists.
  std::function<void()> die;
  // Points at the behaviour's own sprite list, not a copy, and so goes stale together with the
  // object.
  const std::vector<SpriteRef>* sprites = nullptr;
};

// The kind doubles as the template name. A string other than the three enemy names falls through
// to the item branch, so a new kind needs its own branch here. Enemies get one hit point and no
// attack, which keeps shots out of these tests.
Spawned spawnKind(test::FieldGame& f, const std::string& kind, Vec2 start, Vec2 target,
                  float speed) {
  Spawned s;
  if (kind == "enemy1" || kind == "enemy2") {
    // One generic body serves both enemy classes because they use the same member names. The
    // parameter is itself a reference, so the stored closure refers to the component and stays
    // usable after this lambda has returned.
    auto spawn = [&](auto& e) {
      e.spawnEnemy(start.x, target.x, start.y, target.y, speed, speed, 1, false, f.main);
      s = {&e.object(), [&e] { e.enemyDead(); }, &e.ANIMATIONS_ENEMY};
    };
    if (kind == "enemy1")
      spawn(f.copy<Enemy1Script>(kind));
    else
      spawn(f.copy<Enemy2Script>(kind));
  } else if (kind == "enemy_block") {
    auto& b = f.copy<EnemyBlockScript>(kind);
    b.spawnEnemy(start.x, target.x, start.y, target.y, speed, speed, f.main);
    s = {&b.object(), [&b] { b.enemyDead(); }, &b.ANIMATIONS_BLOCK};
  } else {
    auto& i = f.copy<ItemScript>(kind);
    i.spawnItem(start.x, target.x, start.y, target.y, speed, speed, f.main);
    s = {&i.object(), [&i] { i.itemDead(); }, &i.ANIMATIONS_ITEM};
  }
  return s;
}

struct Shrink {
  const char* name;
  const char* kind;
  Vec2 start;
  Vec2 target;
  // Signed x scale after the first frame, -1 for a mirrored object; the shrink-out multiplies this
  // value.
  float scaleAtDeath;
};

class ShrinkOut : public ::testing::TestWithParam<Shrink> {
 protected:
  test::FieldGame f;
};

// Tick t must show the scale at death times 1 - 0.05 t: 0.95 after the first tick, 0.05 after the
// nineteenth, and nothing left at the twentieth, when the object goes.
TEST_P(ShrinkOut, StopsShrinksAndSpinsForTwentyTicksThenGoes) {
  const Shrink& c = GetParam();
  Spawned s = spawnKind(f, c.kind, c.start, c.target, 5);
  // Facing is applied by the frame step, so one frame has to pass before the scale at death can be
  // checked.
  f.game.frame();
  SceneObject& o = *s.object;
  // Taken now because the object reference must not be used after removal; the id can still be
  // looked up then.
  uint64_t id = o.id();
  ASSERT_EQ(o.localScale().x, c.scaleAtDeath);
  Vec3 where = o.localPosition();
  s.die();
  EXPECT_FALSE(o.getComponent<BoxCollider>()->enabled());
  for (int t = 1; t <= 19; ++t) {
    f.game.frame();
    SCOPED_TRACE("tick " + std::to_string(t));
    ASSERT_TRUE(f.alive(id));
    // The sign of x carries over to all three axes: a mirrored object has -0.95 on x, y and z
    // after one tick, although y and z were 1 before.
    float factor = c.scaleAtDeath * (1.0f - 0.05f * static_cast<float>(t));
    EXPECT_NEAR(o.localScale().x, factor, 1e-5);
    EXPECT_NEAR(o.localScale().y, factor, 1e-5);
    EXPECT_NEAR(o.localScale().z, factor, 1e-5);
    // The angle adds up without wrapping at 360: tick 13 expects 390 and tick 19 expects 570.
    EXPECT_FLOAT_EQ(o.localRotation(), 30.0f * static_cast<float>(t));
    EXPECT_EQ(o.localPosition(), where);
  }
  f.game.frame();
  EXPECT_FALSE(f.alive(id));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ShrinkOut,
    ::testing::Values(Shrink{"FirstEnemy", "enemy1", {424, 0}, {-424, 0}, 1},
                      Shrink{"SecondEnemyMirrored", "enemy2", {-424, 0}, {424, 0}, -1},
                      Shrink{"Block", "enemy_block", {424, 0}, {-424, 0}, 1},
                      Shrink{"MirroredBlock", "enemy_block", {-424, 0}, {424, 0}, -1},
                      Shrink{"ItemTowardsPlusX", "item", {-424, 0}, {424, 0}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Only unpaused frames count towards the twenty ticks: 5 before the pause and 14 after it make 19,
// with the object still there, and one more removes it.
TEST(ShrinkOutPause, PausingFreezesItAndItResumesWhereItStopped) {
  test::FieldGame f;
  Spawned s = spawnKind(f, "enemy_block", {0, 0}, {-424, 0}, 5);
  const uint64_t id = s.object->id();  // the object is freed once it has gone
  f.game.frame();
  s.die();
  f.game.frame(5);
  Vec3 scale = s.object->localScale();
  f.main->PAUSE = true;
  // Longer than a whole shrink-out, so an object that kept shrinking during the pause would be
  // gone by the next check.
  f.game.frame(40);
  ASSERT_TRUE(f.alive(id));
  EXPECT_EQ(s.object->localScale(), scale);
  f.main->PAUSE = false;
  f.game.frame(14);
  EXPECT_TRUE(f.alive(id));
  f.game.frame();
  EXPECT_FALSE(f.alive(id));
}

struct Way {
  const char* name;
  const char* kind;
  Vec2 start;
  Vec2 target;
  float scaleX;
};

class FacingWhileAlive : public ::testing::TestWithParam<Way> {
 protected:
  test::FieldGame f;
};

TEST_P(FacingWhileAlive, BlocksFaceTheirWayAndItemsNever) {
  const Way& c = GetParam();
  Spawned s = spawnKind(f, c.kind, c.start, c.target, 5);
  // Three steps of 5 cover 15 units, far short of the target, so the object is still travelling
  // when its scale is read.
  f.game.frame(3);
  EXPECT_EQ(s.object->localScale(), (Vec3{c.scaleX, 1, 1}));
  EXPECT_EQ(s.object->localPosition().z, -1.0f);
}

INSTANTIATE_TEST_SUITE_P(Ways, FacingWhileAlive,
                         ::testing::Values(Way{"BlockPlusX", "enemy_block", {-424, 0}, {424, 0}, -1},
                                           Way{"BlockMinusX", "enemy_block", {424, 0}, {-424, 0}, 1},
                                           Way{"BlockAlongY", "enemy_block", {0, 704}, {0, -704}, 1},
                                           Way{"ItemPlusX", "item", {-424, 0}, {424, 0}, 1},
                                           Way{"ItemMinusX", "item", {424, 0}, {-424, 0}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

class EveryKind : public ::testing::TestWithParam<const char*> {
 protected:
  test::FieldGame f;
};

// The change falls on the tenth frame itself: frames 1 to 9 show the first sprite, 10 to 19 the
// second, and frame 20 wraps back to the first. The wrap depends on the list holding exactly two
// sprites.
TEST_P(EveryKind, EachSpriteOfTheCycleStaysTenFrames) {
  Spawned s = spawnKind(f, GetParam(), {424, 0}, {-424, 0}, 1);
  ASSERT_EQ(s.sprites->size(), 2u);
  auto shown = [&] { return s.object->getComponent<SpriteRenderer>()->sprite(); };
  f.game.frame(9);
  EXPECT_EQ(shown(), (*s.sprites)[0]);
  f.game.frame();
  EXPECT_EQ(shown(), (*s.sprites)[1]);
  f.game.frame(9);
  EXPECT_EQ(shown(), (*s.sprites)[1]);
  f.game.frame();
  EXPECT_EQ(shown(), (*s.sprites)[0]);
}

// The axes are clamped separately: x goes 12, 7, 2, 0 while y is already at -3 after the first
// step. Removal waits until both have arrived, which is in the third frame.
TEST_P(EveryKind, RemovedInTheFrameItReachesItsTarget) {
  Spawned s = spawnKind(f, GetParam(), {12, 0}, {0, -3}, 5);
  uint64_t id = s.object->id();
  f.game.frame(2);
  ASSERT_TRUE(f.alive(id));
  f.game.frame();
  EXPECT_FALSE(f.alive(id));
  EXPECT_EQ(f.main->getScore(), 0);
}

TEST_P(EveryKind, StandsStillWhileStoppedOrWithoutController) {
  Spawned s = spawnKind(f, GetParam(), {100, 0}, {-424, 0}, 5);
  f.main->STOP = true;
  f.game.frame(5);
  EXPECT_EQ(s.object->localPosition().x, 100.0f);
  f.main->STOP = false;
  // A single step after the stop gives 100 - 5 = 95, so the stopped frames are not made up for
  // later.
  f.game.frame();
  EXPECT_EQ(s.object->localPosition().x, 95.0f);
}

// These strings go straight to spawnKind as template names.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::Values("enemy1", "enemy2", "enemy_block", "item"));

}  // namespace
}  // namespace rr
