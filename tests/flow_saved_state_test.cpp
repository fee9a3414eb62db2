// The saved-state steps at scene start (first-run reset, RESET_DATA, CLEAR_DATA) and the score,
// run over the real scene files and over variants of them.
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "game/flow/main_game_script.h"
#include "platform/platform.h"
#include "platform/ui/ui.h"
#include "tests/flow_test_support.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;
using test::TestGameOptions;
using Settings = std::vector<std::pair<std::string, std::variant<int32_t, std::string>>>;

const std::map<std::string, int32_t> kFirstRun = {
    {"INITIAL", 1},        {"SCORE", 0},          {"MODE", 0},           {"LEVEL", 0},
    {"HI_SCORE", 0},       {"SOUND", 1},          {"UNLOCK_STAGE_1", 1}, {"UNLOCK_STAGE_2", 0},
    {"UNLOCK_STAGE_3", 0}, {"UNLOCK_STAGE_4", 0}, {"UNLOCK_STAGE_5", 0}, {"UNLOCK_STAGE_6", 0},
    // Ours: the gallery's stage 6 and the first-play hint start again too.
    {"CLEAR_STAGE_6", 0},  {"HINT_DRAG_DONE", 0},
};

std::optional<int32_t> intOf(const std::map<std::string, SettingsStore::Value, std::less<>>& m,
                             const std::string& key) {
  auto it = m.find(key);
  if (it == m.end()) return std::nullopt;
  if (auto* i = std::get_if<int32_t>(&it->second)) return *i;
  return std::nullopt;
}

MainGameScript& controller(TestGame& g) {
  auto* c = g.find<MainGameScript>("MAIN_GAME");
  if (!c) throw std::runtime_error("no controller in " + g.activeScene());
  return *c;
}

// Every scene can be the first one of a fresh install: its start writes and commits the first-run
// values and gives no extra lives.
class FirstRunTest : public ::testing::TestWithParam<std::string> {};

TEST_P(FirstRunTest, FreshStoreGetsEveryResetValueCommittedAndNoExtraLives) {
  TestGame g(GetParam());
  g.frame();
  auto saved = test::committedSettings(g.dataDir());
  for (auto& [key, value] : kFirstRun) EXPECT_EQ(intOf(saved, key), value) << key;
  EXPECT_FALSE(saved.count("COIN1UP"));
  EXPECT_FALSE(saved.count("CAMERA_IMAGE"));
  EXPECT_EQ(controller(g).getScore(), 0);
  EXPECT_EQ(controller(g).getHiScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryScene, FirstRunTest,
                         ::testing::Values("Intro", "Stage", "Stage1", "Stage2", "Stage3", "Stage4",
                                           "Stage5", "Stage6", "Over", "Share"));

// A store that was already set up keeps its values in scenes without reset settings.
TEST(SavedState, InitialisedStoreIsNotResetAndScoresAreLoaded) {
  TestGame g("Stage", {.settings = {{"INITIAL", 1},
                                    {"SCORE", 4321},
                                    {"HI_SCORE", 9876},
                                    {"UNLOCK_STAGE_4", 1},
                                    {"SOUND", 0},
                                    {"LEVEL", 3}}});
  g.frame();
  EXPECT_EQ(controller(g).getScore(), 4321);
  EXPECT_EQ(controller(g).getHiScore(), 9876);
  EXPECT_EQ(g.store().getInt("UNLOCK_STAGE_4"), 1);
  EXPECT_EQ(g.store().getInt("SOUND", -1), 0);
  EXPECT_EQ(g.store().getInt("LEVEL"), 3);
}

// RESET_DATA runs the first-run reset at every start, also right after the first-run one, and
// leaves the extra lives and the stored photo alone.
struct ResetCase {
  const char* name;
  bool initialised;
};

class ResetDataTest : public ::testing::TestWithParam<ResetCase> {};

TEST_P(ResetDataTest, ResetKeepsExtraLivesAndPhoto) {
  test::SceneVariants v;
  v.edit("Stage", [](nlohmann::json& j) {
    test::sceneComponent(*test::findSceneObject(j["objects"], "MAIN_GAME"), "MainGameScript")
        ["RESET_DATA"] = true;
  });
  Settings settings = {{"COIN1UP", 3},         {"CAMERA_IMAGE", "aGVsbG8="}, {"SCORE", 500},
                       {"HI_SCORE", 900},      {"UNLOCK_STAGE_3", 1},        {"SOUND", 0},
                       {"MODE", 1},            {"LEVEL", 2}};
  if (GetParam().initialised) settings.push_back({"INITIAL", 1});
  TestGame g("Stage", {.assets = v.dir(), .settings = settings});
  g.frame();
  auto saved = test::committedSettings(g.dataDir());
  for (auto& [key, value] : kFirstRun) EXPECT_EQ(intOf(saved, key), value) << key;
  EXPECT_EQ(intOf(saved, "COIN1UP"), 3);
  ASSERT_TRUE(saved.count("CAMERA_IMAGE"));
  EXPECT_EQ(std::get<std::string>(saved.at("CAMERA_IMAGE")), "aGVsbG8=");
  EXPECT_EQ(controller(g).getScore(), 0);
  EXPECT_EQ(controller(g).getHiScore(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, ResetDataTest,
                         ::testing::Values(ResetCase{"Initialised", true},
                                           ResetCase{"FirstRunToo", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The title screen clears the run (CLEAR_DATA): score and level go to 0, an existing high score
// stays, and a missing one is written as 0.
struct ClearCase {
  const char* name;
  Settings settings;
  int32_t hiScore;
};

class ClearDataTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(ClearDataTest, TitleClearsTheRunButNotTheHighScore) {
  TestGame g("Intro", {.settings = GetParam().settings});
  g.frame();
  auto saved = test::committedSettings(g.dataDir());
  EXPECT_EQ(intOf(saved, "SCORE"), 0);
  EXPECT_EQ(intOf(saved, "LEVEL"), 0);
  EXPECT_EQ(intOf(saved, "HI_SCORE"), GetParam().hiScore);
  EXPECT_EQ(controller(g).getScore(), 0);
  EXPECT_EQ(controller(g).getHiScore(), GetParam().hiScore);
  EXPECT_EQ(intOf(saved, "UNLOCK_STAGE_5"), 1) << "unlocks stay";
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ClearDataTest,
    ::testing::Values(
        ClearCase{"HighScoreKept",
                  {{"INITIAL", 1}, {"SCORE", 500}, {"LEVEL", 4}, {"HI_SCORE", 900}, {"UNLOCK_STAGE_5", 1}},
                  900},
        ClearCase{"MissingHighScoreWrittenAsZero",
                  {{"INITIAL", 1}, {"SCORE", 500}, {"LEVEL", 4}, {"UNLOCK_STAGE_5", 1}},
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// addScore: capped at 99999999, the high score follows when reached, both committed at once.
struct ScoreCase {
  const char* name;
  int32_t score;
  int32_t hiScore;
  std::vector<int32_t> adds;
  int32_t wantScore;
  int32_t wantHiScore;
};

class AddScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(AddScoreTest, ScoreAndHighScoreAfterAdds) {
  const ScoreCase& c = GetParam();
  TestGame g("Stage", {.settings = {{"INITIAL", 1}, {"SCORE", c.score}, {"HI_SCORE", c.hiScore}}});
  g.frame();
  for (int32_t add : c.adds) controller(g).addScore(add);
  EXPECT_EQ(controller(g).getScore(), c.wantScore);
  EXPECT_EQ(controller(g).getHiScore(), c.wantHiScore);
  auto saved = test::committedSettings(g.dataDir());
  EXPECT_EQ(intOf(saved, "SCORE"), c.wantScore);
  EXPECT_EQ(intOf(saved, "HI_SCORE"), c.wantHiScore);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AddScoreTest,
    ::testing::Values(
        ScoreCase{"BelowHighScore", 0, 500, {5, 10}, 15, 500},
        ScoreCase{"ReachesHighScore", 400, 500, {100}, 500, 500},
        ScoreCase{"OnePastHighScore", 499, 500, {2}, 501, 501},
        ScoreCase{"PassesHighScore", 400, 500, {100, 100}, 600, 600},
        ScoreCase{"FiftyBelowCapPlusHundred", 99999949, 0, {100}, 99999999, 99999999},
        ScoreCase{"StaysAtCap", 99999949, 99999999, {100, 5, 10}, 99999999, 99999999},
        ScoreCase{"HugeAmountDoesNotWrap", 99999000, 0, {INT32_MAX}, 99999999, 99999999}),
    [](const auto& info) { return std::string(info.param.name); });

// The score passes from scene to scene through the store.
TEST(SavedState, ScoreCarriesIntoTheNextScene) {
  TestGame g("Stage", {.settings = {{"INITIAL", 1}}});
  g.frame();
  controller(g).addScore(100);
  controller(g).addScore(10);
  controller(g).OnButtonStagePressed(1);
  g.frame(2);
  ASSERT_EQ(g.loadedScenes(), std::vector<std::string>{"Stage1"});
  EXPECT_EQ(controller(g).getScore(), 110);
  EXPECT_EQ(controller(g).getHiScore(), 110);
}

// The screens after a run show the run's score beside the high score, as stored.
TEST(SavedState, TheScreensAfterARunShowItsScoreBesideTheHighScore) {
  for (const char* scene : {"Over", "Share"}) {
    TestGame g(scene, {.settings = {{"INITIAL", 1}, {"SCORE", 321}, {"HI_SCORE", 900}}});
    g.frame();
    ASSERT_NE(g.find<Text>("UI_SCORE"), nullptr) << scene;
    EXPECT_EQ(g.find<Text>("UI_SCORE")->text(), "SCORE\n321") << scene;
    EXPECT_EQ(g.find<Text>("UI_SHARE_HI_SCORE")->text(), "HI-SCORE\n900") << scene;
  }
}

}  // namespace
}  // namespace rr
