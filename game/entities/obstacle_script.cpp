/*
 * Moves one obstacle along its way and, if it is the base obstacle, tells the generator once when
 * the spawn mark is met. The travel, sway and removal come from the traveller templates, which
 * work directly on this object's fields. The marks are not part of spawnObstacle: setSpawnXY
 * supplies them separately, and they must be in place before the obstacle reaches them.
 */
#include "game/entities/obstacle_script.h"

#include "platform/scene/registry.h"

#include "game/entities/traveller_logic.h"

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
  traveller::spawn(*this, floatX1, floatX2, floatY1, floatY2, floatSpeedX, floatSpeedY,
                   floatRepeatValue, floatRepeatSpeedValue, boolMoveHorizontalValue,
                   scriptObstacleLoop);
  boolIsBaseObstacle = boolBaseObstacleValue;
}

void ObstacleScript::setSpawnXY(float floatSpawnX, float floatSpawnY) {
  SPAWN_X = floatSpawnX;
  SPAWN_Y = floatSpawnY;
}

void ObstacleScript::onStart() { object().setLocalPosition({floatX, floatY, -1.0f}); }

void ObstacleScript::onTick() {
  // The notice goes once, the first time the way reaches or passes the spawn mark; the y test is
  // skipped when the x test has just sent it.
  traveller::tick(*this, [this](StepDirection moved, float position, int axis) {
    if (!boolIsBaseObstacle) return;
    float mark = axis == 0 ? SPAWN_X : SPAWN_Y;
    // Moving down from 1 by 3 with the mark at 0 gives -2, which counts as reached although 0 was
    // skipped. An axis that did not move reports None and cannot trigger the notice.
    bool reached = (moved == StepDirection::Up && position >= mark) ||
                   (moved == StepDirection::Down && position <= mark);
    if (!reached) return;
    boolIsBaseObstacle = false;
    // The reference is set here, since traveller::tick returns early without a generator.
    SCRIPT_OBSTACLE_LOOP->setSpawnObstacle(true);
  });
}

}  // namespace rr
