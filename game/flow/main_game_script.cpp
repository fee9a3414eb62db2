#include "game/flow/main_game_script.h"

#include <string>

#include "game/ads/admob_script.h"
#include "game/audio/music_player_script.h"
#include "game/audio/sound_player_script.h"
#include "game/player/cockroach_script.h"
#include "game/player/cursor_conversion.h"
#include "platform/scene/registry.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {

// Saved keys.
constexpr const char* kInitial = "INITIAL";
constexpr const char* kScore = "SCORE";
constexpr const char* kHiScore = "HI_SCORE";
constexpr const char* kLevel = "LEVEL";
constexpr const char* kMode = "MODE";
constexpr const char* kSound = "SOUND";
// Keys of ours beside the saved state's: the sound switch while an interstitial holds it off, the
// play scene last started (1 to 6), and whether the first-play hint has been dismissed.
constexpr const char* kSoundBeforeAd = "SOUND_BEFORE_AD";
constexpr const char* kLastStageKey = "LAST_STAGE";
constexpr const char* kHintDragDone = "HINT_DRAG_DONE";
constexpr const char* kUnlockKeys[6] = {"UNLOCK_STAGE_1", "UNLOCK_STAGE_2", "UNLOCK_STAGE_3",
                                        "UNLOCK_STAGE_4", "UNLOCK_STAGE_5", "UNLOCK_STAGE_6"};
constexpr const char* kStageButtons[6] = {"BUTTON_STAGE_1", "BUTTON_STAGE_2", "BUTTON_STAGE_3",
                                          "BUTTON_STAGE_4", "BUTTON_STAGE_5", "BUTTON_STAGE_6"};
constexpr const char* kStageScenes[6] = {"Stage1", "Stage2", "Stage3",
                                         "Stage4", "Stage5", "Stage6"};

bool isStageScene(const std::string& name) {
  for (const char* stage : kStageScenes)
    if (name == stage) return true;
  return false;
}

constexpr const char* kLastStage = "Stage6";
constexpr const char* kEnding = "Ending";
constexpr const char* kLastStageCleared = "CLEAR_STAGE_6";

constexpr const char* kStoragePermission = "android.permission.WRITE_EXTERNAL_STORAGE";

}  // namespace

void MainGameScript::describe(ComponentInfo& info) {
  info.field("RESET_DATA", &MainGameScript::RESET_DATA)
      .field("CLEAR_DATA", &MainGameScript::CLEAR_DATA)
      .field("UI_INFO", &MainGameScript::UI_INFO)
      .field("UI_SHARE_HI_SCORE", &MainGameScript::UI_SHARE_HI_SCORE)
      .field("SPRITE_BUTTON_SOUND_ON", &MainGameScript::SPRITE_BUTTON_SOUND_ON)
      .field("SPRITE_BUTTON_SOUND_OFF", &MainGameScript::SPRITE_BUTTON_SOUND_OFF)
      .field("SPRITE_BUTTON_PLAY_GAME", &MainGameScript::SPRITE_BUTTON_PLAY_GAME)
      .field("SPRITE_BUTTON_PAUSE_GAME", &MainGameScript::SPRITE_BUTTON_PAUSE_GAME)
      .field("SPRITE_BUTTON_STAGES", &MainGameScript::SPRITE_BUTTON_STAGES)
      .field("TRANSFROM_CANVAS", &MainGameScript::TRANSFROM_CANVAS)
      .field("TRANSFROM_TOUCH_AREA", &MainGameScript::TRANSFROM_TOUCH_AREA)
      .field("SCRIPT_COCKROACH", &MainGameScript::SCRIPT_COCKROACH)
      .field("SCREEN_W", &MainGameScript::SCREEN_W)
      .field("SCREEN_H", &MainGameScript::SCREEN_H)
      .field("MUSIC_PLAYER", &MainGameScript::MUSIC_PLAYER)
      .field("SOUND_PLAYER", &MainGameScript::SOUND_PLAYER)
      .field("BUTTON_REWARD", &MainGameScript::BUTTON_REWARD)
      .handler("OnButtonPlayPressed", &MainGameScript::OnButtonPlayPressed)
      .handler("OnButtonRestartPressed", &MainGameScript::OnButtonRestartPressed)
      .handler("OnButtonRetryPressed", &MainGameScript::OnButtonRetryPressed)
      .handler("OnButtonClosePressed", &MainGameScript::OnButtonClosePressed)
      .handler("OnButtonSharePressed", &MainGameScript::OnButtonSharePressed)
      .handler("OnButtonGalleryPressed", &MainGameScript::OnButtonGalleryPressed)
      .handler("OnButtonSoundPressed", &MainGameScript::OnButtonSoundPressed)
      .handler("OnButtonPausePressed", &MainGameScript::OnButtonPausePressed)
      .handler("OnButtonRewardPressed", &MainGameScript::OnButtonRewardPressed)
      .handler("OnButtonStagePressed", &MainGameScript::OnButtonStagePressed);
}

// ---- lifecycle ----

void MainGameScript::onCreated() {
  // One frame tick lasts 1/40 s wherever the machine keeps up; timings count ticks.
  context().services().setTargetFrameRate(40);
  context().services().setVSyncCount(0);
}

void MainGameScript::onStart() {
  applySavedState();
  noteLastStage();
  updateUnlockStage();
  showRetryButton();

  Services& services = context().services();
  if (UI_INFO)
    UI_INFO->setText(UI_INFO->text() + std::to_string(services.screenWidth()) + " " +
                     std::to_string(services.screenHeight()) + "\n");
  if (UI_SHARE_HI_SCORE)
    UI_SHARE_HI_SCORE->setText("HI-SCORE\n" + std::to_string(context().store().getInt(kHiScore, 0)));

  floatTimeDelay = 0;
  STOP = false;
  PAUSE = false;
  boolIsOver = false;
  boolIsStage1 = boolIsStage2 = boolIsStage3 = false;
  boolIsStage4 = boolIsStage5 = boolIsStage6 = false;

  showSoundFace(context().store().getInt(kSound, 0) == 1);

  // The answer is not awaited; a refusal only means the request is made again next scene.
  Permissions& permissions = services.permissions();
  if (!permissions.has(kStoragePermission)) permissions.request(kStoragePermission);

  // The ad controller is the one kept object that survives scene switches; a run without ads has
  // none, and then no ads are requested, the banner is left alone, Play and Restart are never held
  // back and the reward button is not touched.
  SCRIPT_ADMOB = context().world().findObjectOfType<AdmobScript>();
  if (AdmobScript* admob = SCRIPT_ADMOB.get()) {
    admob->RequestBanner();
    admob->RequestInterstitial();
    admob->RequestRewardedAd();
  }
}

void MainGameScript::onTick() {
  World& world = context().world();
  Scene* active = world.activeScene();
  const std::string activeName = active ? active->name() : std::string();

  pauseWhenHidden(activeName);
  AdmobScript* admob = SCRIPT_ADMOB.get();
  restoreSoundAfterInterstitial(admob);

  if (activeName == "Intro" && admob)
    if (SceneObject* reward = BUTTON_REWARD.get()) reward->setActive(admob->HasReward());

  // The interstitial decision. Scenes other than the title and game over never show one; in those
  // two it stays open until an interstitial has loaded.
  if (!boolIsInterstitalShowed) {
    if (activeName != "Intro" && activeName != "Over") {
      boolIsInterstitalShowed = true;
    } else if (admob && admob->IsInterstitialLoaded()) {
      boolIsInterstitalShowed = true;
      admob->ShowInterstitial();
      if (context().store().getInt(kSound, 0) == 1) turnSoundOffForInterstitial();
      return;
    }
  }

  if (admob) {
    bool play = false;
    for (const char* stage : kStageScenes) play = play || activeName == stage;
    admob->HideBanner(play);
  }

  if (context().input().backKeyDown()) {
    if (activeName == "Intro")
      context().services().quit();
    else
      sceneSwitch("Intro");
    return;
  }

  if (!boolIsOver && !boolIsStage1 && !boolIsStage2 && !boolIsStage3 && !boolIsStage4 &&
      !boolIsStage5 && !boolIsStage6)
    return;
  floatTimeDelay -= 1.0f;
  if (floatTimeDelay > 0) return;
  floatTimeDelay = 0;
  if (boolIsOver) sceneSwitch("Over");
  const bool requested[6] = {boolIsStage1, boolIsStage2, boolIsStage3,
                             boolIsStage4, boolIsStage5, boolIsStage6};
  // After the last stage, the ending comes before the next lap.
  for (int i = 0; i < 6; ++i)
    if (requested[i]) sceneSwitch(i == 0 && activeName == kLastStage ? kEnding : kStageScenes[i]);
}

void MainGameScript::onDestroyed() { context().log().write("Destroy"); }

// ---- saved state and score ----

void MainGameScript::firstRunReset() {
  SettingsStore& store = context().store();
  store.setInt(kInitial, 1);
  store.setInt(kScore, 0);
  store.setInt(kMode, 0);
  store.setInt(kLevel, 0);
  store.setInt(kHiScore, 0);
  store.setInt(kSound, 1);
  store.setInt(kUnlockKeys[0], 1);
  for (int i = 1; i < 6; ++i) store.setInt(kUnlockKeys[i], 0);
  store.setInt(kLastStageCleared, 0);
  store.setInt(kHintDragDone, 0);
  store.save();
}

void MainGameScript::applySavedState() {
  SettingsStore& store = context().store();
  if (!store.hasKey(kInitial)) firstRunReset();
  if (RESET_DATA) firstRunReset();
  if (CLEAR_DATA) clearRunScore();
  intScore = store.getInt(kScore, 0);
  intHiScore = store.getInt(kHiScore, 0);
}

// A new run: its score and level start again; the high score stays.
void MainGameScript::clearRunScore() {
  SettingsStore& store = context().store();
  store.setInt(kScore, 0);
  store.setInt(kLevel, 0);
  if (!store.hasKey(kHiScore)) store.setInt(kHiScore, 0);
  store.save();
}

// A play scene notes itself, so that game over can offer it again.
void MainGameScript::noteLastStage() {
  const Scene* own = object().scene();
  if (!own) return;
  for (int i = 0; i < 6; ++i)
    if (own->name() == kStageScenes[i]) {
      context().store().setInt(kLastStageKey, i + 1);
      context().store().save();
    }
}

// RETRY stays off the screen while there is no stage to retry (a first launch on game over).
void MainGameScript::showRetryButton() {
  SceneObject* retry = context().world().findByName("BUTTON_RETRY");
  if (!retry) return;
  const int32_t stage = context().store().getInt(kLastStageKey, 0);
  retry->setActive(stage >= 1 && stage <= 6);
}

void MainGameScript::addScore(int32_t intAddScore) {
  // Widened so that a large amount cannot overflow before the cap applies.
  const int64_t sum = int64_t{intScore} + intAddScore;
  intScore = sum < kMaxScore ? static_cast<int32_t>(sum) : kMaxScore;
  if (intScore >= intHiScore) intHiScore = intScore;
  SettingsStore& store = context().store();
  store.setInt(kScore, intScore);
  store.setInt(kHiScore, intHiScore);
  store.save();
}

// ---- end of a run ----

void MainGameScript::GameOver() {
  STOP = true;
  boolIsOver = true;
  floatTimeDelay = kTransitionTicks;
  if (MUSIC_PLAYER) MUSIC_PLAYER->StopMusic();
}

void MainGameScript::requestStage(bool& flag, const char* unlockKey) {
  STOP = true;
  flag = true;
  floatTimeDelay = kTransitionTicks;
  if (MUSIC_PLAYER) MUSIC_PLAYER->StopMusic();
  context().store().setInt(unlockKey, 1);
  context().store().save();
}

void MainGameScript::Stage1() {
  // Stage 1 follows the last stage: clearing that one is kept, for the gallery's last picture.
  Scene* active = context().world().activeScene();
  if (active && active->name() == kLastStage) context().store().setInt(kLastStageCleared, 1);
  requestStage(boolIsStage1, kUnlockKeys[0]);
}
void MainGameScript::Stage2() { requestStage(boolIsStage2, kUnlockKeys[1]); }
void MainGameScript::Stage3() { requestStage(boolIsStage3, kUnlockKeys[2]); }
void MainGameScript::Stage4() { requestStage(boolIsStage4, kUnlockKeys[3]); }
void MainGameScript::Stage5() { requestStage(boolIsStage5, kUnlockKeys[4]); }
void MainGameScript::Stage6() { requestStage(boolIsStage6, kUnlockKeys[5]); }

// ---- stages and the reveal ----

void MainGameScript::updateUnlockStage() {
  World& world = context().world();
  SceneObject* buttons[6];
  for (int i = 0; i < 6; ++i) {
    buttons[i] = world.findByName(kStageButtons[i]);
    if (!buttons[i]) return;  // not the stage-select scene
  }
  auto dress = [](SceneObject* o, const SpriteRef& face, bool clickable) {
    if (auto* image = o->getComponent<Image>()) image->setSprite(face);
    if (auto* button = o->getComponent<Button>()) button->interactable = clickable;
  };
  for (int i = 0; i < 6; ++i) dress(buttons[i], SPRITE_BUTTON_STAGES[i + 1], true);
  SettingsStore& store = context().store();
  for (int i = 0; i < 6; ++i)
    if (store.getInt(kUnlockKeys[i], i == 0 ? 1 : 0) == 0)
      dress(buttons[i], SPRITE_BUTTON_STAGES[0], false);
}

void MainGameScript::OnButtonStagePressed(int32_t intIndex) {
  // Stage 1 also for any number outside 2..6.
  const int stage = (intIndex >= 2 && intIndex <= 6) ? intIndex : 1;
  sceneSwitch(kStageScenes[stage - 1]);
}

void MainGameScript::updateStageProgress(int32_t intTarget, int32_t intMaxTarget) {
  SceneObject* bar = context().world().findByName("STAGE_PROGRESS");
  if (!bar) return;
  if (auto* slider = bar->getComponent<Slider>())
    slider->setValue(static_cast<float>(intTarget) / static_cast<float>(intMaxTarget));
}

void MainGameScript::PointMask(float x, float y) {
  Services& services = context().services();
  auto cursor = fieldToCursor(TRANSFROM_CANVAS.get(), TRANSFROM_TOUCH_AREA.get(), services.screenWidth(),
                              services.screenHeight(), Vec2{x, y});
  if (!cursor) return;
  if (SCRIPT_COCKROACH) SCRIPT_COCKROACH->PointMask(*cursor);
}

// ---- buttons ----

// Play and Restart wait while an undecided interstitial has loaded (it shows on the next tick).
// Without an ad controller nothing ever loads and they act at once.
bool MainGameScript::interstitialPending() const {
  AdmobScript* admob = SCRIPT_ADMOB.get();
  return !boolIsInterstitalShowed && admob && admob->IsInterstitialLoaded();
}

void MainGameScript::OnButtonPlayPressed() {
  if (!interstitialPending()) sceneSwitch("Stage");
}

void MainGameScript::OnButtonRestartPressed() {
  if (!interstitialPending()) sceneSwitch("Intro");
}

// As the title does for a new run, the score starts again; the stage is the one just lost.
void MainGameScript::OnButtonRetryPressed() {
  if (interstitialPending()) return;
  const int32_t stage = context().store().getInt(kLastStageKey, 0);
  if (stage < 1 || stage > 6) return;
  clearRunScore();
  intScore = 0;
  sceneSwitch(kStageScenes[stage - 1]);
}

void MainGameScript::OnButtonClosePressed() { context().services().quit(); }

void MainGameScript::OnButtonSharePressed() { sceneSwitch("Share"); }
void MainGameScript::OnButtonGalleryPressed() { sceneSwitch(kEnding); }

void MainGameScript::OnButtonSoundPressed() {
  setSound(context().store().getInt(kSound, 0) != 1);
  clearSelection();
}

void MainGameScript::OnButtonPausePressed() {
  PAUSE = !PAUSE;
  if (SceneObject* o = context().world().findByName("BUTTON_PAUSE"))
    if (auto* image = o->getComponent<Image>())
      image->setSprite(PAUSE ? SPRITE_BUTTON_PLAY_GAME : SPRITE_BUTTON_PAUSE_GAME);
  clearSelection();
}

// A player who leaves a stage (another app, a hidden tab, a minimised window) comes back to it
// paused, as if the pause button had been pressed, rather than to a game already under way.
void MainGameScript::pauseWhenHidden(const std::string& activeName) {
  if (context().input().wentHidden() && isStageScene(activeName) && !PAUSE && !STOP)
    OnButtonPausePressed();
}

void MainGameScript::OnButtonRewardPressed() {
  if (AdmobScript* admob = SCRIPT_ADMOB.get()) admob->GetReward();
}

// ---- helpers ----

// Showing the interstitial turns the sound switch off and saves it. Left at that, the player's own
// choice would be lost for good, and every launch with ads would silence the game; so the switch
// as it was is kept in the same save, under a key of ours, until it is given back.
void MainGameScript::turnSoundOffForInterstitial() {
  context().store().setInt(kSoundBeforeAd, context().store().getInt(kSound, 0));
  setSound(false);
}

// Once the interstitial has closed (or its controller is gone), the switch gets its old value
// back, saved, and the scene's music plays again. A launch after a quit (or a kill) with the card
// up finds the key with no card showing and gives the switch back the same way.
void MainGameScript::restoreSoundAfterInterstitial(AdmobScript* admob) {
  SettingsStore& store = context().store();
  if (!store.hasKey(kSoundBeforeAd)) return;
  if (admob && admob->IsInterstitialShowing()) return;
  const bool on = store.getInt(kSoundBeforeAd, 0) == 1;
  store.deleteKey(kSoundBeforeAd);
  setSound(on);
}

// Writes and saves the sound switch, and the music and the sound button follow it.
void MainGameScript::setSound(bool on) {
  SettingsStore& store = context().store();
  store.setInt(kSound, on ? 1 : 0);
  store.save();
  if (MUSIC_PLAYER) {
    if (on)
      MUSIC_PLAYER->PlayCurrentMusic();
    else
      MUSIC_PLAYER->StopMusic();
  }
  showSoundFace(on);
}

void MainGameScript::showSoundFace(bool on) {
  if (SceneObject* o = context().world().findByName("BUTTON_SOUND"))
    if (auto* image = o->getComponent<Image>())
      image->setSprite(on ? SPRITE_BUTTON_SOUND_ON : SPRITE_BUTTON_SOUND_OFF);
}

void MainGameScript::clearSelection() {
  if (auto* events = context().world().findObjectOfType<EventSystem>()) events->setSelected(nullptr);
}

// ---- scene switches ----

void MainGameScript::sceneSwitch(const std::string& target) {
  World& world = context().world();
  world.loadSceneAdditive(target);
  world.addSceneLoadedHandler(&MainGameScript::RemoveScene);
}

void MainGameScript::RemoveScene(Scene& scene, LoadMode /*mode*/) {
  World& world = scene.world();
  // The scene that has just loaded is told apart by identity, not by name: a stage that leads to
  // itself loads a second scene of the same name, and the old one must still go.
  for (Scene* loaded : world.loadedScenes())
    if (loaded != &scene) {
      world.unloadSceneAsync(*loaded);
      return;
    }
}

}  // namespace rr
