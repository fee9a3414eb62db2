/*
 * Starts field objects on their way, active and shown at once, and removes them at the end of a
 * course.
 */
#include "game/entities/field_body.h"

#include "platform/scene/context.h"
#include "platform/scene/world.h"

namespace rr {

void FieldBody::launch(float x, float y, float speedX, float speedY) {
  floatX = x;
  floatY = y;
  SPEED_X = speedX;
  SPEED_Y = speedY;
  boolIsActive = true;
  showAtPosition();
}

void CourseBody::setCourse(float x1, float x2, float y1, float y2, float speedX, float speedY) {
  floatTargetX = x2;
  floatTargetY = y2;
  launch(x1, y1, speedX, speedY);
}

void CourseBody::removeOnArrival() {
  // Exact equality works for flyers because stepToward lands on the target itself.
  if (arrived()) context().world().destroy(&object());
}

}  // namespace rr
