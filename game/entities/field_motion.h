// Pieces that the field entities and the player share: the clamped straight-line step, the sway
// of obstacles and points, the sprite cycle and the shrink-out (the death animation of enemies,
// blocks and items).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/draw/sprite.h"

namespace rr {

class SceneObject;
class SpriteRenderer;

// Which way a clamped step went along one axis.
enum class StepDirection { None, Up, Down };

// Moves `value` towards `target` by `step`, landing exactly on the target instead of passing it.
StepDirection stepToward(float& value, float target, float step);

// The sway offset across the way: out to the amplitude, rest, back to 0, rest. Does nothing for an
// amplitude of 0.
struct Sway {
  bool& opposite;
  float& offset;
  float& restDelay;
  float speed;
  float amplitude;

  static constexpr float kRestFrames = 20.0f;
  void step();
};

// Where an obstacle or point is shown: the sway offset goes across the direction of travel.
Vec3 swayedPosition(float x, float y, float offset, bool moveHorizontal);

// One frame of a sprite cycle: each sprite stays `frameDelay` frames. An empty list leaves the
// display as it is.
void advanceSpriteCycle(int32_t& frame, int32_t& frameDelay, int32_t framesPerSprite,
                        const std::vector<SpriteRef>& sprites, SpriteRenderer* display);

// The shrink-out: the object stops, shrinks by 0.05 a tick from its scale at death while turning a
// further 30 degrees a tick, and is removed in the 20th tick.
struct ShrinkOut {
  static constexpr float kStep = 0.05f;
  static constexpr float kFloor = 0.01f;
  static constexpr float kTurnDegrees = 30.0f;

  // Marks the object dying, remembers its x scale and switches its own box collider off.
  static void begin(SceneObject& object, bool& dead, float& scaleAtDeath, float& resize);
  // One tick, shown at (x, y, -1).
  static void step(SceneObject& object, float x, float y, float scaleAtDeath, float& resize);
};

// An object travelling towards +x is shown mirrored, since its sprites are drawn facing -x.
Vec3 facingScale(float x, float targetX);

}  // namespace rr
