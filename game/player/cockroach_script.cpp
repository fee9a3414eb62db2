// The cockroach's start, its frame tick (entry walk, drag and stick movement, firing, labels,
// animation, blink and overlays) and its scene settings.
#include "game/player/cockroach_script.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "game/audio/music_player_script.h"
#include "game/audio/sound_player_script.h"
#include "game/entities/bullet_script.h"
#include "game/entities/field_motion.h"
#include "game/field/play_field.h"
#include "game/player/cursor_conversion.h"
#include "platform/scene/registry.h"
#include "platform/draw/displays.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"
#include "platform/services/services.h"
#include "platform/store/settings_store.h"

namespace rr {

namespace {

// The stick's vector is scaled by the frame time into field units.
constexpr float kStickUnitsPerSecond = 250.0f;

// Countdowns keep going below zero; only "above zero" matters, so stop before the integer wraps.
void countDown(int32_t& counter) {
  if (counter > INT32_MIN) --counter;
}

}  // namespace

// Puts the run-time state back to its beginning and holds the field still for the entry walk,
// which entryStep then carries out tick by tick.
void CockroachScript::onStart() {
  floatTimeOfBullet = 0;
  floatHP = 3;
  floatMaxHP = 3;
  floatX = START_X;
  floatY = START_Y;
  // While this is set, onTriggerContact ignores touches and onTick runs entryStep instead of
  // playStep.
  boolIsInitail = true;

  SettingsStore& store = context().store();
  intLevel = store.getInt("LEVEL", 0);
  intMode = store.getInt("MODE", 0);

  object().setLocalPosition({floatX, floatY, 0});

  writeStatus();
  // Stays on screen until the first tick that gets past entryStep's wait, when writeScore replaces
  // it.
  if (UI_SCORE) UI_SCORE->setText("PLEASE WAIT");

  // entryStep waits for the field to be empty of obstacles, so none may be added until it turns
  // spawning on again.
  if (ObstacleLoopScript* loop = SCRIPT_OBSTACLE_LOOP.get()) field::setSpawning(*loop, false);

  intFrame = 0;
  intFrameDelay = 0;
  intDamageTime = 0;
  intCoin1UPTime = 0;
  renderAnimation = object().getComponent<SpriteRenderer>();

  // Has to follow the reading of intMode, which decides whether the stored photo is loaded.
  setUpMask();
}

// Moves first, then shows the result: position, labels, animation and overlays all follow the
// step. A frozen tick returns before any counter changes, so the grace period and the animation
// wait as well.
void CockroachScript::onTick() {
  MainGameScript* game = SCRIPT_MAIN_GAME.get();
  if (field::frozen(game)) return;

  if (boolIsInitail) {
    // While obstacles remain, the tick ends here and the start position and the waiting text stay
    // as they are.
    if (!entryStep()) return;
  } else {
    playStep();
  }

  object().setLocalPosition({floatX, floatY, 0});

  // A clear in this tick's move has just written the stage's name and stopped the run; that text
  // stays until the scene changes, so the hit points do not cover it.
  if (!field::stopped(*game)) writeStatus();
  writeScore();

  animate();
  showGrace();

  field::setPlayerPosition(*game, {floatX, floatY});

  // Read from the store each tick, because damage() spends the extra lives there and keeps no copy
  // in this class.
  if (TEXT_COIN1UP)
    TEXT_COIN1UP->setText("x" + std::to_string(context().store().getInt("COIN1UP", 0)));

  showExtraLife();
  refreshJoystickFace();
}

bool CockroachScript::entryStep() {
  if (context().world().countWithTag("Obstacle") > 0) return false;

  // At the default settings each axis gets 5 * 4 = 20 units a tick.
  stepToward(floatX, TARGET_X, SPEED_X * INITIAL_SPEED);
  stepToward(floatY, TARGET_Y, SPEED_Y * INITIAL_SPEED);

  // An exact comparison of floats: the walk ends only if stepToward lands on the target value
  // itself, not merely near it.
  if (floatX == TARGET_X && floatY == TARGET_Y) {
    boolIsInitail = false;
    if (ObstacleLoopScript* loop = SCRIPT_OBSTACLE_LOOP.get()) field::setSpawning(*loop, true);
  }

  if (MusicPlayerScript* music = field::musicPlayer(*SCRIPT_MAIN_GAME.get()))
    if (!music->isPlayMusicPlay()) music->PlayMusicPlay();
  // Also true on the tick of arrival, so that last step is still drawn; playStep takes over on the
  // next tick.
  return true;
}

// Drag and stick are applied one after the other, each with its own speed cap, so using both in
// one tick can move the cockroach further than either alone. Firing comes last and adds one count
// however many fire inputs are held.
void CockroachScript::playStep() {
  const Input& input = context().input();
  bool fireInput = false;

  // The cockroach follows the finger's drag, not its position; the first touch only anchors it.
  if (input.pointerDown()) {
    Vec2 p = input.pointerPosition();
    vec3LastPosition = {p.x, p.y, 0};
    fireInput = true;
  } else if (input.pointerHeld()) {
    Vec2 p = input.pointerPosition();
    vec3DeltaPosition = {p.x - vec3LastPosition.x, p.y - vec3LastPosition.y, 0};
    moveBy(vec3DeltaPosition.x, vec3DeltaPosition.y);
    revealAtPlayer();
    // The anchor follows the finger even when moveBy cut the step short. A drag of 12 with SPEED_X
    // 5 moves 5, and the other 7 are dropped rather than made up later.
    vec3LastPosition = {p.x, p.y, 0};
    fireInput = true;
  }

  // At 60 frames a second a deflection of 1 gives about 4.2 units; at 30 it gives 8.3, which
  // moveBy cuts to the default cap of 5.
  Vec2 v = LEFT_STICK * (context().services().deltaTime() * kStickUnitsPerSecond);
  // Compares the squared length, so the limit is a length of 0.00001; a resting stick neither
  // moves the cockroach nor stamps the mask.
  if (v.x * v.x + v.y * v.y >= 1e-10f) {
    moveBy(v.x, v.y);
    revealAtPlayer();
  }

  if (BUTTON_WEST || BUTTON_SOUTH || fireInput) {
    floatTimeOfBullet += 1;
    // With BULLET_TIME 10 every tenth firing tick shoots; with the default 0 each one does.
    // Letting go does not reset the count, so it resumes where it stopped.
    if (floatTimeOfBullet >= BULLET_TIME) {
      floatTimeOfBullet = 0;
      fireBullet();
    }
  }
}

// Caps each axis on its own, then holds the position in bounds: from 318 with SPEED_X 5 and MAX_X
// 320, a dx of 9 becomes 5, and 323 is pulled back to 320.
void CockroachScript::moveBy(float dx, float dy) {
  float stepX = std::min(std::fabs(dx), SPEED_X);
  floatX += dx > 0 ? stepX : -stepX;
  if (floatX < MIN_X)
    floatX = MIN_X;
  else if (floatX > MAX_X)
    floatX = MAX_X;

  float stepY = std::min(std::fabs(dy), SPEED_Y);
  floatY += dy > 0 ? stepY : -stepY;
  if (floatY < MIN_Y)
    floatY = MIN_Y;
  else if (floatY > MAX_Y)
    floatY = MAX_Y;
}

// Uses the position after capping and clamping, and stamps only that end point, not the path to
// it. PointMask can clear the stage from here, in the middle of playStep, which is why onTick
// tests for a stopped run afterwards. If the conversion fails nothing is uncovered.
void CockroachScript::revealAtPlayer() {
  const Services& services = context().services();
  if (auto cursor = fieldToCursor(TRANSFROM_CANVAS.get(), TRANSFROM_TOUCH_AREA.get(), services.screenWidth(),
                                  services.screenHeight(), {floatX, floatY}))
    PointMask(*cursor);
}

void CockroachScript::fireBullet() {
  if (!PREFAB_BULLET_PLAYER) return;
  World& world = context().world();
  SceneObject& copy = world.instantiate(*PREFAB_BULLET_PLAYER);
  BulletScript* bullet = copy.getComponent<BulletScript>();
  if (!bullet) return;

  // The position shown since the last tick; this tick's move is not on screen yet.
  Vec3 shown = object().localPosition();
  // The bullet starts 64 units above the cockroach in side-moving stages and 64 to its right
  // otherwise; the -20 sits on the same axis as that offset.
  if (SIDE_MOVE)
    bullet->spawnBullet(shown.x, shown.y + 64, 32, 32, 0, -20, SCREEN_W, SCREEN_H,
                        SCRIPT_MAIN_GAME.get());
  else
    bullet->spawnBullet(shown.x + 64, shown.y, 32, 32, -20, 0, SCREEN_W, SCREEN_H,
                        SCRIPT_MAIN_GAME.get());

  // The spawn point came from the cockroach's local position, so the copy belongs under the same
  // parent. The scale is set afterwards, so that 1 is relative to that parent.
  copy.setParent(object().parent());
  copy.setLocalScale({1, 1, 1});

  BoxCollider* bulletBox = copy.getComponent<BoxCollider>();
  BoxCollider* ownBox = object().getComponent<BoxCollider>();
  // Set per shot, since each bullet brings its own collider; it keeps the bullet from touching the
  // cockroach that fired it.
  if (bulletBox && ownBox) context().physics().ignore(*bulletBox, *ownBox);

  if (SoundPlayerScript* sound = field::soundPlayer(*SCRIPT_MAIN_GAME.get()))
    sound->PlaySoundAttack();
}

// The casts drop fractions, so 2.5 hit points would read as 2.
void CockroachScript::writeStatus() {
  if (!UI_STATUS) return;
  UI_STATUS->setText("HP " + std::to_string(static_cast<int32_t>(floatHP)) + "/" +
                     std::to_string(static_cast<int32_t>(floatMaxHP)) + "\nLV " +
                     std::to_string(intLevel));
}

void CockroachScript::writeScore() {
  if (!UI_SCORE) return;
  const MainGameScript& game = *SCRIPT_MAIN_GAME.get();
  UI_SCORE->setText(CURRENT_SCENE + "\n SCORE : " + std::to_string(field::score(game)) +
                    " - HI : " + std::to_string(field::hiScore(game)));
  if (SHOW_FRAME_RATE) {
    float dt = context().services().deltaTime();
    // A frame time of zero (or a clock gone wrong) has no rate to show.
    float rate = dt > 0 ? 1.0f / dt : 0.0f;
    // The limit is the largest float below 2^31. Casting anything above it to int32_t is
    // undefined, so a tiny frame time shows INT32_MAX instead.
    int32_t shown = rate < 2147483520.0f ? static_cast<int32_t>(rate) : INT32_MAX;
    UI_SCORE->setText(UI_SCORE->text() + " " + std::to_string(shown));
  }
}

// Shows each picture for FRAME_DELAY ticks and wraps at the end of the list. With an empty list
// the index stays 0 and the bounds test below leaves the current sprite alone.
void CockroachScript::animate() {
  ++intFrameDelay;
  if (intFrameDelay >= FRAME_DELAY) {
    intFrameDelay = 0;
    ++intFrame;
    if (intFrame >= static_cast<int32_t>(ANIMATIONS_COCKROACH.size())) intFrame = 0;
  }
  if (renderAnimation && intFrame >= 0 &&
      intFrame < static_cast<int32_t>(ANIMATIONS_COCKROACH.size()))
    renderAnimation->setSprite(ANIMATIONS_COCKROACH[static_cast<size_t>(intFrame)]);
}

// Both displays are reset first, so the end of the grace period needs no step of its own. The
// count drops before it is tested: the 60 set by damage() gives 59 ticks of overlay, from 59 down
// to 1.
void CockroachScript::showGrace() {
  // Damage overlay on, and the cockroach blinks: hidden on even counts.
  if (renderAnimation) renderAnimation->setEnabled(true);
  if (RENDERER_UI_DAMGE) RENDERER_UI_DAMGE->setEnabled(false);
  countDown(intDamageTime);
  if (intDamageTime > 0) {
    if (RENDERER_UI_DAMGE) RENDERER_UI_DAMGE->setEnabled(true);
    if (intDamageTime % 2 == 0 && renderAnimation) renderAnimation->setEnabled(false);
  }
}

// Works like showGrace on its own counter. damage() sets both to the same value when a life is
// spent, so the two overlays end on the same tick.
void CockroachScript::showExtraLife() {
  if (RENDERER_UI_COIN1UP) RENDERER_UI_COIN1UP->setEnabled(false);
  countDown(intCoin1UPTime);
  if (intCoin1UPTime > 0 && RENDERER_UI_COIN1UP) RENDERER_UI_COIN1UP->setEnabled(true);
}

// Only settings and the button handler are registered; run-time state such as floatX and intTarget
// is left out.
void CockroachScript::describe(ComponentInfo& info) {
  info.field("INITIAL_SPEED", &CockroachScript::INITIAL_SPEED)
      .field("SPEED_X", &CockroachScript::SPEED_X)
      .field("SPEED_Y", &CockroachScript::SPEED_Y)
      .field("SCREEN_W", &CockroachScript::SCREEN_W)
      .field("SCREEN_H", &CockroachScript::SCREEN_H)
      .field("START_X", &CockroachScript::START_X)
      .field("START_Y", &CockroachScript::START_Y)
      .field("TARGET_X", &CockroachScript::TARGET_X)
      .field("TARGET_Y", &CockroachScript::TARGET_Y)
      .field("MIN_X", &CockroachScript::MIN_X)
      .field("MIN_Y", &CockroachScript::MIN_Y)
      .field("MAX_X", &CockroachScript::MAX_X)
      .field("MAX_Y", &CockroachScript::MAX_Y)
      .field("UI_SCORE", &CockroachScript::UI_SCORE)
      .field("UI_STATUS", &CockroachScript::UI_STATUS)
      .field("SCRIPT_OBSTACLE_LOOP", &CockroachScript::SCRIPT_OBSTACLE_LOOP)
      .field("SCRIPT_MAIN_GAME", &CockroachScript::SCRIPT_MAIN_GAME)
      .field("TRANSFROM_CANVAS", &CockroachScript::TRANSFROM_CANVAS)
      .field("TRANSFROM_TOUCH_AREA", &CockroachScript::TRANSFROM_TOUCH_AREA)
      .field("SIDE_MOVE", &CockroachScript::SIDE_MOVE)
      .field("ANIMATIONS_COCKROACH", &CockroachScript::ANIMATIONS_COCKROACH)
      .field("RENDERER_UI_DAMGE", &CockroachScript::RENDERER_UI_DAMGE)
      .field("RENDERER_UI_COIN1UP", &CockroachScript::RENDERER_UI_COIN1UP)
      .field("FRAME_DELAY", &CockroachScript::FRAME_DELAY)
      .field("SHOW_FRAME_RATE", &CockroachScript::SHOW_FRAME_RATE)
      .field("PREFAB_BULLET_PLAYER", &CockroachScript::PREFAB_BULLET_PLAYER)
      .field("BULLET_TIME", &CockroachScript::BULLET_TIME)
      .field("NEXT_SCENE", &CockroachScript::NEXT_SCENE)
      .field("CURRENT_SCENE", &CockroachScript::CURRENT_SCENE)
      .field("TEXT_COIN1UP", &CockroachScript::TEXT_COIN1UP)
      .field("SPRITE_BUTTON_JOYSTICK_ON", &CockroachScript::SPRITE_BUTTON_JOYSTICK_ON)
      .field("SPRITE_BUTTON_JOYSTICK_OFF", &CockroachScript::SPRITE_BUTTON_JOYSTICK_OFF)
      .field("BG_MASK", &CockroachScript::BG_MASK)
      .field("BG_CONTENT", &CockroachScript::BG_CONTENT)
      .field("TEXTURE_BG_POINT", &CockroachScript::TEXTURE_BG_POINT)
      .field("BG_SPRITE_W", &CockroachScript::BG_SPRITE_W)
      .field("BG_SPRITE_H", &CockroachScript::BG_SPRITE_H)
      .field("BG_PIXELS_W", &CockroachScript::BG_PIXELS_W)
      .field("BG_PIXELS_H", &CockroachScript::BG_PIXELS_H)
      .handler("OnButtonJoystickPressed", &CockroachScript::OnButtonJoystickPressed);
}

}  // namespace rr
