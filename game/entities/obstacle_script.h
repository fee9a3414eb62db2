// An obstacle of the obstacle phase: travels straight from its start to its target, may sway
// across its way, and as the base obstacle asks the generator for the next one once it reaches
// its spawn mark.
#pragma once

#include "game/entities/traveller.h"

namespace rr {

class ComponentInfo;

class ObstacleScript : public Traveller {
 public:
  static void describe(ComponentInfo& info);

  float SPAWN_X = 0.0f;
  float SPAWN_Y = 0.0f;
  bool boolIsBaseObstacle = false;

  void spawnObstacle(float floatX1, float floatX2, float floatY1, float floatY2, float floatSpeedX,
                     float floatSpeedY, float floatRepeatValue, float floatRepeatSpeedValue,
                     bool boolMoveHorizontalValue, bool boolBaseObstacleValue,
                     ObstacleLoopScript* scriptObstacleLoop);
  void setSpawnXY(float floatSpawnX, float floatSpawnY);

  void onTick() override;

 private:
  // True the first time the way reaches or passes the spawn mark along one axis.
  static bool reachedMark(StepDirection moved, float position, float mark);
};

}  // namespace rr
