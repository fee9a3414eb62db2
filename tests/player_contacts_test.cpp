// What the cockroach does with what it touches: the pick-ups, the hits with their grace period,
// the extra lives and the end of the run, and the times when contacts count for nothing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/entities/enemy1_script.h"
#include "game/entities/enemy2_script.h"
#include "game/entities/enemy_block_script.h"
#include "game/entities/item_script.h"
#include "platform/core/log.h"
#include "platform/store/settings_store.h"
#include "tests/support/player_rig.h"

namespace rr {
namespace {

using test::PlayerRig;

// Which behaviour the touched object carries, so that the call on it can be seen.
enum class Carries { Nothing, Enemy1, Enemy2, Block, Item };

// Gives each object a process-wide serial number, so "Enemy_7" is never reused by a later test and
// gone() cannot mistake another object for it. The behaviour is attached before any frame runs, so
// the first contact already finds it.
SceneObject& touch(PlayerRig& rig, const std::string& tag, Carries carries = Carries::Nothing) {
  static int serial = 0;
  SceneObject& o = rig.touching(tag + "_" + std::to_string(++serial), tag);
  switch (carries) {
    case Carries::Nothing: break;
    case Carries::Enemy1: o.addComponent<Enemy1Script>(); break;
    case Carries::Enemy2: o.addComponent<Enemy2Script>(); break;
    case Carries::Block: o.addComponent<EnemyBlockScript>(); break;
    case Carries::Item: o.addComponent<ItemScript>(); break;
  }
  return o;
}

// Reads boolIsDead from the first behaviour found. An object without one of the four reports
// false, which is why the rows with Carries::Nothing expect no shrinking.
bool shrinking(SceneObject& o) {
  if (auto* e = o.getComponent<Enemy1Script>()) return e->boolIsDead;
  if (auto* e = o.getComponent<Enemy2Script>()) return e->boolIsDead;
  if (auto* e = o.getComponent<EnemyBlockScript>()) return e->boolIsDead;
  if (auto* e = o.getComponent<ItemScript>()) return e->boolIsDead;
  return false;
}

// The object must have a BoxCollider and still exist; the pointer is used without a check.
bool colliderOn(SceneObject& o) { return o.getComponent<BoxCollider>()->enabled(); }

// Removed at the end of the frame: no longer found by name.
bool gone(PlayerRig& rig, const std::string& name) { return rig.game.object(name) == nullptr; }

// The extra lives as the store file holds them, read by a second store.
int savedExtraLives(PlayerRig& rig) {
  Log log;
  log.setEcho(false);
  // Opening the same settings.db again bypasses the values the running game holds in memory, so
  // only what has reached the file is seen. The default of -1 tells a missing key from a saved 0.
  auto other = SettingsStore::open(rig.game.dataDir() / "settings.db", log);
  return other->getInt("COIN1UP", -1);
}

// ---- what a hit does to the other object, in and out of the grace period ----

struct HitCase {
  // Becomes the suffix of the generated test name, so it must be unique in its table and hold only
  // characters that GoogleTest accepts there.
  const char* name;
  const char* tag;
  Carries carries;
  // When this is set, the two columns below are not compared, since there is no object left to
  // ask.
  bool destroyed;    // it is removed at the end of the frame
  bool colliderOff;  // its box collider goes off (by the cockroach, or by its own shrink-out)
  bool shrinks;      // its shrink-out starts
};

class PlayerHit : public ::testing::TestWithParam<HitCase> {
 protected:
  // After the frame of the contact.
  void expectOtherSide(PlayerRig& rig, const std::string& name) {
    const HitCase& c = GetParam();
    EXPECT_EQ(gone(rig, name), c.destroyed);
    // The return has to come before the lookup below: for a removed object the lookup gives null,
    // which would then be dereferenced.
    if (c.destroyed) return;
    SceneObject& o = *rig.game.object(name);
    EXPECT_EQ(colliderOn(o), !c.colliderOff);
    EXPECT_EQ(shrinking(o), c.shrinks);
  }
};

TEST_P(PlayerHit, CostsOneHitPointThenOnlyTheSoundDuringTheGracePeriod) {
  const HitCase& c = GetParam();
  PlayerRig rig;
  rig.startPlay();

  // The name is copied before the frame because a destroyed object, such as the bullet, takes its
  // own name with it.
  std::string first = touch(rig, c.tag, c.carries).name();
  rig.game.frame();
  EXPECT_EQ(rig.roach->floatHP, 2);
  EXPECT_EQ(rig.roach->intDamageTime, 59) << "60 from the hit, less this frame's tick";
  EXPECT_EQ(rig.plays("sound_hit"), 1);
  EXPECT_EQ(rig.status->text(), "HP 2/3\nLV 0");
  expectOtherSide(rig, first);

  // Ten ticks bring the counter from 59 to 49, so the second contact falls well inside the grace
  // period.
  rig.game.frame(10);
  std::string second = touch(rig, c.tag, c.carries).name();
  rig.game.frame();
  EXPECT_EQ(rig.roach->floatHP, 2) << "covered by the grace period";
  // One sound for each contact, not for each frame: in the rows whose collider stays on, the first
  // object has been lying there for eleven frames without sounding again.
  EXPECT_EQ(rig.plays("sound_hit"), 2);
  expectOtherSide(rig, second);
  EXPECT_EQ(rig.plays("sound_dead"), 0);
  EXPECT_EQ(rig.main->getScore(), 0) << "a hit never scores";
}

// The same tag appears with and without a behaviour to show who does what: an "Enemy" with no
// script still costs the hit point, but its collider stays on, because switching it off is the
// work of its own shrink-out.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerHit,
    ::testing::Values(
        HitCase{"Obstacle", "Obstacle", Carries::Nothing, false, true, false},
        HitCase{"Enemy1", "Enemy", Carries::Enemy1, false, true, true},
        HitCase{"Enemy2", "Enemy", Carries::Enemy2, false, true, true},
        HitCase{"EnemyWithoutBehaviour", "Enemy", Carries::Nothing, false, false, false},
        HitCase{"EnemyBullet", "Bullet_Enemy", Carries::Nothing, true, true, false},
        HitCase{"EnemyBlock", "Enemy_Block", Carries::Block, false, true, true},
        HitCase{"EnemyBlockWithoutBehaviour", "Enemy_Block", Carries::Nothing, false, false,
                false}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST beside the parameterised fixture: it runs once, outside the Cases/PlayerHit rows,
// and cannot use GetParam() or expectOtherSide().
TEST(PlayerHit, AnObstacleTouchedStaysOnTheFieldButTouchesNothingMore) {
  PlayerRig rig;
  rig.startPlay();
  SceneObject& rock = touch(rig, "Obstacle");
  rig.game.frame();
  ASSERT_EQ(rig.roach->floatHP, 2);
  // The counter stands at 59 after the hit, so 70 frames leave eleven without protection. The hit
  // points hold because the rock's collider was switched off by the first contact.
  rig.game.frame(70);  // grace over; the rock still lies on the cockroach
  EXPECT_FALSE(rock.destroyPending());
  EXPECT_TRUE(rock.activeInHierarchy());
  EXPECT_EQ(rig.roach->floatHP, 2);
  EXPECT_EQ(rig.plays("sound_hit"), 1);
}

TEST(PlayerHit, ThreeHitsApartEndTheRunWithoutExtraLives) {
  PlayerRig rig;
  rig.startPlay();
  const char* tags[] = {"Obstacle", "Bullet_Enemy", "Enemy"};
  float hp[] = {2, 1, 0};
  for (int i = 0; i < 3; ++i) {
    touch(rig, tags[i]);
    rig.game.frame();
    EXPECT_EQ(rig.roach->floatHP, hp[i]) << "hit " << i + 1;
    EXPECT_EQ(rig.main->STOP, i == 2);
    // 61 frames outlast the 59 ticks left, so the next hit costs again. There is no wait after the
    // third, or the delay checked below would have counted down further.
    if (i < 2) rig.game.frame(61);
  }
  EXPECT_EQ(rig.status->text(), "OH! NO");
  EXPECT_EQ(rig.plays("sound_dead"), 1);
  // The hit that ends the run plays the death sound in place of the hit sound, so three hits give
  // two.
  EXPECT_EQ(rig.plays("sound_hit"), 2);
  // GameOver() set 50; the controller's tick of the same frame has counted one.
  EXPECT_FLOAT_EQ(rig.main->timeDelay(), 49);
  EXPECT_EQ(rig.game.store().getInt("COIN1UP", 0), 0);

  // Frozen: the label keeps its text and further contacts do nothing.
  touch(rig, "Point");
  // A point would normally add 100, so the score of 0 below shows that the contact was dropped.
  rig.game.frame(5);
  EXPECT_EQ(rig.status->text(), "OH! NO");
  EXPECT_EQ(rig.main->getScore(), 0);
  EXPECT_EQ(rig.plays("sound_dead"), 1);
}

// The first contact takes the hit point and sets the counter to 60; the second already finds it
// running. One tick then leaves 59, whichever of the two came first.
TEST(PlayerHit, TwoHitsInOneFrameCostOneHitPoint) {
  PlayerRig rig;
  rig.startPlay();
  std::string bullet = touch(rig, "Bullet_Enemy").name();
  SceneObject& enemy = touch(rig, "Enemy", Carries::Enemy1);
  rig.game.frame();
  EXPECT_EQ(rig.roach->floatHP, 2);
  EXPECT_EQ(rig.plays("sound_hit"), 2);
  EXPECT_EQ(rig.roach->intDamageTime, 59);
  EXPECT_TRUE(gone(rig, bullet));
  EXPECT_TRUE(shrinking(enemy)) << "the second contact still has its effect on the other side";
}

struct GraceCase {
  const char* name;
  int framesAfterTheHit;  // frames run between the hit's frame and the one of the next contact
  bool costs;
};

class PlayerGrace : public ::testing::TestWithParam<GraceCase> {};

// The grace period lasts for the rest of the hit's frame and the next 59 ticks.
TEST_P(PlayerGrace, LastsTheRestOfTheFrameAndFiftyNineTicks) {
  const GraceCase& c = GetParam();
  PlayerRig rig;
  rig.startPlay();
  touch(rig, "Obstacle");
  rig.game.frame();
  // A count of 0 runs no frame here, which puts the second contact in the frame right after the
  // hit.
  rig.game.frame(c.framesAfterTheHit);
  touch(rig, "Obstacle");
  rig.game.frame();
  EXPECT_EQ(rig.roach->floatHP, c.costs ? 1 : 2);
  // The sound plays whether or not the hit costs, so only the hit points tell the two outcomes
  // apart.
  EXPECT_EQ(rig.plays("sound_hit"), 2);
}

// Contacts are handled before the tick. The hit's frame leaves 59; after 58 more frames 1 is left
// and still protects, after 59 more it is 0 and the hit costs.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerGrace,
                         ::testing::Values(GraceCase{"NextFrame", 0, false},
                                           GraceCase{"LastTickOfGrace", 58, false},
                                           GraceCase{"FirstTickAfter", 59, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerGrace, PickUpsAreCollectedAsUsual) {
  PlayerRig rig;
  rig.startPlay();
  touch(rig, "Obstacle");
  rig.game.frame();
  std::string point = touch(rig, "Point").name();
  std::string item = touch(rig, "Item", Carries::Item).name();
  rig.game.frame();
  // 3 less the obstacle's hit is 2, and the item gives one back.
  EXPECT_EQ(rig.roach->floatHP, 3);
  EXPECT_EQ(rig.main->getScore(), 200);
  EXPECT_GE(rig.plays("sound_orb"), 1) << "one orb channel: a second request finds it busy";
  EXPECT_TRUE(gone(rig, point));
  EXPECT_TRUE(gone(rig, item));
  EXPECT_EQ(rig.roach->intDamageTime, 58) << "a pick-up leaves the grace period alone";
}

// ---- extra lives ----

TEST(PlayerExtraLife, RefillsTheHitPointsSavesOneLessAndShowsBothOverlays) {
  test::TestGameOptions options;
  // The settings go in through the options so that the store already holds them when the rig
  // builds the game.
  options.settings = {{"COIN1UP", 2}};
  PlayerRig rig(options);
  rig.startPlay();
  // Set after startPlay(), because the cockroach's start fills the hit points. With 1 left, a
  // single hit uses them up.
  rig.roach->floatHP = 1;
  touch(rig, "Bullet_Enemy");
  rig.game.frame();
  EXPECT_EQ(rig.roach->floatHP, 3);
  EXPECT_FALSE(rig.main->STOP);
  EXPECT_EQ(rig.game.store().getInt("COIN1UP", 0), 1);
  EXPECT_EQ(savedExtraLives(rig), 1) << "saved at once";
  EXPECT_EQ(rig.plays("sound_hit"), 1);
  EXPECT_EQ(rig.plays("sound_dead"), 0);
  EXPECT_EQ(rig.coins->text(), "x1");
  EXPECT_EQ(rig.status->text(), "HP 3/3\nLV 0");

  // The frame of the hit is the first of 59 with both overlays.
  int both = 1;
  EXPECT_TRUE(rig.damageOverlay->enabled());
  EXPECT_TRUE(rig.coinOverlay->enabled());
  // Runs past the expected end, so overlays that stayed on too long would push the count above 59.
  // The hit's frame is already counted, which leaves 58 for this loop.
  for (int i = 0; i < 70; ++i) {
    rig.game.frame();
    if (rig.damageOverlay->enabled() && rig.coinOverlay->enabled()) ++both;
    // Compared in every frame, so the two must also go off together.
    EXPECT_EQ(rig.damageOverlay->enabled(), rig.coinOverlay->enabled()) << i;
  }
  EXPECT_EQ(both, 59);
}

TEST(PlayerExtraLife, TheLastOneSpentThenTheNextRunOutEndsTheRun) {
  test::TestGameOptions options;
  options.settings = {{"COIN1UP", 1}};
  PlayerRig rig(options);
  rig.startPlay();
  rig.roach->floatHP = 1;
  touch(rig, "Obstacle");
  rig.game.frame();
  EXPECT_EQ(rig.roach->floatHP, 3);
  EXPECT_EQ(savedExtraLives(rig), 0);
  for (int hit = 0; hit < 3; ++hit) {
    // 60 frames outlast the grace period, so each of the three hits costs: 3, 2, 1, 0.
    rig.game.frame(60);
    touch(rig, "Obstacle");
    rig.game.frame();
  }
  EXPECT_EQ(rig.roach->floatHP, 0);
  EXPECT_TRUE(rig.main->STOP);
  EXPECT_EQ(rig.status->text(), "OH! NO");
  // With -1 as the default, a 0 here is a stored value and not a missing key.
  EXPECT_EQ(rig.game.store().getInt("COIN1UP", -1), 0);
}

// ---- pick-ups ----

struct PickUpCase {
  const char* name;
  const char* tag;
  Carries carries;
  float hpBefore;
  float hpAfter;
};

class PlayerPickUp : public ::testing::TestWithParam<PickUpCase> {};

TEST_P(PlayerPickUp, ScoresAHundredPlaysTheOrbAndIsTakenAway) {
  const PickUpCase& c = GetParam();
  PlayerRig rig;
  rig.startPlay();
  rig.roach->floatHP = c.hpBefore;
  SceneObject& o = touch(rig, c.tag, c.carries);
  const std::string name = o.name();
  // Starts as true, the opposite of what is expected, so the test fails if the probe never ran.
  bool colliderAtTick = true, shrinkingAtTick = false;
  // Seen from the cockroach's tick, after the contact and before the end of the frame.
  struct Probe : Behaviour {
    static void describe(ComponentInfo&) {}
    std::function<void()> check;
    // The check must be set before the first tick: calling an empty std::function throws.
    void onTick() override { check(); }
  };
  // The lambda holds references to the touched object and to locals. The object is gone after the
  // one frame below, so no further frame may run with this probe attached.
  rig.roachObject->addComponent<Probe>().check = [&] {
    colliderAtTick = colliderOn(o);
    shrinkingAtTick = shrinking(o);
  };
  rig.game.frame();
  EXPECT_EQ(rig.roach->floatHP, c.hpAfter);
  EXPECT_EQ(rig.main->getScore(), 100);
  EXPECT_EQ(rig.game.store().getInt("SCORE", 0), 100);
  EXPECT_EQ(rig.plays("sound_orb"), 1);
  EXPECT_EQ(rig.plays("sound_hit"), 0);
  EXPECT_FALSE(colliderAtTick);
  EXPECT_EQ(shrinkingAtTick, c.carries == Carries::Item) << "itemDead() was called";
  // At most 0 and not exactly 0, so the test does not depend on where an idle counter rests.
  EXPECT_LE(rig.roach->intDamageTime, 0) << "no grace period begun";
  EXPECT_TRUE(gone(rig, name)) << "gone at the end of the frame";
}

// Healing goes by the tag and not by the behaviour, adds one, and stops at 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerPickUp,
    ::testing::Values(PickUpCase{"Point", "Point", Carries::Nothing, 3, 3},
                      PickUpCase{"PointAtOneHitPoint", "Point", Carries::Nothing, 1, 1},
                      PickUpCase{"ItemAtFullHitPoints", "Item", Carries::Item, 3, 3},
                      PickUpCase{"ItemAtOneHitPoint", "Item", Carries::Item, 1, 2},
                      PickUpCase{"ItemWithoutBehaviourStillHeals", "Item", Carries::Nothing, 2, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerPickUp, AnUnknownTagIsIgnored) {
  PlayerRig rig;
  rig.startPlay();
  SceneObject& o = touch(rig, "Bullet_Player");
  SceneObject& u = touch(rig, "Untagged");
  rig.game.frame();
  EXPECT_EQ(rig.roach->floatHP, 3);
  EXPECT_EQ(rig.main->getScore(), 0);
  // Both references are still good here only because neither object is removed by the frame.
  EXPECT_TRUE(colliderOn(o));
  EXPECT_TRUE(colliderOn(u));
  EXPECT_FALSE(o.destroyPending());
}

// ---- contacts that count for nothing ----

enum class Phase { BeforeStart, Entry, Paused, Stopped };

struct IgnoredCase {
  const char* name;
  Phase phase;
  const char* tag;
  Carries carries;
};

class PlayerIgnoresContacts : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(PlayerIgnoresContacts, NothingHappensAndThePickUpStays) {
  const IgnoredCase& c = GetParam();
  PlayerRig rig;
  // Contacts are found before the starts of the frame: in the scene's first frame the cockroach
  // has no hit points yet.
  const float hp = c.phase == Phase::BeforeStart ? 3 : 2;
  if (c.phase == Phase::BeforeStart) {
    // Guards the premise of this phase: the start, which fills the hit points to 3, must run
    // inside the frame tested below.
    ASSERT_FALSE(rig.roach->started());
  } else if (c.phase == Phase::Entry) {
    // A long walk in: the entry phase lasts for many frames.
    rig.roach->START_Y = -2000;
    // This frame runs the cockroach's start, so START_Y has to be set before it and the hit points
    // after it.
    rig.game.frame();
    ASSERT_TRUE(rig.roach->boolIsInitail);
  } else {
    rig.startPlay();
    (c.phase == Phase::Paused ? rig.main->PAUSE : rig.main->STOP) = true;
  }
  // 2 leaves room both ways: a counted item would give 3 and a counted hit 1. Before the start a
  // value set here would be overwritten, so that phase expects the 3 of the start.
  if (c.phase != Phase::BeforeStart) rig.roach->floatHP = hp;
  SceneObject& o = touch(rig, c.tag, c.carries);
  const std::string name = o.name();
  rig.game.frame();
  // An ASSERT, because the checks below use the reference to the object and must not run if it was
  // removed.
  ASSERT_FALSE(gone(rig, name));
  EXPECT_EQ(rig.roach->floatHP, hp);
  // STOP is set by the test itself in the Stopped phase; in the others it must still be false.
  EXPECT_FALSE(rig.main->STOP && c.phase != Phase::Stopped) << "the run goes on";
  EXPECT_LE(rig.roach->intDamageTime, 0) << "no grace period begun";
  EXPECT_EQ(rig.main->getScore(), 0);
  EXPECT_TRUE(colliderOn(o));
  EXPECT_FALSE(o.destroyPending());
  EXPECT_FALSE(shrinking(o));
  EXPECT_EQ(rig.plays("sound_hit") + rig.plays("sound_orb") + rig.plays("sound_dead"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayerIgnoresContacts,
    ::testing::Values(IgnoredCase{"BeforeStartPoint", Phase::BeforeStart, "Point",
                                  Carries::Nothing},
                      IgnoredCase{"BeforeStartObstacle", Phase::BeforeStart, "Obstacle",
                                  Carries::Nothing},
                      IgnoredCase{"EntryPoint", Phase::Entry, "Point", Carries::Nothing},
                      IgnoredCase{"EntryItem", Phase::Entry, "Item", Carries::Item},
                      IgnoredCase{"EntryEnemy", Phase::Entry, "Enemy", Carries::Enemy1},
                      IgnoredCase{"EntryEnemyBullet", Phase::Entry, "Bullet_Enemy",
                                  Carries::Nothing},
                      IgnoredCase{"PausedPoint", Phase::Paused, "Point", Carries::Nothing},
                      IgnoredCase{"PausedItem", Phase::Paused, "Item", Carries::Item},
                      IgnoredCase{"PausedObstacle", Phase::Paused, "Obstacle", Carries::Nothing},
                      IgnoredCase{"PausedEnemyBlock", Phase::Paused, "Enemy_Block",
                                  Carries::Block},
                      IgnoredCase{"StoppedEnemyBullet", Phase::Stopped, "Bullet_Enemy",
                                  Carries::Nothing}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
