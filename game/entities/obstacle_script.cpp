#include "game/entities/obstacle_script.h"

#include "game/entities/field_motion.h"
#include "game/generator/obstacle_loop_script.h"
#include "platform/engine.h"

namespace rr {

void ObstacleScript::describe(ComponentInfo& info) {
  info.field("SPEED_X", &ObstacleScript::SPEED_X)
      .field("SPEED_Y", &ObstacleScript::SPEED_Y)
      .field("SPAWN_X", &ObstacleScript::SPAWN_X)
      .field("SPAWN_Y", &ObstacleScript::SPAWN_Y);
}

void ObstacleScript::spawnObstacle(float floatX1, float floatX2, float floatY1, float floatY2,
                                   float floatSpeedX, float floatSpeedY, float floatRepeatValue,
                                   float floatRepeatSpeedValue, bool boolMoveHorizontalValue,
                                   bool boolBaseObstacleValue,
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
  boolIsBaseObstacle = boolBaseObstacleValue;
  boolIsMoveHorizontal = boolMoveHorizontalValue;
  SCRIPT_OBSTACLE_LOOP = scriptObstacleLoop;
  object().setLocalPosition({floatX, floatY, -1.0f});
}

void ObstacleScript::setSpawnXY(float floatSpawnX, float floatSpawnY) {
  SPAWN_X = floatSpawnX;
  SPAWN_Y = floatSpawnY;
}

void ObstacleScript::onStart() { object().setLocalPosition({floatX, floatY, -1.0f}); }

void ObstacleScript::onTick() {
  if (!SCRIPT_OBSTACLE_LOOP || SCRIPT_OBSTACLE_LOOP->isPause() || !boolIsActive) return;

  // The notice goes once, the first time the way reaches or passes the spawn mark.
  auto notifyAt = [this](StepDirection moved, float position, float mark) {
    if (!boolIsBaseObstacle) return;
    bool reached = (moved == StepDirection::Up && position >= mark) ||
                   (moved == StepDirection::Down && position <= mark);
    if (!reached) return;
    boolIsBaseObstacle = false;
    SCRIPT_OBSTACLE_LOOP->setSpawnObstacle(true);
  };
  // The step is taken before the position is read: argument order is unspecified.
  StepDirection movedX = stepToward(floatX, floatTargetX, SPEED_X);
  notifyAt(movedX, floatX, SPAWN_X);
  StepDirection movedY = stepToward(floatY, floatTargetY, SPEED_Y);
  notifyAt(movedY, floatY, SPAWN_Y);

  object().setLocalPosition(swayedPosition(floatX, floatY, floatRepeat, boolIsMoveHorizontal));
  Sway{boolIsRepeatOpposite, floatRepeat, floatRepeatDelay, floatRepeatSpeed, floatRepeatTarget}
      .step();

  if (floatX == floatTargetX && floatY == floatTargetY) engine().world().destroy(&object());
}

}  // namespace rr
