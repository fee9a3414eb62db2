// Whole runs over the real play scenes, each with a fixed seed: the built-in player loses a run
// without extra lives, clears a stage with them, and long runs keep the field bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

test::TestGameOptions runOptions(bool autoplay, int32_t extraLives) {
  test::TestGameOptions options;
  options.seed = 7;
  options.autoplay = autoplay;
  if (extraLives > 0) options.settings.push_back({"COIN1UP", extraLives});
  return options;
}

std::string statusText(test::TestGame& game) {
  Text* status = game.find<Text>("UI_STATUS");
  return status ? status->text() : std::string();
}

TEST(WholeRun, WithoutExtraLivesTheBuiltInPlayerLosesStageOne) {
  test::TestGame game("Stage1", runOptions(true, 0));
  bool sawOhNo = false;
  int frames = 0;
  while (game.activeScene() == "Stage1" && frames < 20000) {
    game.frame();
    ++frames;
    if (game.activeScene() == "Stage1" && statusText(game) == "OH! NO") sawOhNo = true;
  }
  EXPECT_EQ(game.activeScene(), "Over") << "after " << frames << " frames";
  EXPECT_TRUE(sawOhNo);
  EXPECT_EQ(game.store().getInt("UNLOCK_STAGE_2", 0), 0);
  EXPECT_EQ(game.loadedScenes(), (std::vector<std::string>{"Over"}));
}

TEST(WholeRun, WithExtraLivesTheBuiltInPlayerClearsStageOneAndGoesOnInStageTwo) {
  test::TestGame game("Stage1", runOptions(true, 99));
  int frames = 0;
  while (game.activeScene() == "Stage1" && frames < 20000) {
    game.frame();
    ++frames;
  }
  EXPECT_EQ(game.activeScene(), "Stage2") << "after " << frames << " frames";
  EXPECT_EQ(game.store().getInt("UNLOCK_STAGE_2", 0), 1);
  EXPECT_LT(game.store().getInt("COIN1UP", 0), 99) << "the field never hurt the player";
  EXPECT_GT(game.store().getInt("SCORE", 0), 0);
  // The next stage is played, not merely loaded.
  game.frame(200);
  EXPECT_EQ(game.activeScene(), "Stage2");
  EXPECT_NE(game.world().countWithTag("Enemy") + game.world().countWithTag("Enemy_Block") +
                game.world().countWithTag("Obstacle"),
            0);
}

// A player standing still takes every hit; enough extra lives keep the stage in play while the
// generator cycles through its phases again and again.
class LongRun : public ::testing::TestWithParam<const char*> {};

TEST_P(LongRun, LiveObjectsStayBoundedOverTwentyThousandFrames) {
  const std::string scene = GetParam();
  test::TestGame game(scene, runOptions(false, 1000000));
  size_t most = 0;
  for (int frame = 1; frame <= 20000; ++frame) {
    game.frame();
    most = std::max(most, game.world().objects().size());
    ASSERT_EQ(game.activeScene(), scene) << "frame " << frame;
  }
  EXPECT_GT(game.store().getInt("SCORE", 0) + (1000000 - game.store().getInt("COIN1UP", 0)), 0)
      << "nothing happened on the field";
  // The scene itself holds a few dozen objects; the field adds at most a formation or two, the
  // bullets in flight and the obstacles of a phase.
  EXPECT_LT(most, 250u);
}

INSTANTIATE_TEST_SUITE_P(PlayScenes, LongRun,
                         ::testing::Values("Stage1", "Stage2", "Stage3", "Stage4", "Stage5",
                                           "Stage6"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace rr
