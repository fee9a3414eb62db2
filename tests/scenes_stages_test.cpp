// The six play stages are one base scene with each stage's own values laid over it: every stage
// loads the base's objects with its own picture, pace and pattern, and a bad stage file stops the
// game before play.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/generator/obstacle_loop_script.h"
#include "game/player/cockroach_script.h"
#include "platform/draw/displays.h"
#include "platform/platform.h"
#include "tests/flow_test_support.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;

// The values one stage must end up with after its file is laid over the base. The cases below fill
// the fields by position, so a field added or moved here must be added or moved in every case.
struct StageCase {
  const char* scene;
  const char* picture;
  bool sideMove;
  // Written without a space, as in STAGE2, while the current name has one, as in STAGE 1. The two
  // texts are compared exactly.
  const char* next;
  const char* current;
  // One number serves both fields because every stage uses the same speed on both axes.
  int32_t speed;  // the generator's SPEED_X and SPEED_Y
  int32_t spawnTime;
  bool moveHorizontal;
  float repeat;
  float repeatSpeed;
  int32_t pattern;
  float targetX;  // where the cockroach's entry walk ends
  float targetY;
  int32_t minEnemyX;  // the generator's MIN_RANDOM_E_X
  int32_t firstFormationDelay;
};

class StageSettingsTest : public ::testing::TestWithParam<StageCase> {};

TEST_P(StageSettingsTest, LoadsItsOwnValuesOverTheBase) {
  const StageCase& c = GetParam();
  // The test itself runs no frame, so it reads the fields as loading left them and not as play has
  // changed them.
  TestGame g(c.scene);
  auto* content = g.find<SpriteRenderer>("BG_CONTENT");
  auto* player = g.find<CockroachScript>("COCKROACH");
  auto* generator = g.find<ObstacleLoopScript>("OBSTACLE_LOOP");
  // Stops here if anything is missing, since all three pointers are followed below.
  ASSERT_TRUE(content && player && generator);
  ASSERT_NE(content->sprite(), nullptr);
  EXPECT_EQ(content->sprite()->name, c.picture);
  // The hidden picture is drawn only where a mask covers it, which is what lets play uncover it
  // bit by bit.
  EXPECT_EQ(content->maskInteraction(), MaskInteraction::VisibleInsideMask);
  EXPECT_EQ(player->SIDE_MOVE, c.sideMove);
  EXPECT_EQ(player->NEXT_SCENE, c.next);
  EXPECT_EQ(player->CURRENT_SCENE, c.current);
  EXPECT_EQ(generator->SPEED_X, c.speed);
  EXPECT_EQ(generator->SPEED_Y, c.speed);
  EXPECT_EQ(generator->ENEMY_SPAWN_TIME, c.spawnTime);
  EXPECT_EQ(generator->MOVE_HORIZONTAL, c.moveHorizontal);
  EXPECT_FLOAT_EQ(generator->OBSTACLE_REPEAT, c.repeat);
  EXPECT_FLOAT_EQ(generator->OBSTACLE_REPEAT_SPEED, c.repeatSpeed);
  EXPECT_EQ(generator->PATTERN_TYPE, c.pattern);
  EXPECT_FLOAT_EQ(player->TARGET_X, c.targetX);
  EXPECT_FLOAT_EQ(player->TARGET_Y, c.targetY);
  EXPECT_EQ(generator->MIN_RANDOM_E_X, c.minEnemyX);
  EXPECT_EQ(generator->FIRST_FORMATION_DELAY, c.firstFormationDelay);
  // What the stages share comes from the base.
  EXPECT_FLOAT_EQ(player->START_Y, -700);
  // This is the player's own SPEED_X, 10 in every stage, not the generator's field of the same
  // name, which runs from 3 to 6.
  EXPECT_FLOAT_EQ(player->SPEED_X, 10);
  EXPECT_EQ(player->BG_PIXELS_W, 512);
  EXPECT_EQ(player->BG_CONTENT.get(), g.object("BG_CONTENT"));
  EXPECT_EQ(generator->MAX_RANDOM_E_X, 320);
  // The reference must have been resolved to this scene's own player.
  EXPECT_EQ(generator->SCRIPT_COCKROACH.get(), player);
}

TEST_P(StageSettingsTest, HasEveryObjectOfTheBaseAndNoOther) {
  std::vector<std::string> base;
  // A std::function and not a plain auto lambda, because it calls itself for the children of each
  // object.
  std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& list) {
    for (auto& o : list) {
      base.push_back(o["name"]);
      if (o.contains("children")) collect(o["children"]);
    }
  };
  // Takes the names from the raw base file, so the expected list follows the base when an object
  // is added to it.
  collect(nlohmann::json::parse(
      std::ifstream(test::gameAssets() / "scenes/bases/PlayStage.json"))["objects"]);
  TestGame g(GetParam().scene);
  std::vector<std::string> loaded;
  for (auto& o : g.world().objects()) loaded.push_back(o->name());
  // Both lists are sorted, so the order of loading does not matter, but a name that occurs twice
  // must occur twice in both.
  std::sort(base.begin(), base.end());
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, base);
}

// Stage6 leads back to STAGE1. SIDE_MOVE and MOVE_HORIZONTAL are opposite in every stage and swap
// from each to the next. Stage5 alone has an entry walk that ends off the middle, at x -320, and a
// MIN_RANDOM_E_X of -270.
INSTANTIATE_TEST_SUITE_P(
    Stages, StageSettingsTest,
    ::testing::Values(
        StageCase{"Stage1", "hidden_stage_1", true, "STAGE2", "STAGE 1", 3, 80, false, 0, 0, 0,
                  0, -240, -320, 30},
        StageCase{"Stage2", "hidden_stage_2", false, "STAGE3", "STAGE 2", 3, 28, true, 16, 1, 1,
                  0, -320, -320, 75},
        StageCase{"Stage3", "hidden_stage_3", true, "STAGE4", "STAGE 3", 3, 16, false, 24, 2, 2,
                  0, -30, -320, 35},
        StageCase{"Stage4", "hidden_stage_4", false, "STAGE5", "STAGE 4", 5, 24, true, 32, 3, 3,
                  0, -320, -320, 120},
        StageCase{"Stage5", "hidden_stage_5", true, "STAGE6", "STAGE 5", 3, 20, false, 40, 3, 4,
                  -320, -150, -270, 35},
        StageCase{"Stage6", "hidden_stage_6", false, "STAGE1", "STAGE 6", 6, 20, true, 64, 5, 5,
                  0, 320, -320, 150}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST(StageFiles, ABadOverrideStopsTheGameWithStatusTwoAndItsMessage) {
  test::SceneVariants v;
  // The field is ENEMY_SPAWN_TIME with an S added. An override may only set a field that the base
  // sets, so a slip like this is reported and not silently ignored.
  v.edit("Stage2", [](nlohmann::json& j) {
    for (auto& o : j["overrides"])
      if (o["name"] == "OBSTACLE_LOOP") o["components"][0]["ENEMY_SPAWN_TIMES"] = 30;
  });
  auto data = test::freshTempDir("stage-files");
  // No --scene is given, so the run does not ask for Stage2, and its bad file must stop the game
  // all the same.
  test::RunResult r = test::runGame("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy",
                                    "--headless --assets '" + v.dir().string() + "' --data-dir '" +
                                        data.string() + "' --frames 1");
  std::filesystem::remove_all(data);
  EXPECT_EQ(r.status, 2);
  // The message must name the stage's file, where the mistake is, and not the base it is laid
  // over.
  EXPECT_NE(r.err.find("assets/scenes/Stage2.json: object \"OBSTACLE_LOOP\", field "
                       "\"ENEMY_SPAWN_TIMES\": the base's \"ObstacleLoopScript\" does not set "
                       "this field"),
            std::string::npos)
      << r.err;
}

}  // namespace
}  // namespace rr
