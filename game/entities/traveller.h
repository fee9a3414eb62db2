// What obstacles and points share: a straight clamped course to the target, a sway across the
// way, removal on arrival. They stand still while the generator says the field is paused.
#pragma once

#include <optional>

#include "game/entities/field_body.h"
#include "game/entities/field_motion.h"
#include "game/field/play_field.h"
#include "platform/scene/ref.h"

namespace rr {

class Traveller : public CourseBody {
 public:
  Ref<ObstacleLoopScript> SCRIPT_OBSTACLE_LOOP;
  bool boolIsRepeatOpposite = false;
  bool boolIsMoveHorizontal = false;
  float floatRepeat = 0.0f;
  float floatRepeatDelay = 0.0f;
  float floatRepeatSpeed = 0.0f;
  float floatRepeatTarget = 0.0f;

  void onStart() override { showAtPosition(); }

 protected:
  // Which way this tick's step went along each axis.
  struct Moves {
    StepDirection x = StepDirection::None;
    StepDirection y = StepDirection::None;
  };

  void spawnTraveller(float x1, float x2, float y1, float y2, float speedX, float speedY,
                      float repeat, float repeatSpeed, bool moveHorizontal,
                      ObstacleLoopScript* loop);
  // A tick in two halves, so that an obstacle can look at its step before it is shown: the step
  // (nothing while paused or inactive), then the sway, the new place and removal on arrival.
  std::optional<Moves> travelStep();
  void travelShow();
};

}  // namespace rr
