// The cockroach the player steers: entry walk, drag and stick movement, firing, labels,
// animation and blink, the reveal mask over the hidden picture, contacts and hit points, and the
// gamepad actions. The work is split over cockroach_script.cpp (start and frame tick),
// reveal_mask.cpp (mask, PointMask, stage clear, photo loader), cockroach_contacts.cpp and
// cockroach_gamepad.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/field/play_field.h"
#include "game/player/player_controls.h"
#include "platform/core/math.h"
#include "platform/draw/sprite.h"
#include "platform/draw/texture.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"
#include "platform/services/routine.h"

namespace rr {

class ComponentInfo;
class Template;
class Text;
class RectTransform;
class SpriteRenderer;
class SpriteMask;
class BoxCollider;

class CockroachScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- movement, firing, labels, animation (scene settings) ----
  float INITIAL_SPEED = 4;
  float SPEED_X = 5;
  float SPEED_Y = 5;
  int32_t SCREEN_W = 0;
  int32_t SCREEN_H = 0;
  float START_X = 0;
  float START_Y = 0;
  float TARGET_X = 0;
  float TARGET_Y = 0;
  float MIN_X = 0;
  float MIN_Y = 0;
  float MAX_X = 0;
  float MAX_Y = 0;
  Ref<Text> UI_SCORE;
  Ref<Text> UI_STATUS;
  Ref<ObstacleLoopScript> SCRIPT_OBSTACLE_LOOP;  // optional
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  Ref<RectTransform> TRANSFROM_CANVAS;
  Ref<RectTransform> TRANSFROM_TOUCH_AREA;
  bool SIDE_MOVE = true;
  std::vector<SpriteRef> ANIMATIONS_COCKROACH;
  Ref<SpriteRenderer> RENDERER_UI_DAMGE;
  Ref<SpriteRenderer> RENDERER_UI_COIN1UP;
  int32_t FRAME_DELAY = 10;
  bool SHOW_FRAME_RATE = false;
  const Template* PREFAB_BULLET_PLAYER = nullptr;
  float BULLET_TIME = 0;
  std::string NEXT_SCENE;
  std::string CURRENT_SCENE;
  Ref<Text> TEXT_COIN1UP;
  SpriteRef SPRITE_BUTTON_JOYSTICK_ON;
  SpriteRef SPRITE_BUTTON_JOYSTICK_OFF;

  // ---- run-time state ----
  float floatX = 0;
  float floatY = 0;
  float floatHP = 0;
  float floatMaxHP = 0;
  float floatTimeOfBullet = 0;
  bool boolIsInitail = false;
  int32_t intLevel = 0;
  int32_t intMode = 0;
  int32_t intTarget = 0;
  int32_t intMaxTarget = 0;
  int32_t intFrame = 0;
  int32_t intFrameDelay = 0;
  int32_t intDamageTime = 0;
  int32_t intCoin1UPTime = 0;
  SpriteRenderer* renderAnimation = nullptr;
  Vec3 vec3LastPosition;
  Vec3 vec3DeltaPosition;

  // ---- reveal mask and hidden picture ----
  Ref<SpriteMask> BG_MASK;
  ObjectRef BG_CONTENT;                // carries the hidden picture's display
  std::shared_ptr<Texture> TEXTURE_BG_POINT;        // the brush: its lower-left 32 x 32 block
  std::vector<Color> COLOR_BG_PIXELs;               // mask pixels, rows from the bottom
  std::vector<Color> COLOR_BG_POINTs;               // brush pixels, rows from the bottom
  std::shared_ptr<Texture> textureBGPixels;
  // The brush as the mask texture stores it, converted once, and the colours it was made from
  // (the brush is converted again only when those change).
  std::vector<Rgba8> brushBytes;
  std::vector<Color> brushBytesSource;
  int32_t BG_SPRITE_W = 640;
  int32_t BG_SPRITE_H = 640;
  int32_t BG_PIXELS_W = 512;
  int32_t BG_PIXELS_H = 512;

  // ---- gamepad ----
  std::unique_ptr<PlayerControls> playerControls;
  Vec2 LEFT_STICK;
  bool BUTTON_WEST = false;
  bool BUTTON_SOUTH = false;

  // ---- operations ----
  float getX() const { return floatX; }
  float getY() const { return floatY; }
  bool isMaxHP() const { return floatHP >= floatMaxHP; }
  // Stamps the brush at a point in the touch area's local coordinates, counts the newly
  // uncovered pixels, reports the progress and clears the stage at the target.
  void PointMask(Vec2 cursor);
  // The gamepad toggle button: switches the gamepad actions off and on.
  void OnButtonJoystickPressed();

  // ---- hooks ----
  void onCreated() override;
  void onEnabled() override;
  void onDisabled() override;
  void onStart() override;
  void onTick() override;
  void onTriggerContact(BoxCollider& other) override;

 private:
  // cockroach_script.cpp
  bool entryStep();  // false ends the tick (an obstacle is still on the field)
  void playStep();
  void moveBy(float dx, float dy);
  void revealAtPlayer();
  void fireBullet();
  void writeStatus();
  void writeScore();
  void animate();
  void showGrace();      // the damage overlay and the blink
  void showExtraLife();  // the overlay after an extra life has been spent
  // reveal_mask.cpp
  void setUpMask();
  void buildMask();  // refuses a mask size out of range, with a log line
  void stageClearDispatch();
  Routine LoadPhoto();
  // cockroach_contacts.cpp
  void damage();
  // cockroach_gamepad.cpp
  void setUpActions();
  void refreshJoystickFace();
};

}  // namespace rr
