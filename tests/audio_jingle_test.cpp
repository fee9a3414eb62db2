// The stage-clear jingle over the six real stage scenes: once per clear, on a channel of its own,
// heard within the delay before the next stage, and silent with the sound switch off or at a game
// over.
#include <gtest/gtest.h>

#include "game/audio/sound_player_script.h"
#include "game/audio/stage_clear_jingle_script.h"
#include "game/flow/main_game_script.h"
#include "platform/platform.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;

int playsOf(TestGame& g, const std::string& clip) {
  auto& plays = g.engine().audio().plays();
  auto it = plays.find(clip);
  return it == plays.end() ? 0 : it->second;
}

// Clears stage n (as the cockroach does, through the controller) with the sound switch as given,
// and runs the ticks up to the one before the switch to the next scene.
struct ClearRun {
  explicit ClearRun(int n, int32_t sound = 1)
      : game("Stage" + std::to_string(n), {.settings = {{"INITIAL", 1}, {"SOUND", sound}}}) {
    game.frame();
    controller = game.find<MainGameScript>("MAIN_GAME");
    jingle = game.find<StageClearJingleScript>("JINGLE_PLAYER");
    if (!controller || !jingle) throw std::runtime_error("stage scene without controller or jingle");
  }
  TestGame game;
  MainGameScript* controller = nullptr;
  StageClearJingleScript* jingle = nullptr;
};

class StageClearJingleTest : public ::testing::TestWithParam<int> {};

TEST_P(StageClearJingleTest, PlaysOnceOnItsOwnChannelAndEndsBeforeTheNextStage) {
  ClearRun run(GetParam());
  EXPECT_EQ(playsOf(run.game, "sound_clear"), 0) << "nothing before the clear";
  run.controller->Stage2();
  run.game.frame();
  const AudioChannel* channel = run.jingle->jingleChannel();
  ASSERT_NE(channel, nullptr);
  EXPECT_TRUE(channel->isPlaying());
  EXPECT_EQ(channel->clip()->name, "sound_clear");
  EXPECT_FLOAT_EQ(channel->volume, 1.0f);
  EXPECT_EQ(&channel->object(), &run.jingle->object()) << "not a channel of the sound player";

  // The delay's ticks do not start it again, and it has ended before the scene switches.
  const float delayTicks = MainGameScript::kTransitionTicks;
  EXPECT_LT(channel->clip()->lengthSeconds, (delayTicks - 1) / 40.0f);
  run.game.frame(static_cast<int>(delayTicks) - 2);
  EXPECT_EQ(run.game.loadedScenes(), std::vector<std::string>{"Stage" + std::to_string(GetParam())});
  EXPECT_FALSE(channel->isPlaying());
  EXPECT_EQ(playsOf(run.game, "sound_clear"), 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, StageClearJingleTest, ::testing::Range(1, 7));

// No jingle where the sound switch is off, nor when the field freezes for a game over.
struct SilentCase {
  const char* name;
  int32_t sound;
  void (MainGameScript::*end)();
};

class SilentEndTest : public ::testing::TestWithParam<SilentCase> {};

TEST_P(SilentEndTest, NoJingle) {
  ClearRun run(1, GetParam().sound);
  (run.controller->*GetParam().end)();
  run.game.frame(10);
  EXPECT_TRUE(run.controller->STOP);
  EXPECT_FALSE(run.jingle->jingleChannel()->isPlaying());
  EXPECT_EQ(playsOf(run.game, "sound_clear"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SilentEndTest,
    ::testing::Values(SilentCase{"ClearWithSoundOff", 0, &MainGameScript::Stage2},
                      SilentCase{"ClearWithSoundTwo", 2, &MainGameScript::Stage2},
                      SilentCase{"GameOverWithSoundOn", 1, &MainGameScript::GameOver}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rr
