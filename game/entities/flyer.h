// What the flyers share, the enemies of both kinds, enemy blocks and items: a straight flight from
// start to target with a sprite cycle, removal on arrival, and the shrink-out after their death
// operation. They stand still while the field is frozen.
#pragma once

#include <cstdint>
#include <vector>

#include "game/entities/field_body.h"
#include "game/field/play_field.h"
#include "platform/draw/sprite.h"
#include "platform/scene/ref.h"

namespace rr {

class SpriteRenderer;

class Flyer : public CourseBody {
 public:
  int32_t FRAME_DELAY = 10;
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  bool boolIsDead = false;
  float floatScale = 0.0f;
  float floatResize = 0.0f;
  int32_t intFrame = 0;
  int32_t intFrameDelay = 0;
  SpriteRenderer* renderAnimation = nullptr;

  void onStart() override;

 protected:
  void spawnFlyer(float x1, float x2, float y1, float y2, float speedX, float speedY,
                  MainGameScript* game);
  // Starts the shrink-out: the flyer stops and touches nothing any more.
  void die();
  // A tick in two halves, so that an enemy can aim between them: the step (false when nothing
  // more happens this tick: frozen, inactive, or dying, which this step carries on), then the
  // new place, facing the way when `facesWay`, the next sprite and removal on arrival.
  bool flyStep();
  void flyShow(const std::vector<SpriteRef>& sprites, bool facesWay);
};

}  // namespace rr
