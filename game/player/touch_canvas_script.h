// A small service on the UI canvas: whether, and where, the touch area is being pressed, by a
// touch or by the held mouse button.
#pragma once

#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/ui/ui.h"

namespace rr {

class ComponentInfo;

class TouchCanvasScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  GraphicRaycaster* rayCaster = nullptr;
  PointerEventData pointerEventData;
  EventSystem* eventSystem = nullptr;

  bool IsTouchAreaPressed();
  // Screen pixels of the pressing point; (-inf, -inf) without one.
  Vec2 TouchAreaXYPressed();
  // The pressing point in the touch area's local coordinates; (-inf, -inf) without one or when
  // the conversion fails.
  Vec2 UpdateTouchAreaPressed();

  void onStart() override;

 private:
  // The "TOUCH_AREA" element under a screen point, or null.
  SceneObject* hitTest(Vec2 screenPoint);
  // The first touch (then the held pointer) over the touch area: the point and the element.
  bool findPress(Vec2& point, SceneObject*& element);
};

}  // namespace rr
