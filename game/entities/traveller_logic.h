// What obstacles and points share: the spawn, the straight clamped travel to the target, the sway
// across the way and removal on arrival. Written once for any class with their fields; the
// obstacle adds its spawn-mark notice through `afterStep`, called after each axis' step with the
// direction it went, the new position and the axis (0 = x, 1 = y).
#pragma once

#include "game/entities/field_motion.h"
#include "game/generator/obstacle_loop_script.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"

namespace rr::traveller {

template <class T>
void spawn(T& t, float x1, float x2, float y1, float y2, float speedX, float speedY, float repeat,
           float repeatSpeed, bool moveHorizontal, ObstacleLoopScript* loop) {
  t.floatX = x1;
  t.floatY = y1;
  t.floatTargetX = x2;
  t.floatTargetY = y2;
  t.SPEED_X = speedX;
  t.SPEED_Y = speedY;
  t.boolIsRepeatOpposite = false;
  t.floatRepeat = 0.0f;
  t.floatRepeatDelay = 0.0f;
  t.floatRepeatSpeed = repeatSpeed;
  t.floatRepeatTarget = repeat;
  t.boolIsActive = true;
  t.boolIsMoveHorizontal = moveHorizontal;
  t.SCRIPT_OBSTACLE_LOOP = loop;
  t.object().setLocalPosition({t.floatX, t.floatY, -1.0f});
}

template <class T, class AfterStep>
void tick(T& t, AfterStep afterStep) {
  if (!t.SCRIPT_OBSTACLE_LOOP || t.SCRIPT_OBSTACLE_LOOP->isPause() || !t.boolIsActive) return;

  // The step is taken before the position is read: argument order is unspecified.
  StepDirection movedX = stepToward(t.floatX, t.floatTargetX, t.SPEED_X);
  afterStep(movedX, t.floatX, 0);
  StepDirection movedY = stepToward(t.floatY, t.floatTargetY, t.SPEED_Y);
  afterStep(movedY, t.floatY, 1);

  // Shown with the offset the previous frame left; the sway then moves on.
  t.object().setLocalPosition(
      swayedPosition(t.floatX, t.floatY, t.floatRepeat, t.boolIsMoveHorizontal));
  Sway{t.boolIsRepeatOpposite, t.floatRepeat, t.floatRepeatDelay, t.floatRepeatSpeed,
       t.floatRepeatTarget}
      .step();

  if (t.floatX == t.floatTargetX && t.floatY == t.floatTargetY)
    t.context().world().destroy(&t.object());
}

}  // namespace rr::traveller
