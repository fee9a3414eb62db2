/*
 * Carries a flyer from its spawn to its removal. A subclass calls flyStep each tick and calls
 * flyShow only when that returns true. die merely sets up the shrink-out; the following flyStep
 * calls play it until the object is destroyed.
 */
#include "game/entities/flyer.h"

#include "game/entities/field_motion.h"
#include "platform/draw/displays.h"

namespace rr {

void Flyer::spawnFlyer(float x1, float x2, float y1, float y2, float speedX, float speedY,
                       MainGameScript* game) {
  SCRIPT_MAIN_GAME = game;
  boolIsDead = false;
  setCourse(x1, x2, y1, y2, speedX, speedY);
}

void Flyer::onStart() {
  intFrame = 0;
  intFrameDelay = 0;
  renderAnimation = object().getComponent<SpriteRenderer>();
  showAtPosition();
}

void Flyer::die() { ShrinkOut::begin(object(), boolIsDead, floatScale, floatResize); }

bool Flyer::flyStep() {
  // Tested before death, so a freeze also pauses a shrink-out under way.
  if (field::frozen(SCRIPT_MAIN_GAME.get())) return false;
  if (boolIsDead) {
    ShrinkOut::step(object(), floatX, floatY, floatScale, floatResize);
    return false;
  }
  if (!boolIsActive) return false;
  stepToward(floatX, floatTargetX, SPEED_X);
  stepToward(floatY, floatTargetY, SPEED_Y);
  return true;
}

void Flyer::flyShow(const std::vector<SpriteRef>& sprites, bool facesWay) {
  showAtPosition();
  if (facesWay) object().setLocalScale(facingScale(floatX, floatTargetX));
  advanceSpriteCycle(intFrame, intFrameDelay, FRAME_DELAY, sprites, renderAnimation);
  // Comes last, once the flyer has been placed on its target.
  removeOnArrival();
}

}  // namespace rr
