/*
 * Flies a bullet in a straight line until it leaves the screen area or touches an obstacle or
 * enemy block. spawnBullet stores the sizes and the game script, then launches the bullet, which
 * makes it active; until then onTick leaves it where it is. Each tick moves both axes, and leaving
 * on either one ends the flight.
 */
#include "game/entities/bullet_script.h"

#include "platform/scene/registry.h"
#include "platform/physics/physics.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"

namespace rr {

void BulletScript::describe(ComponentInfo& info) {
  info.field("W", &BulletScript::W)
      .field("H", &BulletScript::H)
      .field("SPEED_X", &BulletScript::SPEED_X)
      .field("SPEED_Y", &BulletScript::SPEED_Y)
      .field("SCREEN_W", &BulletScript::SCREEN_W)
      .field("SCREEN_H", &BulletScript::SCREEN_H);
}

void BulletScript::spawnBullet(float floatX1, float floatY1, float floatW, float floatH,
                               float floatSpeedX, float floatSpeedY, int32_t intScreenW,
                               int32_t intScreenH, MainGameScript* scriptMainGame) {
  SCREEN_W = intScreenW;
  SCREEN_H = intScreenH;
  W = floatW;
  H = floatH;
  SCRIPT_MAIN_GAME = scriptMainGame;
  launch(floatX1, floatY1, floatSpeedX, floatSpeedY);
}

void BulletScript::onStart() { showAtPosition(); }

namespace {
// Moves along one axis and tells whether the leading side has crossed the edge it moves towards;
// the bound is the edge moved inwards by half the bullet's size.
bool moveAndLeave(float& position, float speed, float size, int32_t screen) {
  // An axis without speed has no leading side, so it cannot end the flight.
  if (speed == 0.0f) return false;
  position -= speed;
  float half = static_cast<float>(screen) * 0.5f;
  // With a screen of 640 and a size of 32 the bound is 16 - 320 = -304; a bullet exactly there
  // stays.
  if (speed > 0.0f) return position < size * 0.5f - half;
  return position > half - size * 0.5f;
}
}  // namespace

void BulletScript::onTick() {
  if (field::frozen(SCRIPT_MAIN_GAME.get()) || !boolIsActive) return;
  // Both results are taken before the test, since calls joined by || would skip the y move once x
  // has left.
  bool leftX = moveAndLeave(floatX, SPEED_X, W, SCREEN_W);
  bool leftY = moveAndLeave(floatY, SPEED_Y, H, SCREEN_H);
  if (leftX || leftY) context().world().destroy(&object());
  showAtPosition();
}

void BulletScript::onTriggerContact(BoxCollider& other) {
  if (field::frozen(SCRIPT_MAIN_GAME.get())) return;
  const SceneObject& hit = other.object();
  if (hit.compareTag("Obstacle") || hit.compareTag("Enemy_Block"))
    context().world().destroy(&object());
}

}  // namespace rr
