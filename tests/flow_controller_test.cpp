// The game-flow controller over the real scene files: scene switches, the back key, the transition
// delay, pause, the sound switch, labels, the permission request and the interstitial decision
// without an ad controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "game/audio/music_player_script.h"
#include "game/flow/main_game_script.h"
#include "platform/platform.h"
#include "tests/flow_test_support.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;
using test::TestGameOptions;

MainGameScript& controller(TestGame& g) {
  auto* c = g.find<MainGameScript>("MAIN_GAME");
  if (!c) throw std::runtime_error("no controller in " + g.activeScene());
  return *c;
}

int destroyLines(TestGame& g) {
  const auto& lines = g.logLines();
  return static_cast<int>(std::count(lines.begin(), lines.end(), "Destroy"));
}

std::string spriteOf(TestGame& g, const std::string& object) {
  auto* image = g.find<Image>(object);
  if (!image) return "<no image>";
  return image->sprite() ? image->sprite()->name : "<none>";
}

void pressBack(TestGame& g) {
  g.input().backPressed = true;
  g.frame();
  g.input().backPressed = false;
}

// Every way of leaving a scene ends, one frame after the request, with the target as the only
// loaded and the active scene, and with the old controller's "Destroy" in the log.
struct SwitchCase {
  const char* name;
  const char* from;
  std::function<void(TestGame&)> act;
  const char* to;
};

class SceneSwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SceneSwitchTest, EndsWithOnlyTheTargetLoaded) {
  const SwitchCase& c = GetParam();
  TestGame g(c.from, {.settings = {{"INITIAL", 1}, {"SOUND", 1}, {"UNLOCK_STAGE_2", 1}}});
  g.frame();
  ASSERT_EQ(destroyLines(g), 0);
  c.act(g);
  g.frame();  // the load and the unload happen at the end of the frame of the request
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{c.to});
  EXPECT_EQ(g.activeScene(), c.to);
  EXPECT_EQ(destroyLines(g), 1);
  g.frame(3);
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{c.to}) << "no further loads";
  EXPECT_EQ(destroyLines(g), 1);
  int controllers = 0;
  for (auto& o : g.world().objects())
    if (o->getComponent<MainGameScript>()) ++controllers;
  EXPECT_EQ(controllers, 1);
}

auto clickOn(const char* button) {
  return [button](TestGame& g) {
    // A click is a press in one frame and the release in the next; the release calls the handler.
    g.input().mouseHeld = true;
    auto* rt = g.find<RectTransform>(button);
    ASSERT_NE(rt, nullptr) << button;
    RectF r = ui::screenRect(*rt);
    g.input().mousePosition = {r.x + r.w / 2, r.y + r.h / 2};
    g.frame();
    g.input().mouseHeld = false;
  };
}

auto runOut(std::function<void(MainGameScript&)> start) {
  return [start](TestGame& g) {
    start(controller(g));
    g.frame(49);
  };
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SceneSwitchTest,
    ::testing::Values(
        SwitchCase{"IntroPlay", "Intro", clickOn("BUTTON_PLAY"), "Stage"},
        SwitchCase{"StageBack", "Stage", clickOn("BUTTON_BACK"), "Intro"},
        SwitchCase{"StageOne", "Stage", clickOn("BUTTON_STAGE_1"), "Stage1"},
        SwitchCase{"StageTwoUnlocked", "Stage", clickOn("BUTTON_STAGE_2"), "Stage2"},
        SwitchCase{"OverRestart", "Over", clickOn("BUTTON_RESTART"), "Intro"},
        SwitchCase{"OverShare", "Over", clickOn("BUTTON_SHARE"), "Share"},
        SwitchCase{"ShareRestart", "Share", clickOn("BUTTON_RESTART"), "Intro"},
        SwitchCase{"IntroGallery", "Intro", clickOn("BUTTON_GALLERY"), "Ending"},
        SwitchCase{"EndingNextLap", "Ending", clickOn("BUTTON_NEXT_LAP"), "Stage1"},
        // After the last stage the ending comes first; stage 1 follows from its button.
        SwitchCase{"LastStageToEnding", "Stage6", runOut([](MainGameScript& c) { c.Stage1(); }),
                   "Ending"},
        SwitchCase{"FirstStageLeadsToItself", "Stage1",
                   runOut([](MainGameScript& c) { c.Stage1(); }), "Stage1"},
        SwitchCase{"BackFromPlay", "Stage4", pressBack, "Intro"},
        SwitchCase{"GameOver", "Stage3", runOut([](MainGameScript& c) { c.GameOver(); }), "Over"},
        SwitchCase{"ClearToNext", "Stage1", runOut([](MainGameScript& c) { c.Stage2(); }), "Stage2"},
        // A stage that leads to itself replaces its scene by a fresh copy.
        SwitchCase{"ClearToSameStage", "Stage6", runOut([](MainGameScript& c) { c.Stage6(); }),
                   "Stage6"}),
    [](const auto& info) { return std::string(info.param.name); });

// A run through several scenes: every switch leaves one scene, although each one adds another
// scene-loaded handler.
TEST(SceneSwitch, LongRunKeepsOneSceneAtEveryStep) {
  TestGame g("Intro", {.settings = {{"INITIAL", 1}}});
  g.frame();
  const std::vector<std::pair<std::function<void()>, std::string>> steps = {
      {[&] { g.click("BUTTON_PLAY"); }, "Stage"},
      {[&] { g.click("BUTTON_STAGE_1"); }, "Stage1"},
      {[&] { controller(g).Stage2(); g.frame(50); }, "Stage2"},
      {[&] { controller(g).GameOver(); g.frame(50); }, "Over"},
      {[&] { g.click("BUTTON_RESTART"); }, "Intro"},
      {[&] { g.click("BUTTON_PLAY"); }, "Stage"},
      {[&] { g.click("BUTTON_STAGE_2"); }, "Stage2"},
  };
  int step = 0;
  for (auto& [act, scene] : steps) {
    act();
    g.frame();
    EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{scene}) << "step " << step;
    EXPECT_EQ(destroyLines(g), step + 1) << "step " << step;
    ++step;
  }
}

// The back key quits on the title screen and goes to the title from anywhere else, also while
// the transition delay runs.
struct BackCase {
  const char* name;
  const char* scene;
  bool delayRunning;
  bool quits;
};

class BackKeyTest : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKeyTest, QuitsOnTitleElseGoesToTitle) {
  const BackCase& c = GetParam();
  TestGame g(c.scene, {.settings = {{"INITIAL", 1}}});
  g.frame();
  if (c.delayRunning) {
    controller(g).GameOver();
    g.frame(10);
    ASSERT_GT(controller(g).timeDelay(), 0);
  }
  pressBack(g);
  EXPECT_EQ(g.engine().quitRequested(), c.quits);
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{c.quits ? c.scene : "Intro"});
  g.frame(60);
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{c.quits ? c.scene : "Intro"})
      << "the old delay must not fire";
}

INSTANTIATE_TEST_SUITE_P(Scenes, BackKeyTest,
                         ::testing::Values(BackCase{"Intro", "Intro", false, true},
                                           BackCase{"Stage3", "Stage3", false, false},
                                           BackCase{"Stage3DuringDelay", "Stage3", true, false},
                                           BackCase{"Over", "Over", false, false},
                                           BackCase{"Stage", "Stage", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// After GameOver() the switch to "Over" is requested on the 50th tick, not before, whether or not
// the game is paused meanwhile; the same holds for a stage operation.
struct DelayCase {
  const char* name;
  std::function<void(MainGameScript&)> end;
  bool pauseMeanwhile;
  const char* target;
};

class TransitionDelayTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(TransitionDelayTest, SwitchComesOnTheFiftiethTick) {
  const DelayCase& c = GetParam();
  TestGame g("Stage3", {.settings = {{"INITIAL", 1}}});
  g.frame();
  c.end(controller(g));
  EXPECT_TRUE(controller(g).STOP);
  if (c.pauseMeanwhile) controller(g).OnButtonPausePressed();
  g.frame(49);
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{"Stage3"});
  EXPECT_FLOAT_EQ(controller(g).timeDelay(), 1.0f);
  EXPECT_EQ(controller(g).PAUSE, c.pauseMeanwhile);
  g.frame();
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{c.target});
}

INSTANTIATE_TEST_SUITE_P(
    Endings, TransitionDelayTest,
    ::testing::Values(DelayCase{"GameOver", [](MainGameScript& m) { m.GameOver(); }, false, "Over"},
                      DelayCase{"GameOverPaused", [](MainGameScript& m) { m.GameOver(); }, true, "Over"},
                      DelayCase{"StageClear", [](MainGameScript& m) { m.Stage4(); }, false, "Stage4"},
                      DelayCase{"StageClearPaused", [](MainGameScript& m) { m.Stage4(); }, true,
                                "Stage4"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TransitionDelay, StageOperationAgainRestartsTheDelay) {
  TestGame g("Stage3", {.settings = {{"INITIAL", 1}}});
  g.frame();
  controller(g).Stage4();
  g.frame(30);
  controller(g).Stage4();
  g.frame(49);
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{"Stage3"});
  g.frame();
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{"Stage4"});
}

// The sound switch: exactly 1 is on; the button turns anything else on, and 1 off.
struct SoundCase {
  const char* name;
  std::optional<int32_t> stored;
  const char* faceAtStart;
  int32_t afterPress;
  const char* faceAfterPress;
};

class SoundButtonTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundButtonTest, FaceAndStoredSwitch) {
  const SoundCase& c = GetParam();
  TestGameOptions options{.settings = {{"INITIAL", 1}}};
  if (c.stored) options.settings.push_back({"SOUND", *c.stored});
  TestGame g("Intro", options);
  g.frame();
  EXPECT_EQ(spriteOf(g, "BUTTON_SOUND"), c.faceAtStart);
  g.click("BUTTON_SOUND");
  EXPECT_EQ(spriteOf(g, "BUTTON_SOUND"), c.faceAfterPress);
  auto saved = test::committedSettings(g.dataDir());
  ASSERT_TRUE(saved.count("SOUND"));
  EXPECT_EQ(std::get<int32_t>(saved.at("SOUND")), c.afterPress);
  auto* events = g.world().findObjectOfType<EventSystem>();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->currentSelected(), nullptr) << "the selection is cleared";
}

INSTANTIATE_TEST_SUITE_P(
    Values, SoundButtonTest,
    ::testing::Values(SoundCase{"On", 1, "button_sound_on", 0, "button_sound_off"},
                      SoundCase{"Off", 0, "button_sound_off", 1, "button_sound_on"},
                      SoundCase{"TwoCountsAsOff", 2, "button_sound_off", 1, "button_sound_on"},
                      SoundCase{"AbsentCountsAsOff", std::nullopt, "button_sound_off", 1,
                                "button_sound_on"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundButton, OffStopsTheMusicAndOnResumesTheLastTrack) {
  TestGame g("Stage2", {.settings = {{"INITIAL", 1}, {"SOUND", 1}}});
  g.frame();
  auto& music = *controller(g).MUSIC_PLAYER.get();
  music.PlayMusicOver();
  ASSERT_TRUE(music.isPlayMusicOver());
  g.click("BUTTON_SOUND");
  EXPECT_FALSE(music.isPlayMusicOver());
  EXPECT_EQ(g.store().getInt("SOUND"), 0);
  g.click("BUTTON_SOUND");
  EXPECT_TRUE(music.isPlayMusicOver());
  EXPECT_FALSE(music.isPlayMusicTitle());
  EXPECT_EQ(g.store().getInt("SOUND"), 1);
}

TEST(PauseButton, EachPressFlipsTheFlagAndTheFace) {
  TestGame g("Stage5", {.settings = {{"INITIAL", 1}}});
  g.frame();
  EXPECT_EQ(spriteOf(g, "BUTTON_PAUSE"), "button_pause_game");
  for (bool paused : {true, false, true}) {
    g.click("BUTTON_PAUSE");
    EXPECT_EQ(controller(g).PAUSE, paused);
    EXPECT_EQ(spriteOf(g, "BUTTON_PAUSE"), paused ? "button_play_game" : "button_pause_game");
    EXPECT_EQ(g.world().findObjectOfType<EventSystem>()->currentSelected(), nullptr);
  }
}

// Going out of sight (a hidden page, a minimised window, the app in the background) pauses a
// stage in play as the pause button does, once; it never un-pauses one, and leaves other scenes
// and a stage that is over alone.
struct HiddenCase {
  const char* name;
  const char* scene;
  std::function<void(MainGameScript&)> before;
  bool pausedAfter;
};

class HiddenPage : public ::testing::TestWithParam<HiddenCase> {};

TEST_P(HiddenPage, PausesOnlyAStageInPlay) {
  const HiddenCase& c = GetParam();
  TestGame g(c.scene, {.settings = {{"INITIAL", 1}}});
  g.frame();
  if (c.before) c.before(controller(g));
  g.frame();
  g.input().hidden = true;
  g.frame();
  g.input().hidden = false;
  g.frame(3);
  EXPECT_EQ(controller(g).PAUSE, c.pausedAfter);
  if (g.object("BUTTON_PAUSE")) {
    EXPECT_EQ(spriteOf(g, "BUTTON_PAUSE"), c.pausedAfter ? "button_play_game" : "button_pause_game");
  }
  // The PAUSED overlay shows only over a stage still in play.
  if (g.object("UI_PAUSED")) {
    EXPECT_EQ(g.object("UI_PAUSED")->activeInHierarchy(), c.pausedAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flow, HiddenPage,
    ::testing::Values(
        HiddenCase{"StageInPlay", "Stage2", nullptr, true},
        HiddenCase{"StageAlreadyPaused", "Stage2", [](MainGameScript& m) { m.OnButtonPausePressed(); },
                   true},
        HiddenCase{"StageOver", "Stage2", [](MainGameScript& m) { m.GameOver(); }, false},
        HiddenCase{"Title", "Intro", nullptr, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameOver, StopsTheMusic) {
  TestGame g("Stage3", {.settings = {{"INITIAL", 1}, {"SOUND", 1}}});
  g.frame();
  auto& music = *controller(g).MUSIC_PLAYER.get();
  music.PlayMusicPlay();
  controller(g).GameOver();
  EXPECT_FALSE(music.isPlayMusicPlay());
  EXPECT_TRUE(controller(g).STOP);
}

TEST(SceneStart, LabelsShowScreenSizeAndHighScore) {
  TestGame g("Intro", {.settings = {{"INITIAL", 1}, {"HI_SCORE", 1234}}});
  g.frame();
  EXPECT_EQ(g.find<Text>("UI_INFO")->text(), "SCREEN 720 1280\n");
  EXPECT_EQ(g.find<Text>("UI_SHARE_HI_SCORE")->text(), "HI-SCORE\n1234");
}

TEST(SceneStart, FrameRateIsFortyWithoutVsync) {
  TestGame g("Share");
  g.engine().services().setTargetFrameRate(60);
  g.engine().services().setVSyncCount(1);
  g.click("BUTTON_RESTART");
  g.frame();
  EXPECT_EQ(g.engine().services().targetFrameRate(), 40);
  EXPECT_EQ(g.engine().services().vSyncCount(), 0);
}

// The storage permission is requested at every scene start while it is missing.
TEST(SceneStart, MissingPermissionIsRequestedAtEveryStart) {
  TestGame g("Intro");
  g.permissions().grant = false;
  g.frame();
  EXPECT_EQ(g.permissions().requests, 1);
  ASSERT_FALSE(g.permissions().asked.empty());
  EXPECT_EQ(g.permissions().asked[0], "android.permission.WRITE_EXTERNAL_STORAGE");
  g.click("BUTTON_PLAY");
  g.frame();
  EXPECT_EQ(g.permissions().requests, 2);
  g.permissions().grant = true;
  g.click("BUTTON_BACK");
  g.frame();
  EXPECT_EQ(g.permissions().requests, 2);
}

// Without an ad controller no interstitial ever loads: the title and game-over screens keep the
// interstitial decision open for good, and every other scene closes it on its first tick.
struct DecisionCase {
  const char* scene;
  bool decided;
};

class InterstitialDecisionTest : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(InterstitialDecisionTest, WithoutAdController) {
  // Extra lives keep a play scene from ending while the test watches it.
  TestGame g(GetParam().scene, {.settings = {{"INITIAL", 1}, {"COIN1UP", 99}}});
  EXPECT_FALSE(controller(g).interstitialDecided()) << "open when the controller is created";
  g.frame();
  EXPECT_EQ(controller(g).interstitialDecided(), GetParam().decided) << "after the first tick";
  g.frame(400);
  ASSERT_EQ(g.loadedScenes(), std::vector<std::string>{GetParam().scene});
  EXPECT_EQ(controller(g).interstitialDecided(), GetParam().decided) << "ten seconds later";
}

INSTANTIATE_TEST_SUITE_P(Scenes, InterstitialDecisionTest,
                         ::testing::Values(DecisionCase{"Intro", false}, DecisionCase{"Over", false},
                                           DecisionCase{"Stage", true}, DecisionCase{"Stage1", true},
                                           DecisionCase{"Share", true}),
                         [](const auto& info) { return std::string(info.param.scene); });

// Without an ad controller the reward button stays as the title's scene file has it, hidden or
// shown, and its handler does nothing, also when the shown button is clicked.
class RewardButtonTest : public ::testing::TestWithParam<bool> {};

TEST_P(RewardButtonTest, IsLeftAsTheSceneHasItAndDoesNothing) {
  const bool shownInFile = GetParam();
  test::SceneVariants v;
  v.edit("Intro", [&](nlohmann::json& j) {
    nlohmann::json* button = test::findSceneObject(j["objects"], "BUTTON_REWARD");
    ASSERT_NE(button, nullptr);
    (*button)["active"] = shownInFile;
  });
  TestGame g("Intro", {.assets = v.dir(), .settings = {{"INITIAL", 1}}});
  auto buttonShown = [&g] {
    SceneObject* button = g.object("BUTTON_REWARD");
    return button ? std::optional<bool>(button->activeSelf()) : std::nullopt;
  };
  g.frame(40);
  EXPECT_EQ(buttonShown(), shownInFile);
  if (shownInFile)
    g.click("BUTTON_REWARD");
  else
    controller(g).OnButtonRewardPressed();
  g.frame(40);
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{"Intro"});
  EXPECT_EQ(buttonShown(), shownInFile);
  EXPECT_FALSE(g.store().hasKey("COIN1UP")) << "no reward without an ad";
}

INSTANTIATE_TEST_SUITE_P(SceneFile, RewardButtonTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Shown" : "Hidden"; });

TEST(CloseButton, QuitsTheApplication) {
  TestGame g("Intro");
  g.frame();
  EXPECT_FALSE(g.engine().quitRequested());
  g.click("BUTTON_CLOSE");
  EXPECT_TRUE(g.engine().quitRequested());
}

}  // namespace
}  // namespace rr
