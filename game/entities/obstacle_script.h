// An obstacle of the obstacle phase: travels straight from its start to its target, may sway
// across its way, and as the base obstacle asks the generator for the next one once it reaches
// its spawn mark.
#pragma once

#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class ObstacleLoopScript;

class ObstacleScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- fields, in declared order ----
  float SPEED_X = 5.0f;
  float SPEED_Y = 5.0f;
  float SPAWN_X = 0.0f;
  float SPAWN_Y = 0.0f;
  Ref<ObstacleLoopScript> SCRIPT_OBSTACLE_LOOP;
  bool boolIsActive = false;
  bool boolIsBaseObstacle = false;
  bool boolIsRepeatOpposite = false;
  bool boolIsMoveHorizontal = false;
  float floatX = 0.0f;
  float floatY = 0.0f;
  float floatTargetX = 0.0f;
  float floatTargetY = 0.0f;
  float floatRepeat = 0.0f;
  float floatRepeatDelay = 0.0f;
  float floatRepeatSpeed = 0.0f;
  float floatRepeatTarget = 0.0f;

  void spawnObstacle(float floatX1, float floatX2, float floatY1, float floatY2, float floatSpeedX,
                     float floatSpeedY, float floatRepeatValue, float floatRepeatSpeedValue,
                     bool boolMoveHorizontalValue, bool boolBaseObstacleValue,
                     ObstacleLoopScript* scriptObstacleLoop);
  void setSpawnXY(float floatSpawnX, float floatSpawnY);

  void onStart() override;
  void onTick() override;
};

}  // namespace rr
