/*
 * Advances motion and animation by one tick at a time. The counters and positions belong to the
 * callers and are changed through references, so nothing is remembered here between calls.
 */
#include "game/entities/field_motion.h"

#include <algorithm>

#include "platform/draw/displays.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"
#include "platform/physics/physics.h"

namespace rr {

StepDirection stepToward(float& value, float target, float step) {
  // From 8 towards 10 by 5 gives min(13, 10) = 10. The step must not be negative: it would lead
  // away from the target and the clamp would not stop it.
  if (value < target) {
    value = std::min(value + step, target);
    return StepDirection::Up;
  }
  if (value > target) {
    value = std::max(value - step, target);
    return StepDirection::Down;
  }
  return StepDirection::None;
}

void Sway::step() {
  if (amplitude == 0.0f) return;
  // The tick that brings the rest to 0 already moves, so a rest of 20 means 19 ticks standing
  // still.
  restDelay -= 1.0f;
  if (restDelay > 0.0f) return;
  restDelay = 0.0f;
  if (!opposite) {
    offset += speed;
    if (offset >= amplitude) {
      offset = amplitude;
      opposite = true;
      restDelay = kRestFrames;
    }
  } else {
    offset -= speed;
    if (offset <= 0.0f) {
      offset = 0.0f;
      opposite = false;
      restDelay = kRestFrames;
    }
  }
}

Vec3 swayedPosition(float x, float y, float offset, bool moveHorizontal) {
  return moveHorizontal ? Vec3{x, y + offset, -1.0f} : Vec3{x + offset, y, -1.0f};
}

void advanceSpriteCycle(int32_t& frame, int32_t& frameDelay, int32_t framesPerSprite,
                        const std::vector<SpriteRef>& sprites, SpriteRenderer* display) {
  frameDelay += 1;
  if (frameDelay >= framesPerSprite) {
    frame += 1;
    frameDelay = 0;
    if (frame >= static_cast<int32_t>(sprites.size())) frame = 0;
  }
  // With an empty list the frame wraps to 0, which is still out of range, so the size is checked
  // again here.
  if (display && frame >= 0 && frame < static_cast<int32_t>(sprites.size()))
    display->setSprite(sprites[static_cast<size_t>(frame)]);
}

void ShrinkOut::begin(SceneObject& object, bool& dead, float& scaleAtDeath, float& resize) {
  dead = true;
  scaleAtDeath = object.localScale().x;
  resize = 1.0f;
  if (auto* collider = object.getComponent<BoxCollider>()) collider->setEnabled(false);
}

void ShrinkOut::step(SceneObject& object, float x, float y, float scaleAtDeath, float& resize) {
  resize -= kStep;
  // After 19 ticks resize is about 0.05; the 20th would bring it to about 0, so it is held at 0.01
  // while the object is removed.
  if (resize <= kFloor) {
    resize = kFloor;
    object.context().world().destroy(&object);
  }
  object.setLocalPosition({x, y, -1.0f});
  float s = scaleAtDeath * resize;
  object.setLocalScale({s, s, s});
  object.rotate(kTurnDegrees);
}

Vec3 facingScale(float x, float targetX) {
  return targetX > x ? Vec3{-1.0f, 1.0f, 1.0f} : Vec3{1.0f, 1.0f, 1.0f};
}

}  // namespace rr
