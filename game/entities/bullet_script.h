// A bullet of either side: moves by a constant displacement every frame, goes when its leading
// side crosses the edge of the screen area, and ends on obstacles and enemy blocks. What it hits
// decides the rest (enemies take the player's bullets, the player takes the enemies').
#pragma once

#include <cstdint>

#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class MainGameScript;

class BulletScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- fields, in declared order ----
  float W = 0.0f;
  float H = 0.0f;
  // Subtracted from the position every frame: positive moves towards -x (or -y).
  float SPEED_X = 5.0f;
  float SPEED_Y = 5.0f;
  int32_t SCREEN_W = 0;
  int32_t SCREEN_H = 0;
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  bool boolIsActive = false;
  float floatX = 0.0f;
  float floatY = 0.0f;

  void spawnBullet(float floatX1, float floatY1, float floatW, float floatH, float floatSpeedX,
                   float floatSpeedY, int32_t intScreenW, int32_t intScreenH,
                   MainGameScript* scriptMainGame);

  void onStart() override;
  void onTick() override;
  void onTriggerContact(BoxCollider& other) override;
};

}  // namespace rr
