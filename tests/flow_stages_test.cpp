// Stage unlocking, the stage buttons, the stage operations, the progress bar and the controller's
// PointMask bridge, over the real scene files and variants of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/audio/music_player_script.h"
#include "game/flow/main_game_script.h"
#include "game/player/cockroach_script.h"
#include "platform/platform.h"
#include "tests/flow_test_support.h"
#include "tests/support/test_game.h"

namespace rr {
namespace {

using test::TestGame;
using test::TestGameOptions;
using Settings = std::vector<std::pair<std::string, std::variant<int32_t, std::string>>>;

// These tests start a TestGame on a stage-select or play scene with chosen saved settings and run
// one frame, so that the scene's start has applied those settings. They then read the result
// directly, or act through a click or a controller call first. Scene variants edit the scene data
// before the game is built, which shows how the controller copes when an object or a reference is
// absent. A switch replaces the controller along with its scene, so the lookup below has to be
// repeated after every switch. Frame counts matter: a stage button switches in the frame of the
// request, a stage operation only after its delay.
MainGameScript& controller(TestGame& g) {
  auto* c = g.find<MainGameScript>("MAIN_GAME");
  // An ASSERT macro cannot be used in a function that returns a value, so a missing controller
  // ends the test by an exception that names the active scene.
  if (!c) throw std::runtime_error("no controller in " + g.activeScene());
  return *c;
}

// The bracketed results match no sprite name, so a missing image or an empty sprite shows up as a
// readable mismatch and not as a null access.
std::string spriteOf(TestGame& g, const std::string& object) {
  auto* image = g.find<Image>(object);
  if (!image) return "<no image>";
  return image->sprite() ? image->sprite()->name : "<none>";
}

std::string stageButton(int n) { return "BUTTON_STAGE_" + std::to_string(n); }

// The stage-select buttons: an unlocked stage shows its own face and can be clicked, a locked one
// shows the locked face and cannot.
struct UnlockCase {
  const char* name;
  Settings settings;
  // Stage numbers from 1 to 6 that must be open; the test expects every number left out to be
  // locked.
  std::set<int> unlocked;
};

class StageButtonsTest : public ::testing::TestWithParam<UnlockCase> {};

TEST_P(StageButtonsTest, FacesAndClickability) {
  TestGame g("Stage", {.settings = GetParam().settings});
  g.frame();
  for (int n = 1; n <= 6; ++n) {
    bool open = GetParam().unlocked.count(n) > 0;
    EXPECT_EQ(spriteOf(g, stageButton(n)), open ? "stage_" + std::to_string(n) : "stage_locked")
        << n;
    // Face and clickability are checked separately, because a button could show the right face and
    // still accept or refuse clicks wrongly.
    EXPECT_EQ(g.find<Button>(stageButton(n))->interactable, open) << n;
  }
}

// Any value but 0 opens a stage, so 7 and -1 both count. An absent key means open for stage 1 and
// locked for the others, which is why AllOpen can leave out UNLOCK_STAGE_1 while
// StageOneLockedByZero has to store an explicit 0.
INSTANTIATE_TEST_SUITE_P(
    Stores, StageButtonsTest,
    ::testing::Values(
        UnlockCase{"FreshInstall", {}, {1}},
        UnlockCase{"AnyNonZeroUnlocks", {{"INITIAL", 1}, {"UNLOCK_STAGE_3", 7}}, {1, 3}},
        UnlockCase{"AbsentKeysUseTheirDefaults", {{"INITIAL", 1}}, {1}},
        UnlockCase{"StageOneLockedByZero", {{"INITIAL", 1}, {"UNLOCK_STAGE_1", 0}, {"UNLOCK_STAGE_6", 1}},
                   {6}},
        UnlockCase{"AllOpen",
                   {{"INITIAL", 1}, {"UNLOCK_STAGE_2", 1}, {"UNLOCK_STAGE_3", 1}, {"UNLOCK_STAGE_4", 1},
                    {"UNLOCK_STAGE_5", 1}, {"UNLOCK_STAGE_6", -1}},
                   {1, 2, 3, 4, 5, 6}}),
    [](const auto& info) { return std::string(info.param.name); });

// A scene that lacks any one of the six buttons leaves the other five exactly as the file has them.
class MissingStageButtonTest : public ::testing::TestWithParam<int> {};

TEST_P(MissingStageButtonTest, OtherFiveUntouched) {
  const int missing = GetParam();
  test::SceneVariants v;
  v.edit("Stage", [&](nlohmann::json& j) {
    ASSERT_TRUE(test::removeSceneObject(j["objects"], stageButton(missing)));
  });
  TestGame g("Stage", {.assets = v.dir()});  // fresh store: stages 2 to 6 would be locked
  g.frame();
  for (int n = 1; n <= 6; ++n) {
    if (n == missing) {
      EXPECT_EQ(g.object(stageButton(n)), nullptr);
      continue;
    }
    // On this fresh store a controller that still updated the remaining buttons would give stages
    // 2 to 6 the locked face, so their own faces prove that it skipped them all.
    EXPECT_EQ(spriteOf(g, stageButton(n)), "stage_" + std::to_string(n)) << n;
    EXPECT_TRUE(g.find<Button>(stageButton(n))->interactable) << n;
  }
}

// The end of Range is exclusive, so this runs for 1 to 6.
INSTANTIATE_TEST_SUITE_P(EachButton, MissingStageButtonTest, ::testing::Range(1, 7));

TEST(StageButtons, LockedButtonCannotBeClicked) {
  TestGame g("Stage");
  g.frame();
  g.click(stageButton(2));
  g.frame();
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{"Stage"});
  // The same kind of click on the open stage does switch, which shows that the first click failed
  // because of the lock and not because clicks have no effect here.
  g.click(stageButton(1));
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{"Stage1"});
}

// The stage handler picks Stage2..Stage6 by number and Stage1 for anything else.
struct PickCase {
  int index;
  const char* scene;
};

class StagePressedTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(StagePressedTest, SwitchesToTheChosenStage) {
  TestGame g("Stage", {.settings = {{"INITIAL", 1}}});
  g.frame();
  // The direct call bypasses the buttons. Stages 2 to 6 are locked in this store and the handler
  // still switches to them, so the lock lies in the button's interactable flag and not in the
  // handler.
  controller(g).OnButtonStagePressed(GetParam().index);
  g.frame();
  EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{GetParam().scene});
}

INSTANTIATE_TEST_SUITE_P(Indices, StagePressedTest,
                         ::testing::Values(PickCase{0, "Stage1"}, PickCase{1, "Stage1"},
                                           PickCase{2, "Stage2"}, PickCase{3, "Stage3"},
                                           PickCase{4, "Stage4"}, PickCase{5, "Stage5"},
                                           PickCase{6, "Stage6"}, PickCase{7, "Stage1"},
                                           PickCase{-3, "Stage1"}));

TEST(StageButtons, EachButtonPassesItsOwnNumber) {
  for (int n = 1; n <= 6; ++n) {
    // A new game for each number starts again from stage select, with stage n unlocked so that its
    // button accepts the click.
    TestGame g("Stage", {.settings = {{"INITIAL", 1}, {"UNLOCK_STAGE_" + std::to_string(n), 1}}});
    g.frame();
    g.click(stageButton(n));
    EXPECT_EQ(g.loadedScenes(), std::vector<std::string>{"Stage" + std::to_string(n)});
  }
}

// A stage operation freezes play, stops the music and commits the unlock at once; the switch
// follows after the delay, and the stage-select screen shows the stage open afterwards.
class StageOperationTest : public ::testing::TestWithParam<int> {};

TEST_P(StageOperationTest, UnlocksAtOnceAndSwitchesLater) {
  const int n = GetParam();
  TestGame g("Stage1", {.settings = {{"INITIAL", 1}, {"SOUND", 1}}});
  g.frame();
  // This reference is good only until the switch, which destroys the controller; after the 50
  // frames below the controller is looked up again.
  MainGameScript& c = controller(g);
  c.MUSIC_PLAYER->PlayMusicPlay();
  // The order must follow the stage numbers, since n picks entry n - 1: for n = 4 that is ops[3],
  // Stage4.
  void (MainGameScript::*ops[])() = {&MainGameScript::Stage1, &MainGameScript::Stage2,
                                     &MainGameScript::Stage3, &MainGameScript::Stage4,
                                     &MainGameScript::Stage5, &MainGameScript::Stage6};
  (c.*ops[n - 1])();
  const std::string key = "UNLOCK_STAGE_" + std::to_string(n);
  // No frame has run since the operation, so a value found here was committed by the call itself
  // and not by a later tick or the switch.
  auto saved = test::committedSettings(g.dataDir());
  ASSERT_TRUE(saved.count(key));
  EXPECT_EQ(std::get<int32_t>(saved.at(key)), 1);
  EXPECT_TRUE(c.STOP);
  EXPECT_FALSE(c.MUSIC_PLAYER->isPlayMusicPlay());
  EXPECT_FLOAT_EQ(c.timeDelay(), 50.0f);
  // The delay stands at 50 and the switch is requested on the 50th tick, so one frame fewer would
  // still find Stage1 as the old scene.
  g.frame(50);
  const std::string scene = "Stage" + std::to_string(n);
  ASSERT_EQ(g.loadedScenes(), std::vector<std::string>{scene});
  g.frame();
  EXPECT_FALSE(controller(g).STOP) << "a new scene starts unfrozen";
  controller(g).OnButtonRestartPressed();
  g.frame();
  controller(g).OnButtonPlayPressed();
  // The first frame ends with stage select loaded; the second runs its start, which sets the faces
  // and flags checked below.
  g.frame(2);
  ASSERT_EQ(g.loadedScenes(), std::vector<std::string>{"Stage"});
  EXPECT_TRUE(g.find<Button>(stageButton(n))->interactable);
  EXPECT_EQ(spriteOf(g, stageButton(n)), "stage_" + std::to_string(n));
}

INSTANTIATE_TEST_SUITE_P(Stages, StageOperationTest, ::testing::Range(1, 7));

// The progress bar shows the uncovered share as a float division.
struct ProgressCase {
  int32_t target;
  int32_t max;
  float value;
};

class StageProgressTest : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(StageProgressTest, SliderShowsTheShare) {
  TestGame g("Stage3", {.settings = {{"INITIAL", 1}}});
  g.frame();
  // The slider is read without another frame, so the call has to move it at once.
  controller(g).updateStageProgress(GetParam().target, GetParam().max);
  EXPECT_FLOAT_EQ(g.find<Slider>("STAGE_PROGRESS")->value(), GetParam().value);
}

// Integer division would give 0 for both 45 of 90 and 1 of 3, so these two cases catch a lost
// conversion to float.
INSTANTIATE_TEST_SUITE_P(Shares, StageProgressTest,
                         ::testing::Values(ProgressCase{45, 90, 0.5f}, ProgressCase{0, 235929, 0.0f},
                                           ProgressCase{235929, 235929, 1.0f},
                                           ProgressCase{1, 3, 1.0f / 3.0f}));

TEST(StageProgress, SceneWithoutBarIsLeftAlone) {
  TestGame g("Stage");
  g.frame();
  controller(g).updateStageProgress(45, 90);  // nothing to move
  EXPECT_EQ(g.world().findByName("STAGE_PROGRESS"), nullptr);
}

// The controller's PointMask takes a field position (a dying enemy's) through the cursor
// conversion to the player, which uncovers the 32 x 32 block up and to the right of it.
struct PointCase {
  const char* name;
  float x, y;
  // May be negative when the block hangs over the edge; only the part inside the mask can then
  // change.
  int x0, y0;  // the block's lower-left mask pixel
};

class ControllerPointMaskTest : public ::testing::TestWithParam<PointCase> {};

TEST_P(ControllerPointMaskTest, StampsTheBlockAtTheConvertedPoint) {
  const PointCase& c = GetParam();
  TestGame g("Stage3", {.settings = {{"INITIAL", 1}}});
  g.frame();
  auto* player = g.find<CockroachScript>("COCKROACH");
  ASSERT_NE(player, nullptr);
  // The expected corners rest on these two sizes: 512 mask pixels across 640 field units make 0.8
  // pixels per unit.
  ASSERT_EQ(player->BG_PIXELS_W, 512);
  ASSERT_EQ(player->BG_SPRITE_W, 640);
  // This has to be a copy, because the stamp changes the player's own array in place.
  const std::vector<Color> before = player->COLOR_BG_PIXELs;
  const int targetBefore = player->intTarget;
  controller(g).PointMask(c.x, c.y);
  int changed = 0;
  for (int y = 0; y < player->BG_PIXELS_H; ++y)
    for (int x = 0; x < player->BG_PIXELS_W; ++x) {
      // Pixels are stored row by row, starting with the bottom row.
      size_t i = static_cast<size_t>(y) * player->BG_PIXELS_W + x;
      if (sameColor(before[i], player->COLOR_BG_PIXELs[i])) continue;
      ++changed;
      EXPECT_TRUE(x >= std::max(c.x0, 0) && x < c.x0 + 32 && y >= std::max(c.y0, 0) && y < c.y0 + 32)
          << "pixel " << x << "," << y;
    }
  EXPECT_GT(changed, 0);
  // The player's count must grow by exactly the number of pixels whose colour changed, so a block
  // cut off by the edge adds less than 32 x 32.
  EXPECT_EQ(player->intTarget, targetBefore + changed);
  EXPECT_FLOAT_EQ(g.find<Slider>("STAGE_PROGRESS")->value(),
                  static_cast<float>(player->intTarget) / static_cast<float>(player->intMaxTarget));
}

// With the field's origin at mask pixel 256,256, x = 100 gives 256 + 80 = 336 and y = -50 gives
// 256 - 40 = 216. For x = -330 the corner is 256 - 264 = -8, which leaves columns 0 to 23 of the
// block inside the mask.
INSTANTIATE_TEST_SUITE_P(Points, ControllerPointMaskTest,
                         ::testing::Values(PointCase{"ScreenCentre", 0, 0, 256, 256},
                                           PointCase{"PastTheLeftEdge", -330, 0, -8, 256},
                                           PointCase{"RightAndDown", 100, -50, 336, 216}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ControllerPointMask, WithoutTouchAreaNothingIsStamped) {
  test::SceneVariants v;
  // The edit goes into the PlayStage base, from which Stage3 takes its controller, and removes
  // only the reference to the touch area.
  v.editBase("PlayStage", [](nlohmann::json& j) {
    test::sceneComponent(*test::findSceneObject(j["objects"], "MAIN_GAME"), "MainGameScript")
        .erase("TRANSFROM_TOUCH_AREA");
  });
  TestGame g("Stage3", {.assets = v.dir(), .settings = {{"INITIAL", 1}}});
  g.frame();
  auto* player = g.find<CockroachScript>("COCKROACH");
  ASSERT_NE(player, nullptr);
  const int targetBefore = player->intTarget;
  // With the touch area present this same point does uncover pixels, as the ScreenCentre case
  // shows, so an unchanged count comes from the missing reference.
  controller(g).PointMask(0, 0);
  EXPECT_EQ(player->intTarget, targetBefore);
}

}  // namespace
}  // namespace rr
