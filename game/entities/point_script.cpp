/*
 * Moves a point by running Traveller's two half-ticks back to back; spawning hands its arguments
 * on unchanged.
 */
#include "game/entities/point_script.h"

#include "platform/scene/registry.h"

namespace rr {

void PointScript::describe(ComponentInfo& info) {
  info.field("SPEED_X", &PointScript::SPEED_X).field("SPEED_Y", &PointScript::SPEED_Y);
}

void PointScript::spawnPoint(float floatX1, float floatX2, float floatY1, float floatY2,
                             float floatSpeedX, float floatSpeedY, float floatRepeatValue,
                             float floatRepeatSpeedValue, bool boolMoveHorizontalValue,
                             ObstacleLoopScript* scriptObstacleLoop) {
  spawnTraveller(floatX1, floatX2, floatY1, floatY2, floatSpeedX, floatSpeedY, floatRepeatValue,
                 floatRepeatSpeedValue, boolMoveHorizontalValue, scriptObstacleLoop);
}

void PointScript::onTick() {
  // The test asks whether the tick ran, not whether the point moved. While paused or inactive, the
  // sway and the arrival check are skipped too.
  if (travelStep()) travelShow();
}

}  // namespace rr
