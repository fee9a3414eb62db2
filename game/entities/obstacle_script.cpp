/*
 * Runs an obstacle's tick in three parts: take the step, test the spawn mark, then show the new
 * place. The test sits between Traveller's two halves because travelShow may remove the object, so
 * a mark lying on the target still sends its notice.
 */
#include "game/entities/obstacle_script.h"

#include "platform/scene/registry.h"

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
  spawnTraveller(floatX1, floatX2, floatY1, floatY2, floatSpeedX, floatSpeedY, floatRepeatValue,
                 floatRepeatSpeedValue, boolMoveHorizontalValue, scriptObstacleLoop);
  boolIsBaseObstacle = boolBaseObstacleValue;
}

// spawnObstacle leaves the mark alone, so without this call a base obstacle is tested against
// whatever the fields already hold.
void ObstacleScript::setSpawnXY(float floatSpawnX, float floatSpawnY) {
  SPAWN_X = floatSpawnX;
  SPAWN_Y = floatSpawnY;
}

// The direction picks the comparison: a step Down from 5 to 3 passes a mark at 4, since 3 <= 4. An
// axis that did not move gives false, even exactly on the mark.
bool ObstacleScript::reachedMark(StepDirection moved, float position, float mark) {
  return (moved == StepDirection::Up && position >= mark) ||
         (moved == StepDirection::Down && position <= mark);
}

void ObstacleScript::onTick() {
  std::optional<Moves> moves = travelStep();
  if (!moves) return;
  // The notice goes once; the y test is skipped when the x test has just sent it.
  if (boolIsBaseObstacle && (reachedMark(moves->x, floatX, SPAWN_X) ||
                             reachedMark(moves->y, floatY, SPAWN_Y))) {
    boolIsBaseObstacle = false;
    if (ObstacleLoopScript* loop = SCRIPT_OBSTACLE_LOOP.get()) field::requestNextObstacle(*loop);
  }
  travelShow();
}

}  // namespace rr
