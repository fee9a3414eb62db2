// The obstacle phase: where obstacles and points start and end in both directions of travel, the
// spawn mark, and the lane rule between consecutive obstacles.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "tests/generator_fixture.h"

namespace rr {
namespace {

// Puts the generator at the start of an obstacle phase.
void obstaclePhase(ObstacleLoopScript& loop) {
  loop.intSpawnMode = 0;
  loop.intSpawnCount = 5;
  loop.intSpawnTarget = 5;
  loop.floatPreviousX = loop.floatPreviousY = -1;
  loop.boolIsSpawnObstacle = true;
}

struct Ends {
  const char* name;
  bool horizontal;
  int screenW;
  int screenH;
  float along1, along2;  // obstacle start and target along the way
  Vec2 mark;
  float pointAlong1, pointAlong2;
};

class ObstacleEnds : public ::testing::TestWithParam<Ends> {};

TEST_P(ObstacleEnds, ObstacleAndPointStartAndEndOneSizeOutside) {
  const Ends& c = GetParam();
  test::GeneratorGame g;
  ObstacleLoopScript& loop = *g.loop;
  loop.MOVE_HORIZONTAL = c.horizontal;
  loop.SCREEN_W = c.screenW;
  loop.SCREEN_H = c.screenH;
  loop.OBSTACLE_REPEAT = 10;
  loop.OBSTACLE_REPEAT_SPEED = 3;
  obstaclePhase(loop);
  const uint64_t seed = 42;
  g.engine().random().reseed(seed);
  uint64_t mark = g.lastId();
  g.game.frame();
  auto obstacles = g.madeSince<ObstacleScript>(mark);
  auto points = g.madeSince<PointScript>(mark);
  ASSERT_EQ(obstacles.size(), 1u);
  ASSERT_EQ(points.size(), 1u);
  ObstacleScript& o = *obstacles[0];
  PointScript& p = *points[0];

  // The first lane of a phase is one free draw, the point's lane the next one.
  Random r(seed);
  float lane = c.horizontal ? static_cast<float>(r.range(-400, 400))
                            : static_cast<float>(r.range(-300, 300));
  float pointLane = c.horizontal ? static_cast<float>(r.range(-400, 400))
                                 : static_cast<float>(r.range(-300, 300));
  auto at = [&](float along, float across) {
    return c.horizontal ? Vec2{along, across} : Vec2{across, along};
  };
  EXPECT_EQ((Vec2{o.floatX, o.floatY}), at(c.along1, lane));
  EXPECT_EQ((Vec2{o.floatTargetX, o.floatTargetY}), at(c.along2, lane));
  EXPECT_EQ((Vec2{o.SPAWN_X, o.SPAWN_Y}), c.mark);
  EXPECT_TRUE(o.boolIsBaseObstacle);
  EXPECT_EQ(o.boolIsMoveHorizontal, c.horizontal);
  EXPECT_EQ(o.floatRepeatTarget, 10.0f);
  EXPECT_EQ(o.floatRepeatSpeed, 3.0f);
  EXPECT_EQ((Vec2{p.floatX, p.floatY}), at(c.pointAlong1, pointLane));
  EXPECT_EQ((Vec2{p.floatTargetX, p.floatTargetY}), at(c.pointAlong2, pointLane));
  EXPECT_EQ(p.floatRepeatTarget, 0.0f);
  EXPECT_EQ(p.floatRepeatSpeed, 0.0f);
  for (Behaviour* b : {static_cast<Behaviour*>(&o), static_cast<Behaviour*>(&p)}) {
    EXPECT_EQ(b->object().parent(), g.field);
    EXPECT_EQ(b->object().localScale(), (Vec3{1, 1, 1}));
  }
  EXPECT_EQ(o.SPEED_X, 5.0f);
  EXPECT_EQ(p.SPEED_Y, 5.0f);
  EXPECT_EQ(o.SCRIPT_OBSTACLE_LOOP.get(), &loop);
  EXPECT_EQ(p.SCRIPT_OBSTACLE_LOOP.get(), &loop);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ObstacleEnds,
    ::testing::Values(
        Ends{"Horizontal", true, 720, 1280, 424, -424, {0, 0}, 584, -392},
        Ends{"Vertical", false, 720, 1280, 704, -704, {0, 280}, 864, -672},
        // Halves by integer division: 721 / 2 = 360, and (1281 - 720) / 2 = 280.
        Ends{"HorizontalOddWidth", true, 721, 1280, 424, -424, {0, 0}, 584, -392},
        Ends{"VerticalOddHeight", false, 720, 1281, 704, -704, {0, 280}, 864, -672}),
    [](const auto& info) { return std::string(info.param.name); });

struct Lanes {
  const char* name;
  bool horizontal;
  int min;
  int max;
};

class LaneRule : public ::testing::TestWithParam<Lanes> {};

// Over many phases and seeds: obstacles 2 to 5 of a phase lie 128 to 256 from the one before.
TEST_P(LaneRule, ConsecutiveObstaclesOfAPhaseAre128To256Apart) {
  const Lanes& c = GetParam();
  test::GeneratorGame g;
  ObstacleLoopScript& loop = *g.loop;
  loop.MOVE_HORIZONTAL = c.horizontal;
  if (c.horizontal) {
    loop.MIN_RANDOM_O_Y = c.min;
    loop.MAX_RANDOM_O_Y = c.max;
  } else {
    loop.MIN_RANDOM_O_X = c.min;
    loop.MAX_RANDOM_O_X = c.max;
  }
  int pairs = 0;
  for (uint64_t seed = 1; seed <= 30; ++seed) {
    g.engine().random().reseed(seed);
    obstaclePhase(loop);
    float previous = 0;
    for (int slot = 1; slot <= 5; ++slot) {
      uint64_t mark = g.lastId();
      loop.boolIsSpawnObstacle = true;  // the notice of the one before
      g.game.frame();
      auto made = g.madeSince<ObstacleScript>(mark);
      ASSERT_EQ(made.size(), 1u);
      float lane = c.horizontal ? made[0]->floatY : made[0]->floatX;
      EXPECT_GE(lane, static_cast<float>(c.min));
      EXPECT_LT(lane, static_cast<float>(c.max));
      if (slot > 1) {
        float gap = std::fabs(lane - previous);
        EXPECT_GE(gap, 128.0f) << "seed " << seed << " slot " << slot;
        EXPECT_LE(gap, 256.0f) << "seed " << seed << " slot " << slot;
        ++pairs;
      }
      previous = lane;
    }
  }
  EXPECT_EQ(pairs, 30 * 4);
}

INSTANTIATE_TEST_SUITE_P(Ranges, LaneRule,
                         ::testing::Values(Lanes{"HorizontalWide", true, -400, 400},
                                           Lanes{"VerticalWide", false, -300, 300},
                                           Lanes{"NarrowestThatWorks", true, 0, 256},
                                           Lanes{"FarOffCentre", false, 1000, 1300}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LaneRuleAdmission, MatchesACheckOfEveryLane) {
  // Every lane of [lo, hi) needs another lane of the range 128 to 256 away.
  auto everyLaneHasAPartner = [](int lo, int hi) {
    if (hi <= lo) return false;
    for (int l = lo; l < hi; ++l) {
      bool found = false;
      for (int m = lo; m < hi && !found; ++m) found = std::abs(m - l) >= 128 && std::abs(m - l) <= 256;
      if (!found) return false;
    }
    return true;
  };
  for (int lo : {-1000, -128, 0, 37}) {
    for (int width = -2; width <= 300; ++width) {
      ASSERT_EQ(ObstacleLoopScript::laneRangeAdmitsLaneRule(lo, lo + width),
                everyLaneHasAPartner(lo, lo + width))
          << "[" << lo << ", " << lo + width << ")";
    }
  }
  EXPECT_TRUE(ObstacleLoopScript::laneRangeAdmitsLaneRule(INT32_MIN, INT32_MAX));
  EXPECT_FALSE(ObstacleLoopScript::laneRangeAdmitsLaneRule(INT32_MAX, INT32_MIN));
}

TEST(ObstaclePhaseFailure, ACopyWithoutItsBehaviourUsesTheSlotAndPlacesNothing) {
  test::GeneratorGame g;
  g.loop->PREFAB_POINT = &g.templ("item");
  obstaclePhase(*g.loop);
  g.game.frame();
  EXPECT_EQ(g.loop->intSpawnCount, 4);
  EXPECT_EQ(g.loop->floatPreviousX, -1.0f);
  for (ObstacleScript* o : g.all<ObstacleScript>()) EXPECT_FALSE(o->boolIsActive);
}

}  // namespace
}  // namespace rr

namespace rr {
namespace {

// A scene whose lane range across the way cannot satisfy the lane rule would hang the redraw; it
// is refused when it loads, naming the field. The range along the way is never drawn from.
struct LaneScene {
  const char* name;
  const char* settings;
  const char* refusedField;  // nullptr: the scene loads
};

class LaneRangeAtLoad : public ::testing::TestWithParam<LaneScene> {};

TEST_P(LaneRangeAtLoad, TooNarrowAcrossTheWayIsRefusedNamingTheField) {
  const LaneScene& c = GetParam();
  auto assets = test::freshTempDir("lane-scene");
  std::filesystem::create_directories(assets / "scenes");
  std::filesystem::create_directories(assets / "templates");
  std::ofstream(assets / "scenes/Lanes.json")
      << R"({"objects": [{"name": "OBSTACLE_LOOP", "components": [{"type": "ObstacleLoopScript", )"
      << c.settings << "}]}]}";
  test::TestGameOptions options;
  options.assets = assets;
  test::TestGame game(options);
  if (!c.refusedField) {
    EXPECT_NO_THROW(game.load("Lanes"));
  } else {
    try {
      game.load("Lanes");
      ADD_FAILURE() << "the scene loaded";
    } catch (const SceneError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("Lanes.json"), std::string::npos) << what;
      EXPECT_NE(what.find("\"OBSTACLE_LOOP\""), std::string::npos) << what;
      EXPECT_NE(what.find(std::string("field \"") + c.refusedField + "\""), std::string::npos)
          << what;
    }
  }
  std::filesystem::remove_all(assets);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, LaneRangeAtLoad,
    ::testing::Values(
        LaneScene{"HorizontalNarrowY", R"("MIN_RANDOM_O_Y": 0, "MAX_RANDOM_O_Y": 255)",
                  "MAX_RANDOM_O_Y"},
        LaneScene{"HorizontalWideEnough", R"("MIN_RANDOM_O_Y": 0, "MAX_RANDOM_O_Y": 256)", nullptr},
        LaneScene{"HorizontalUnsetRange", R"("SCREEN_W": 720)", "MAX_RANDOM_O_Y"},
        LaneScene{"VerticalNarrowX",
                  R"("MOVE_HORIZONTAL": false, "MIN_RANDOM_O_X": -100, "MAX_RANDOM_O_X": 100)",
                  "MAX_RANDOM_O_X"},
        LaneScene{"VerticalIgnoresTheYRange",
                  R"("MOVE_HORIZONTAL": false, "MIN_RANDOM_O_X": -300, "MAX_RANDOM_O_X": 300)",
                  nullptr},
        // The grace before the first formation is refused below zero, like the lanes.
        LaneScene{"GraceBelowZero",
                  R"("MIN_RANDOM_O_Y": 0, "MAX_RANDOM_O_Y": 256, "FIRST_FORMATION_DELAY": -1)",
                  "FIRST_FORMATION_DELAY"},
        LaneScene{"GraceOfZero",
                  R"("MIN_RANDOM_O_Y": 0, "MAX_RANDOM_O_Y": 256, "FIRST_FORMATION_DELAY": 0)",
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr

namespace rr {
namespace {

// The formation timer of a scene: after a block row or an item the counter holds one and a half
// timers and counts down from there, so a timer for which that does not fit an int is refused.
struct SpawnTimeScene {
  const char* name;
  const char* setting;  // empty: the default timer
  bool loads;
};

class SpawnTimeAtLoad : public ::testing::TestWithParam<SpawnTimeScene> {};

TEST_P(SpawnTimeAtLoad, RefusedWhenItsLongSlotDoesNotFitAnInt) {
  const SpawnTimeScene& c = GetParam();
  auto assets = test::freshTempDir("spawn-time-scene");
  std::filesystem::create_directories(assets / "scenes");
  std::filesystem::create_directories(assets / "templates");
  std::ofstream(assets / "scenes/Timer.json")
      << R"({"objects": [{"name": "OBSTACLE_LOOP", "components": [{"type": "ObstacleLoopScript", )"
      << R"("MIN_RANDOM_O_Y": 0, "MAX_RANDOM_O_Y": 256)" << c.setting << "}]}]}";
  test::TestGameOptions options;
  options.assets = assets;
  test::TestGame game(options);
  if (c.loads) {
    EXPECT_NO_THROW(game.load("Timer"));
  } else {
    try {
      game.load("Timer");
      ADD_FAILURE() << "the scene loaded";
    } catch (const SceneError& e) {
      std::string what = e.what();
      EXPECT_NE(what.find("Timer.json"), std::string::npos) << what;
      EXPECT_NE(what.find("\"OBSTACLE_LOOP\""), std::string::npos) << what;
      EXPECT_NE(what.find("field \"ENEMY_SPAWN_TIME\""), std::string::npos) << what;
    }
  }
  std::filesystem::remove_all(assets);
}

INSTANTIATE_TEST_SUITE_P(
    Timers, SpawnTimeAtLoad,
    ::testing::Values(SpawnTimeScene{"Default", "", true},
                      SpawnTimeScene{"Usual", R"(, "ENEMY_SPAWN_TIME": 20)", true},
                      // A slot in every counted frame.
                      SpawnTimeScene{"Negative", R"(, "ENEMY_SPAWN_TIME": -5)", true},
                      // 1.5 times it is 2147483520, the largest float below 2^31.
                      SpawnTimeScene{"LargestThatFits", R"(, "ENEMY_SPAWN_TIME": 1431655680)", true},
                      SpawnTimeScene{"TooLarge", R"(, "ENEMY_SPAWN_TIME": 1431655766)", false},
                      SpawnTimeScene{"Maximum", R"(, "ENEMY_SPAWN_TIME": 2147483647)", false},
                      // Counting down from the minimum would pass below it.
                      SpawnTimeScene{"Minimum", R"(, "ENEMY_SPAWN_TIME": -2147483648)", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
