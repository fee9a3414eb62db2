// What the share screen shows: the picture of the last stage cleared, the stage, the score of the
// last run and the high score.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/capture/share_picture_script.h"
#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;
using test::TestGameOptions;

struct ClearedCase {
  const char* name;
  std::vector<int> unlocked;  // stages n whose UNLOCK_STAGE_n is 1, beside stage 1
  int shown;
};

class SharePictureTest : public ::testing::TestWithParam<ClearedCase> {};

TEST_P(SharePictureTest, ShowsTheLastStageCleared) {
  const ClearedCase& c = GetParam();
  TestGameOptions options{.settings = {{"INITIAL", 1}, {"SCORE", 1234}, {"HI_SCORE", 5678}}};
  for (int n = 2; n <= 6; ++n) {
    bool open = std::find(c.unlocked.begin(), c.unlocked.end(), n) != c.unlocked.end();
    options.settings.push_back({"UNLOCK_STAGE_" + std::to_string(n), open ? 1 : 0});
  }
  TestGame g("Share", options);
  g.frame();
  auto* script = g.find<SharePictureScript>("SHARE_PICTURE");
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->lastClearedStage(), c.shown);
  auto* picture = g.find<Image>("UI_PICTURE");
  ASSERT_NE(picture, nullptr);
  auto want = g.engine().pictures().get("hidden_stage_" + std::to_string(c.shown));
  ASSERT_NE(want, nullptr);
  ASSERT_NE(picture->sprite(), nullptr);
  EXPECT_EQ(picture->sprite()->texture, want->texture);
  EXPECT_EQ(g.find<Text>("UI_STAGE")->text(), "STAGE " + std::to_string(c.shown));
  EXPECT_EQ(g.find<Text>("UI_SCORE")->text(), "SCORE\n1234");
  EXPECT_EQ(g.find<Text>("UI_SHARE_HI_SCORE")->text(), "HI-SCORE\n5678");
}

INSTANTIATE_TEST_SUITE_P(
    Unlocks, SharePictureTest,
    ::testing::Values(ClearedCase{"NoneCleared", {}, 1}, ClearedCase{"FirstCleared", {2}, 1},
                      ClearedCase{"SecondCleared", {2, 3}, 2},
                      ClearedCase{"AllUnlocked", {2, 3, 4, 5, 6}, 5},
                      // The highest unlock counts, whatever lies below it.
                      ClearedCase{"GapBelow", {5}, 4}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
