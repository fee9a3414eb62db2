// A bullet of either side: moves by a constant displacement every frame (SPEED_X and SPEED_Y are
// subtracted from its position, so positive speeds move towards -x and -y), goes when its leading
// side crosses the edge of the screen area, and ends on obstacles and enemy blocks. What it hits
// decides the rest (enemies take the player's bullets, the player takes the enemies').
#pragma once

#include <cstdint>

#include "game/entities/field_body.h"
#include "game/field/play_field.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;

class BulletScript : public FieldBody {
 public:
  static void describe(ComponentInfo& info);

  float W = 0.0f;
  float H = 0.0f;
  int32_t SCREEN_W = 0;
  int32_t SCREEN_H = 0;
  Ref<MainGameScript> SCRIPT_MAIN_GAME;

  void spawnBullet(float floatX1, float floatY1, float floatW, float floatH, float floatSpeedX,
                   float floatSpeedY, int32_t intScreenW, int32_t intScreenH,
                   MainGameScript* scriptMainGame);

  void onStart() override;
  void onTick() override;
  void onTriggerContact(BoxCollider& other) override;
};

}  // namespace rr
