// The game-flow controller that every scene carries: saved state and score, scene switches, pause,
// the sound switch, the back key, game over, stage unlocking, the stage progress bar and the hooks
// into advertising. Its public flags STOP and PAUSE freeze the play field.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/field/play_field.h"
#include "platform/core/math.h"
#include "platform/draw/sprite.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/scene/world.h"

namespace rr {

class ComponentInfo;
class Text;
class RectTransform;
class MusicPlayerScript;
class SoundPlayerScript;
class AdmobScript;

class MainGameScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // The largest score a run can reach.
  static constexpr int32_t kMaxScore = 99999999;
  // Frame ticks between the end of a run and the switch to the next scene.
  static constexpr float kTransitionTicks = 50.0f;

  void onCreated() override;
  void onStart() override;
  void onTick() override;
  void onDestroyed() override;

  // ---- saved state and score ----
  void addScore(int32_t intAddScore);
  int32_t getScore() const { return intScore; }
  int32_t getHiScore() const { return intHiScore; }

  // ---- end of a run ----
  void GameOver();
  // Stage n cleared: unlocks stage n for good and switches to its play scene after the delay.
  void Stage1();
  void Stage2();
  void Stage3();
  void Stage4();
  void Stage5();
  void Stage6();

  // ---- stages and the reveal ----
  void updateUnlockStage();
  void updateStageProgress(int32_t intTarget, int32_t intMaxTarget);
  // Uncovers the picture at a field position (a dying enemy's), through the player.
  void PointMask(float x, float y);

  // ---- buttons ----
  void OnButtonPlayPressed();
  void OnButtonRestartPressed();
  // Game over's quick way back: a fresh run of the stage just lost (LAST_STAGE).
  void OnButtonRetryPressed();
  void OnButtonClosePressed();
  void OnButtonSharePressed();
  // The gallery of the pictures uncovered so far (the "Ending" scene), from the title.
  void OnButtonGalleryPressed();
  void OnButtonSoundPressed();
  void OnButtonPausePressed();
  void OnButtonRewardPressed();
  void OnButtonStagePressed(int32_t intIndex);

  // Scene-loaded handler of every scene switch: unloads the first loaded scene that is not the one
  // just loaded.
  static void RemoveScene(Scene& scene, LoadMode mode);

  // Read-only views for tools and tests.
  float timeDelay() const { return floatTimeDelay; }
  bool interstitialDecided() const { return boolIsInterstitalShowed; }
  // A cleared stage waits for its switch to the next one (the game over does not count).
  bool stageClearPending() const {
    return boolIsStage1 || boolIsStage2 || boolIsStage3 || boolIsStage4 || boolIsStage5 ||
           boolIsStage6;
  }

 private:
  void firstRunReset();
  void applySavedState();
  void clearRunScore();
  void noteLastStage();
  void showRetryButton();
  void sceneSwitch(const std::string& target);
  void requestStage(bool& flag, const char* unlockKey);
  void setSound(bool on);
  void showSoundFace(bool on);
  bool interstitialPending() const;
  void turnSoundOffForInterstitial();
  void restoreSoundAfterInterstitial(AdmobScript* admob);
  void pauseWhenHidden(const std::string& activeName);
  void clearSelection();

  // ---- fields, in declared order ----
  bool RESET_DATA = false;
  bool CLEAR_DATA = false;
  Ref<Text> UI_INFO;
  Ref<Text> UI_SHARE_HI_SCORE;
  SpriteRef SPRITE_BUTTON_SOUND_ON;
  SpriteRef SPRITE_BUTTON_SOUND_OFF;
  SpriteRef SPRITE_BUTTON_PLAY_GAME;
  SpriteRef SPRITE_BUTTON_PAUSE_GAME;
  std::array<SpriteRef, 7> SPRITE_BUTTON_STAGES{};
  Ref<RectTransform> TRANSFROM_CANVAS;
  Ref<RectTransform> TRANSFROM_TOUCH_AREA;
  Ref<CockroachScript> SCRIPT_COCKROACH;
  bool boolIsOver = false;
  bool boolIsStage1 = false;
  bool boolIsStage2 = false;
  bool boolIsStage3 = false;
  bool boolIsStage4 = false;
  bool boolIsStage5 = false;
  bool boolIsStage6 = false;
  float floatTimeDelay = 0.0f;
  int32_t intScore = 0;
  int32_t intHiScore = 0;

 public:
  bool STOP = false;
  bool PAUSE = false;
  int32_t SCREEN_W = 0;
  int32_t SCREEN_H = 0;
  Ref<MusicPlayerScript> MUSIC_PLAYER;
  Ref<SoundPlayerScript> SOUND_PLAYER;
  float PLAYER_X = 0.0f;
  float PLAYER_Y = 0.0f;

 private:
  Ref<AdmobScript> SCRIPT_ADMOB;
  bool boolIsInterstitalShowed = false;
  ObjectRef BUTTON_REWARD;
};

}  // namespace rr
