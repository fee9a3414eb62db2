// The careful built-in player on small fields: it gets out of the way of a shot aimed at the
// cockroach (which hits a cockroach that stands still), goes for a healing item only when hurt,
// uncovers what is left of the picture, and plays a stage the same way for the same seed.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/players/careful_planner.h"
#include "app/options.h"
#include "game/entities/bullet_script.h"
#include "game/player/cockroach_script.h"
#include "tests/support/player_rig.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

test::TestGameOptions careful(bool on) {
  test::TestGameOptions o;
  o.carefulAutoplay = on;
  return o;
}

// A rig in play with the whole picture uncovered but `covered` (mask pixels, lower-left corner
// and size), so that the careful player has nothing to do but what the test puts in its way.
struct Field {
  test::PlayerRig rig;
  explicit Field(bool carefulPlayer, RectF covered = {}) : rig(careful(carefulPlayer)) {
    rig.startPlay();
    CockroachScript& r = *rig.roach;
    for (int y = 0; y < r.BG_PIXELS_H; ++y)
      for (int x = 0; x < r.BG_PIXELS_W; ++x) {
        bool inside = x >= covered.x && x < covered.x + covered.w && y >= covered.y &&
                      y < covered.y + covered.h;
        r.COLOR_BG_PIXELs[static_cast<size_t>(y * r.BG_PIXELS_W + x)] =
            inside ? Color{} : Color{1, 1, 1, 1};
      }
    rig.game.frame(5);  // the finger goes down
  }

  // An enemy shot that starts `from` the cockroach, heading straight at where it is now.
  void shootAt(Vec2 from, float framesToArrive) {
    World& world = rig.game.world();
    SceneObject& o = world.instantiate(rig.game.engine().scenes().templ("bullet_enemy"));
    o.setParent(rig.field);
    Vec3 at = rig.roachObject->localPosition();
    // The bullet's speed is subtracted from its position every frame.
    o.getComponent<BulletScript>()->spawnBullet(
        at.x + from.x, at.y + from.y, 32, 32, from.x / framesToArrive, from.y / framesToArrive,
        720, 1280, rig.main);
  }
};

struct ShotCase {
  const char* name;
  Vec2 from;  // where the shot starts, from the cockroach
  float framesToArrive;
  bool seenInTime = true;  // false: it lands within the careful player's reaction time
};

void PrintTo(const ShotCase& c, std::ostream* os) { *os << c.name; }

class CarefulDodge : public ::testing::TestWithParam<ShotCase> {};

TEST_P(CarefulDodge, AShotAimedAtTheCockroachHitsItStandingStillAndMissesTheCarefulPlayer) {
  // Only a shot seen in time can be dodged: a person reacts a fifth of a second late too.
  const ShotCase& c = GetParam();
  for (bool carefulPlayer : {false, true}) {
    Field field(carefulPlayer);
    ASSERT_EQ(field.rig.roach->floatHP, 3);
    field.shootAt(c.from, c.framesToArrive);
    field.rig.game.frame(static_cast<int>(c.framesToArrive) + 30);
    if (carefulPlayer && c.seenInTime)
      EXPECT_EQ(field.rig.roach->floatHP, 3) << "the careful player was hit";
    else
      EXPECT_EQ(field.rig.roach->floatHP, 2) << "standing still was not hit";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, CarefulDodge,
    ::testing::Values(ShotCase{"FromAbove", {0, 240}, 30}, ShotCase{"FromTheRight", {260, 0}, 26},
                      ShotCase{"FromBelowLeft", {-170, -170}, 24},
                      ShotCase{"FastFromAbove", {0, 300}, 20},
                      ShotCase{"CloseAndSlowFromTheLeft", {-120, 0}, 40},
                      ShotCase{"TooCloseToSeeInTime", {0, 60}, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CarefulPlayer, GoesForAHealingItemOnlyWhenHurt) {
  for (float hp : {3.0f, 2.0f}) {
    Field field(true);
    CockroachScript& roach = *field.rig.roach;
    roach.floatHP = hp;
    Vec3 at = field.rig.roachObject->localPosition();
    SceneObject& item = field.rig.game.world().createObject("HEAL");
    item.setTag("Item");
    item.setParent(field.rig.field);
    item.setLocalPosition({at.x + 150, at.y - 90, -1});
    item.addComponent<BoxCollider>().setSize({48, 48});
    const uint64_t itemId = item.id();
    field.rig.game.frame(80);
    EXPECT_EQ(roach.floatHP, 3) << "at " << hp;
    bool taken = field.rig.game.world().byId(itemId) == nullptr;
    EXPECT_EQ(taken, hp < 3) << "at " << hp;
  }
}

TEST(CarefulPlayer, UncoversTheCoveredPatchesThatAreLeft) {
  // Two small patches in opposite corners of the picture.
  for (RectF patch : {RectF{20, 30, 24, 24}, RectF{480, 470, 30, 40}}) {
    Field field(true, patch);
    int covered = 512 * 512 - field.rig.uncoveredPixels();
    ASSERT_GT(covered, 0);
    field.rig.game.frame(300);
    EXPECT_EQ(512 * 512 - field.rig.uncoveredPixels(), 0) << patch.x << "," << patch.y;
  }
}

TEST(CarefulPlayer, PlaysAStageTheSameWayForTheSameSeed) {
  auto play = [](uint64_t seed) {
    test::TestGameOptions o;
    o.carefulAutoplay = true;
    o.seed = seed;
    test::TestGame game("Stage3", o);
    game.frame(900);
    auto* roach = game.world().findObjectOfType<CockroachScript>();
    return std::tuple{roach->floatX, roach->floatY, roach->intTarget, roach->floatHP};
  };
  EXPECT_EQ(play(4), play(4));
  EXPECT_GT(std::get<2>(play(4)), 0) << "the careful player uncovers the picture";
}

// A field of the planner's own: the cockroach, hurt, in the middle and a healing item to its
// right, so that the goal is plain and only hazards turn it aside.
FieldView openField() {
  FieldView v;
  v.inPlay = true;
  v.roachHalf = {20, 20};
  v.lo = {-400, -600};
  v.hi = {400, 600};
  v.maxStep = {12, 12};
  v.hp = 2;
  v.maxHp = 3;
  v.heals.push_back({300, 0});
  return v;
}

struct BystanderCase {
  const char* name;
  std::vector<FieldBox> bystanders;  // hazards that cannot meet the cockroach in time
};

TEST(CarefulPlanner, WhatCannotReachTheCockroachInTimeLeavesItsDragAsItIs) {
  // Nothing in the way: straight for the item. A shot on that way: aside. Then more hazards that
  // cannot meet it within the look-ahead, whichever way it goes, change nothing.
  FieldView view = openField();
  EXPECT_EQ(CarefulPlanner(1).plan(view), (Vec2{12, 0}));
  view.hazards = {FieldBox{{200, 0}, {16, 16}, {-8, 0}}};
  const Vec2 aside = CarefulPlanner(1).plan(view);
  ASSERT_NE(aside.y, 0) << "the shot is not dodged";
  const BystanderCase cases[] = {
      {"FarAndLeaving", {{{-380, 560}, {24, 24}, {-6, 6}}, {{380, -560}, {24, 24}, {6, -6}}}},
      {"OutOfReachAcross", {{{-2000, 0}, {30, 30}, {10, 0}}, {{0, 3000}, {30, 30}, {0, -12}}}},
      {"ALaneAlongTheBottomEdge",
       {{{-300, -596}, {8, 8}, {5, 0}}, {{-100, -596}, {8, 8}, {5, 0}},
        {{100, -596}, {8, 8}, {-5, 0}}, {{300, -596}, {8, 8}, {-5, 0}}}},
  };
  for (const BystanderCase& c : cases) {
    FieldView crowded = view;
    crowded.hazards.insert(crowded.hazards.end(), c.bystanders.begin(), c.bystanders.end());
    EXPECT_EQ(CarefulPlanner(1).plan(crowded), aside) << c.name;
    crowded.hazards.erase(crowded.hazards.begin());  // and without the shot, straight again
    EXPECT_EQ(CarefulPlanner(1).plan(crowded), (Vec2{12, 0})) << c.name;
  }
}

struct AutoplayCase {
  const char* arg;
  Autoplay player;
};

TEST(CarefulPlayer, TheAutoplayOptionNamesThePlayer) {
  for (AutoplayCase c : {AutoplayCase{"--autoplay", Autoplay::Sweep},
                         AutoplayCase{"--autoplay=sweep", Autoplay::Sweep},
                         AutoplayCase{"--autoplay=careful", Autoplay::Careful}})
    EXPECT_EQ(parseOptions({c.arg}).autoplay, c.player) << c.arg;
  EXPECT_EQ(parseOptions({}).autoplay, Autoplay::Off);
}

}  // namespace
}  // namespace rr
