// Game over's RETRY: every play scene notes itself as the stage to retry, RETRY starts a fresh run
// of it (the score cleared as the title clears it) while RESTART still goes to the title, and with
// no stage to retry the button is hidden and its column closes up.
#include <gtest/gtest.h>

#include "game/flow/main_game_script.h"
#include "platform/platform.h"
#include "platform/ui/ui.h"
#include "tests/flow_test_support.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;
using test::TestGameOptions;

TEST(Retry, EveryPlaySceneNotesItselfAndCommitsIt) {
  for (int stage = 1; stage <= 6; ++stage) {
    TestGame g("Stage" + std::to_string(stage), TestGameOptions{.settings = {{"INITIAL", 1}}});
    g.frame();
    auto saved = test::committedSettings(g.dataDir());
    ASSERT_TRUE(saved.count("LAST_STAGE")) << stage;
    EXPECT_EQ(std::get<int32_t>(saved.at("LAST_STAGE")), stage);
  }
  for (const char* other : {"Intro", "Stage", "Over"}) {  // the others leave it alone
    TestGame g(other, TestGameOptions{.settings = {{"INITIAL", 1}, {"LAST_STAGE", 4}}});
    g.frame();
    EXPECT_EQ(g.store().getInt("LAST_STAGE", 0), 4) << other;
  }
}

struct OverButtonCase {
  const char* name;
  const char* button;
  const char* target;
};

class OverButtons : public ::testing::TestWithParam<OverButtonCase> {};

TEST_P(OverButtons, RetryPlaysTheStageLostAgainAndRestartGoesToTheTitle) {
  const OverButtonCase& c = GetParam();
  TestGame g("Over", TestGameOptions{.settings = {{"INITIAL", 1}, {"LAST_STAGE", 5}, {"SCORE", 1234},
                                                   {"HI_SCORE", 2000}, {"UNLOCK_STAGE_5", 1}}});
  g.frame();
  g.click(c.button);
  g.frame(2);
  ASSERT_EQ(g.loadedScenes(), std::vector<std::string>{c.target});
  g.frame();
  // Either way a new run: its score starts from nothing (the title clears it), the high score
  // stays.
  EXPECT_EQ(g.store().getInt("SCORE", -1), 0);
  EXPECT_EQ(g.world().findObjectOfType<MainGameScript>()->getScore(), 0);
  EXPECT_EQ(g.store().getInt("HI_SCORE", -1), 2000);
}

INSTANTIATE_TEST_SUITE_P(Cases, OverButtons,
                         ::testing::Values(OverButtonCase{"Retry", "BUTTON_RETRY", "Stage5"},
                                           OverButtonCase{"Restart", "BUTTON_RESTART", "Intro"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Without a stage to retry the button is hidden and the buttons below move up into its place.
TEST(Retry, WithNoStageToRetryTheButtonIsHiddenAndLeavesNoGap) {
  auto columnOf = [](TestGameOptions options) {
    TestGame g("Over", std::move(options));
    g.frame();
    std::vector<std::pair<bool, float>> column;
    for (const char* name : {"BUTTON_RETRY", "BUTTON_RESTART", "BUTTON_SHARE"}) {
      SceneObject* o = g.object(name);
      column.push_back({o->activeSelf(), o->getComponent<RectTransform>()->anchoredPosition.y});
    }
    return column;
  };
  auto with = columnOf(TestGameOptions{.settings = {{"INITIAL", 1}, {"LAST_STAGE", 2}}});
  auto without = columnOf(TestGameOptions{.settings = {{"INITIAL", 1}}});
  ASSERT_TRUE(with[0].first);
  EXPECT_FALSE(without[0].first);
  EXPECT_TRUE(without[1].first && without[2].first);
  // RESTART takes RETRY's place, SHARE RESTART's: one spacing apart, as before.
  EXPECT_EQ(without[1].second, with[0].second);
  EXPECT_EQ(without[2].second, with[1].second);
  EXPECT_GT(with[0].second, with[1].second);
}

}  // namespace
}  // namespace rr
