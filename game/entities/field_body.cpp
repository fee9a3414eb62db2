#include "game/entities/field_body.h"

#include "platform/scene/context.h"
#include "platform/scene/world.h"

namespace rr {

void CourseBody::setCourse(float x1, float x2, float y1, float y2, float speedX, float speedY) {
  floatX = x1;
  floatY = y1;
  floatTargetX = x2;
  floatTargetY = y2;
  SPEED_X = speedX;
  SPEED_Y = speedY;
  boolIsActive = true;
  showAtPosition();
}

void CourseBody::removeOnArrival() {
  if (arrived()) context().world().destroy(&object());
}

}  // namespace rr
