// A collectable point: travels like an obstacle, without the spawn mark and its notice.
#pragma once

#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class ObstacleLoopScript;

class PointScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- fields, in declared order ----
  float SPEED_X = 5.0f;
  float SPEED_Y = 5.0f;
  // Movement halts while this is unset or reports a pause.
  Ref<ObstacleLoopScript> SCRIPT_OBSTACLE_LOOP;
  // Set by the spawn; ticks do nothing before that.
  bool boolIsActive = false;
  // True while the sway is on its way back to 0.
  bool boolIsRepeatOpposite = false;
  // True puts the sway on y, false on x.
  bool boolIsMoveHorizontal = false;
  float floatX = 0.0f;
  float floatY = 0.0f;
  float floatTargetX = 0.0f;
  float floatTargetY = 0.0f;
  // Present sway offset, added only to the shown position, so arrival is judged without it.
  float floatRepeat = 0.0f;
  // Counts down the rest at either end of the sway.
  float floatRepeatDelay = 0.0f;
  float floatRepeatSpeed = 0.0f;
  // Sway amplitude; 0 turns the sway off.
  float floatRepeatTarget = 0.0f;

  void spawnPoint(float floatX1, float floatX2, float floatY1, float floatY2, float floatSpeedX,
                  float floatSpeedY, float floatRepeatValue, float floatRepeatSpeedValue,
                  bool boolMoveHorizontalValue, ObstacleLoopScript* scriptObstacleLoop);

  void onStart() override;
  void onTick() override;
};

}  // namespace rr
