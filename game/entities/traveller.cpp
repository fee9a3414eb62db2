/*
 * Sets up the course and sway state at spawn and advances it tick by tick. travelStep has to run
 * before travelShow, which shows the position it left and then checks for arrival.
 */
#include "game/entities/traveller.h"

namespace rr {

void Traveller::spawnTraveller(float x1, float x2, float y1, float y2, float speedX, float speedY,
                               float repeat, float repeatSpeed, bool moveHorizontal,
                               ObstacleLoopScript* loop) {
  // With the offset back at zero, the first frame shown after a spawn has no sway.
  boolIsRepeatOpposite = false;
  floatRepeat = 0.0f;
  floatRepeatDelay = 0.0f;
  floatRepeatSpeed = repeatSpeed;
  floatRepeatTarget = repeat;
  boolIsMoveHorizontal = moveHorizontal;
  SCRIPT_OBSTACLE_LOOP = loop;
  setCourse(x1, x2, y1, y2, speedX, speedY);
}

std::optional<Traveller::Moves> Traveller::travelStep() {
  if (field::obstaclesPaused(SCRIPT_OBSTACLE_LOOP.get()) || !boolIsActive) return std::nullopt;
  Moves moves;
  // The axes step separately, so one may reach its target while the other still travels.
  moves.x = stepToward(floatX, floatTargetX, SPEED_X);
  moves.y = stepToward(floatY, floatTargetY, SPEED_Y);
  return moves;
}

void Traveller::travelShow() {
  // Shown with the offset the previous frame left; the sway then moves on.
  object().setLocalPosition(swayedPosition(floatX, floatY, floatRepeat, boolIsMoveHorizontal));
  Sway{boolIsRepeatOpposite, floatRepeat, floatRepeatDelay, floatRepeatSpeed, floatRepeatTarget}
      .step();
  removeOnArrival();
}

}  // namespace rr
