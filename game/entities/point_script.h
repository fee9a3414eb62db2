// A collectable point: travels like an obstacle, without the spawn mark and its notice.
#pragma once

#include "game/entities/traveller.h"

namespace rr {

class ComponentInfo;

class PointScript : public Traveller {
 public:
  static void describe(ComponentInfo& info);

  void spawnPoint(float floatX1, float floatX2, float floatY1, float floatY2, float floatSpeedX,
                  float floatSpeedY, float floatRepeatValue, float floatRepeatSpeedValue,
                  bool boolMoveHorizontalValue, ObstacleLoopScript* scriptObstacleLoop);

  void onTick() override;
};

}  // namespace rr
