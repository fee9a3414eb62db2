// The state every object moving over the field keeps, and its straight-line stepping. Each field
// entity derives from one of these; the fields keep their own names (floatX, SPEED_X, ...), so
// scene files, tools and tests reach them on the entity itself. Nothing here is virtual: the
// entities' hooks are their own.
#pragma once

#include "platform/scene/object.h"

namespace rr {

// Where the object is and how fast it goes. Field entities are shown at depth -1, over the
// picture and under the player.
class FieldBody : public Behaviour {
 public:
  float SPEED_X = 5.0f;
  float SPEED_Y = 5.0f;
  bool boolIsActive = false;
  float floatX = 0.0f;
  float floatY = 0.0f;

 protected:
  void showAtPosition() { object().setLocalPosition({floatX, floatY, -1.0f}); }
  // Puts the object at (x, y) with its speeds, active, and shows it there.
  void launch(float x, float y, float speedX, float speedY);
};

// An object on a straight course from its start to a target, removed when it gets there.
class CourseBody : public FieldBody {
 public:
  float floatTargetX = 0.0f;
  float floatTargetY = 0.0f;

 protected:
  // Puts the object at the start of its course, active, and shows it there.
  void setCourse(float x1, float x2, float y1, float y2, float speedX, float speedY);
  bool arrived() const { return floatX == floatTargetX && floatY == floatTargetY; }
  void removeOnArrival();
};

}  // namespace rr
