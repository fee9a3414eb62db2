// The ten scene files of the game: each compiles, carries its controller and its two players, and
// has the named buttons wired to the right handlers; the application opens on the title screen.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/audio/music_player_script.h"
#include "game/audio/sound_player_script.h"
#include "game/flow/main_game_script.h"
#include "platform/platform.h"
#include "tests/support/run_game.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;

// Collects the components of type T, or of a type derived from it, in the order of the world's
// objects. The pointers are borrowed from the world and must not outlive the game or a change of
// scene.
template <class T>
std::vector<T*> allOf(TestGame& g) {
  std::vector<T*> out;
  for (auto& o : g.world().objects())
    for (auto& c : o->components())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

// One button and the action it must start; the click sound is common to all and is checked apart.
struct Wiring {
  const char* object;
  const char* handler;  // on the controller object "MAIN_GAME"
};

// What one scene file must contain. The buttons listed are checked for their wiring, the other
// objects only for being there.
struct SceneCase {
  const char* scene;
  std::vector<Wiring> buttons;
  std::vector<const char*> others;  // further named objects the scene must have
};

class SceneFileTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SceneFileTest, ControllerPlayersAndButtons) {
  const SceneCase& c = GetParam();
  TestGame g(c.scene);
  g.frame();
  auto controllers = allOf<MainGameScript>(g);
  auto music = allOf<MusicPlayerScript>(g);
  auto sound = allOf<SoundPlayerScript>(g);
  // These counts stop the test when they fail, because the lines below take the first element of
  // each list.
  ASSERT_EQ(controllers.size(), 1u);
  ASSERT_EQ(music.size(), 1u);
  ASSERT_EQ(sound.size(), 1u);
  // Compares addresses: the controller's reference must lead to the one player in this scene, not
  // merely to something that is not null.
  EXPECT_EQ(controllers[0]->MUSIC_PLAYER.get(), music[0]);
  EXPECT_EQ(controllers[0]->SOUND_PLAYER.get(), sound[0]);
  EXPECT_EQ(controllers[0]->SCREEN_W, 720);
  EXPECT_EQ(controllers[0]->SCREEN_H, 1280);
  for (auto& w : c.buttons) {
    // Looked up by name, so renaming a button in a scene file means changing the table below as
    // well.
    SceneObject* o = g.object(w.object);
    ASSERT_NE(o, nullptr) << w.object;
    auto* button = o->getComponent<Button>();
    ASSERT_NE(button, nullptr) << w.object;
    // The click sound first, then the button's own action.
    ASSERT_EQ(button->onClick.size(), 2u) << w.object;
    EXPECT_EQ(button->onClick[0].name(), "SOUND_PLAYER.PlaySoundButton") << w.object;
    // A handler's name is its object and method joined by a dot, so BUTTON_PLAY must give
    // MAIN_GAME.OnButtonPlayPressed.
    EXPECT_EQ(button->onClick[1].name(), std::string("MAIN_GAME.") + w.handler) << w.object;
    ASSERT_NE(o->getComponent<RectTransform>(), nullptr) << w.object;
  }
  for (const char* name : c.others) EXPECT_NE(g.object(name), nullptr) << name;
  // Every button shows a picture and clicks before it acts.
  for (Button* b : allOf<Button>(g)) {
    // This pass takes every button in the world, so one that the table does not list must still
    // have a picture and a click sound. Its own action is not checked.
    auto* image = b->object().getComponent<Image>();
    ASSERT_NE(image, nullptr) << b->object().name();
    EXPECT_NE(image->sprite(), nullptr) << b->object().name();
    ASSERT_FALSE(b->onClick.empty()) << b->object().name();
    EXPECT_EQ(b->onClick.front().name(), "SOUND_PLAYER.PlaySoundButton") << b->object().name();
  }
}

// Shared by the six play stages, which differ in their values and not in their buttons.
const std::vector<Wiring> kPlayButtons = {{"BUTTON_PAUSE", "OnButtonPausePressed"},
                                          {"BUTTON_SOUND", "OnButtonSoundPressed"}};

// Builds the case of a play stage; each case gets its own copy of the button list.
SceneCase playScene(const char* name) { return {name, kPlayButtons, {"STAGE_PROGRESS", "CANVAS"}}; }

// The six stage buttons and BUTTON_NEXT_LAP name the same handler, so this table cannot show which
// stage each of them opens. The scene name ends the test's name, so it has to be letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Scenes, SceneFileTest,
    ::testing::Values(
        SceneCase{"Intro",
                  {{"BUTTON_PLAY", "OnButtonPlayPressed"},
                   {"BUTTON_CLOSE", "OnButtonClosePressed"},
                   {"BUTTON_SOUND", "OnButtonSoundPressed"},
                   {"BUTTON_REWARD", "OnButtonRewardPressed"},
                   {"BUTTON_GALLERY", "OnButtonGalleryPressed"}},
                  {"UI_INFO", "UI_SHARE_HI_SCORE", "UI_CONTROLS"}},
        SceneCase{"Stage",
                  {{"BUTTON_STAGE_1", "OnButtonStagePressed"},
                   {"BUTTON_STAGE_2", "OnButtonStagePressed"},
                   {"BUTTON_STAGE_3", "OnButtonStagePressed"},
                   {"BUTTON_STAGE_4", "OnButtonStagePressed"},
                   {"BUTTON_STAGE_5", "OnButtonStagePressed"},
                   {"BUTTON_STAGE_6", "OnButtonStagePressed"},
                   {"BUTTON_BACK", "OnButtonRestartPressed"}},
                  {}},
        playScene("Stage1"), playScene("Stage2"), playScene("Stage3"), playScene("Stage4"),
        playScene("Stage5"), playScene("Stage6"),
        SceneCase{"Over",
                  {{"BUTTON_RESTART", "OnButtonRestartPressed"}, {"BUTTON_SHARE", "OnButtonSharePressed"}},
                  {"UI_SHARE_HI_SCORE"}},
        SceneCase{"Share", {{"BUTTON_RESTART", "OnButtonRestartPressed"}}, {"UI_SHARE_HI_SCORE"}},
        SceneCase{"Ending", {{"BUTTON_NEXT_LAP", "OnButtonStagePressed"}}, {"UI_TITLE", "UI_SCORE"}}),
    [](const auto& info) { return std::string(info.param.scene); });

TEST(GameSceneFiles, EveryFileCompiles) {
  TestGame g;
  // Covers scene files that no case above opens, since checkAll does not depend on the scene being
  // played.
  EXPECT_NO_THROW(g.engine().scenes().checkAll());
}

TEST(GameSceneFiles, TitleShowsTheControls) {
  TestGame g("Intro");
  g.frame();
  const std::string text = g.find<Text>("UI_CONTROLS")->text();
  // Each word must appear in capitals, in any order, so the text can be laid out anew without
  // touching the test.
  for (const char* word : {"ARROW", "WASD", "Z", "X", "MOUSE", "FINGER"})
    EXPECT_NE(text.find(word), std::string::npos) << word;
}

// ---- the runner ----

using test::RunResult;

RunResult run(const std::string& args) {
  // SDL's dummy drivers keep the run from opening a real sound device or window, so it works on a
  // machine that has neither.
  return test::runGame("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy", args);
}

class RunnerOverGameScenes : public ::testing::Test {
 protected:
  std::filesystem::path data = test::freshTempDir("flow-runner");
  void TearDown() override { std::filesystem::remove_all(data); }
  // Gives no --scene, so the program itself picks the scene it opens on, which the first test
  // below checks.
  std::string common() { return "--headless --data-dir '" + data.string() + "' "; }
};

TEST_F(RunnerOverGameScenes, FreshRunOpensOnTitleWithFirstRunSettings) {
  RunResult r = run(common() + "--frames 5 --dump -");
  ASSERT_EQ(r.status, 0);
  auto d = nlohmann::json::parse(r.out);
  EXPECT_EQ(d["active_scene"], "Intro");
  EXPECT_EQ(d["loaded_scenes"], nlohmann::json::array({"Intro"}));
  // Compared as a whole: a missing key, an extra one or another value fails, so a new first-run
  // setting has to be added here too. Of the stages only the first starts unlocked.
  const nlohmann::json want = {{"INITIAL", 1},        {"SCORE", 0},          {"MODE", 0},
                               {"LEVEL", 0},          {"HI_SCORE", 0},       {"SOUND", 1},
                               {"UNLOCK_STAGE_1", 1}, {"UNLOCK_STAGE_2", 0}, {"UNLOCK_STAGE_3", 0},
                               {"UNLOCK_STAGE_4", 0}, {"UNLOCK_STAGE_5", 0}, {"UNLOCK_STAGE_6", 0},
                               {"CLEAR_STAGE_6", 0},  {"HINT_DRAG_DONE", 0}};
  EXPECT_EQ(d["settings"], want);
}

TEST_F(RunnerOverGameScenes, ClickingPlayThenStageOneEndsInStageOneAlone) {
  auto script = data / "play.txt";
  // The six frames between the clicks give the stage screen time to replace the title. A click on
  // a button that is not there yet would end the run with status 2.
  std::ofstream(script) << "# title, then the first stage\n"
                           "2 click BUTTON_PLAY\n"
                           "8 click BUTTON_STAGE_1\n";
  RunResult r = run(common() + "--frames 14 --input '" + script.string() + "' --dump -");
  ASSERT_EQ(r.status, 0) << r.out;
  auto d = nlohmann::json::parse(r.out);
  EXPECT_EQ(d["active_scene"], "Stage1");
  // Exactly one scene: each change must replace the scene before it and not load on top of it.
  EXPECT_EQ(d["loaded_scenes"], nlohmann::json::array({"Stage1"}));
  int destroys = 0;
  for (auto& line : d["log"])
    if (line == "Destroy") ++destroys;
  // The way to Stage1 leaves two scenes, Intro and Stage, and the log must hold one Destroy line
  // for each.
  EXPECT_EQ(destroys, 2);
}

}  // namespace
}  // namespace rr
