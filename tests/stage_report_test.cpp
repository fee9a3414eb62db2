// The stage report that the difficulty measurements read: when control began, the first hit, the
// hit points lost, the share of the goal, and the end of the stage, cleared or lost.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/stage_report.h"
#include "tests/support/player_rig.h"

namespace rr {
namespace {

struct EndCase {
  const char* name;
  int hits;  // enemy shots taken, each after the grace of the one before
  bool clear;
  const char* outcome;
};

TEST(StageReport, TellsHitsAndTheEndOfTheStage) {
  for (EndCase c : {EndCase{"cleared after a hit", 1, true, "cleared"},
                    EndCase{"lost to three hits", 3, false, "died"},
                    EndCase{"cleared untouched", 0, true, "cleared"}}) {
    test::PlayerRig rig;
    StageReport report;
    int64_t frame = 0;
    auto run = [&](int n) {
      bool ended = false;
      for (int i = 0; i < n && !ended; ++i) {
        rig.game.frame();
        ended = report.observe(rig.game.world(), frame++);
      }
      return ended;
    };
    run(5);
    int64_t firstHit = -1;
    for (int h = 0; h < c.hits; ++h) {
      if (firstHit < 0) firstHit = frame;
      rig.touching("SHOT", "Bullet_Enemy");
      run(1);
      run(70);  // past the grace period
    }
    rig.roach->intTarget = rig.roach->intMaxTarget / 2;
    if (c.clear) rig.main->Stage2();
    EXPECT_TRUE(run(1)) << c.name;
    auto j = nlohmann::json::parse(report.text());
    EXPECT_EQ(j["outcome"], c.outcome) << c.name;
    EXPECT_EQ(j["hits"], c.hits) << c.name;
    EXPECT_EQ(j["hp_lost"], c.hits) << c.name;
    if (c.hits > 0)
      EXPECT_EQ(j["first_hit"], firstHit) << c.name;
    else
      EXPECT_TRUE(j["first_hit"].is_null()) << c.name;
    EXPECT_EQ(j["control_frame"], 0) << c.name;
    EXPECT_NEAR(j["goal_percent"].get<double>(), 50.0, 0.01) << c.name;
  }
}

TEST(StageReport, CountsWhatAppearsNextToTheCockroachAndShotsFromOffScreen) {
  test::PlayerRig rig;
  StageReport report;
  int64_t frame = 0;
  auto run = [&](int n) {
    for (int i = 0; i < n; ++i) {
      rig.game.frame();
      report.observe(rig.game.world(), frame++);
    }
  };
  run(3);
  auto place = [&](const char* tag, Vec3 at) {
    SceneObject& o = rig.game.world().createObject(tag);
    o.setTag(tag);
    o.setParent(rig.field);
    o.setLocalPosition(at);
    o.addComponent<BoxCollider>().setSize({20, 20});
  };
  Vec3 roach = rig.roachObject->localPosition();
  // On the field when the report first looks: there before control, seen in time.
  StageReport fresh;
  place("Enemy", {roach.x + 40, roach.y, -1});
  fresh.observe(rig.game.world(), 0);
  EXPECT_EQ(nlohmann::json::parse(fresh.text())["appeared_near"], 0);
  place("Enemy", {roach.x - 40, roach.y, -1});        // next to it
  place("Enemy_Block", {roach.x + 300, roach.y, -1});  // far enough to be seen coming
  place("Bullet_Enemy", {roach.x, roach.y + 30, -1});  // a shot starts at its shooter
  place("Bullet_Enemy", {500, 0, -1});                 // outside the screen
  run(1);
  auto j = nlohmann::json::parse(report.text());
  EXPECT_EQ(j["appeared_near"], 2) << "both enemies came after control started";
  EXPECT_EQ(j["shots_from_off_screen"], 1);
}

}  // namespace
}  // namespace rr
