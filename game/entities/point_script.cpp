#include "game/entities/point_script.h"

#include "game/entities/field_motion.h"
#include "game/generator/obstacle_loop_script.h"
#include "platform/engine.h"

namespace rr {

void PointScript::describe(ComponentInfo& info) {
  info.field("SPEED_X", &PointScript::SPEED_X).field("SPEED_Y", &PointScript::SPEED_Y);
}

void PointScript::spawnPoint(float floatX1, float floatX2, float floatY1, float floatY2,
                             float floatSpeedX, float floatSpeedY, float floatRepeatValue,
                             float floatRepeatSpeedValue, bool boolMoveHorizontalValue,
                             ObstacleLoopScript* scriptObstacleLoop) {
  floatX = floatX1;
  floatY = floatY1;
  floatTargetX = floatX2;
  floatTargetY = floatY2;
  SPEED_X = floatSpeedX;
  SPEED_Y = floatSpeedY;
  boolIsRepeatOpposite = false;
  floatRepeat = 0.0f;
  floatRepeatDelay = 0.0f;
  floatRepeatSpeed = floatRepeatSpeedValue;
  floatRepeatTarget = floatRepeatValue;
  boolIsActive = true;
  boolIsMoveHorizontal = boolMoveHorizontalValue;
  SCRIPT_OBSTACLE_LOOP = scriptObstacleLoop;
  object().setLocalPosition({floatX, floatY, -1.0f});
}

void PointScript::onStart() { object().setLocalPosition({floatX, floatY, -1.0f}); }

void PointScript::onTick() {
  if (!SCRIPT_OBSTACLE_LOOP || SCRIPT_OBSTACLE_LOOP->isPause() || !boolIsActive) return;

  stepToward(floatX, floatTargetX, SPEED_X);
  stepToward(floatY, floatTargetY, SPEED_Y);

  object().setLocalPosition(swayedPosition(floatX, floatY, floatRepeat, boolIsMoveHorizontal));
  Sway{boolIsRepeatOpposite, floatRepeat, floatRepeatDelay, floatRepeatSpeed, floatRepeatTarget}
      .step();

  if (floatX == floatTargetX && floatY == floatTargetY) engine().world().destroy(&object());
}

}  // namespace rr
