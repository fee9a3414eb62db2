/*
 * Answers press queries by polling the input on each call and raycasting into the UI. The three
 * public queries go through findPress(), which passes the touches in order, then the held pointer,
 * to hitTest() until one lands on the touch area. Each hit test overwrites pointerEventData.
 * Without a raycaster, which onStart() fetches, no press is found.
 */
#include "game/player/touch_canvas_script.h"

#include <limits>

#include "platform/input/input.h"
#include "platform/scene/context.h"

namespace rr {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr Vec2 kNoPoint{-kInf, -kInf};

}  // namespace

void TouchCanvasScript::onStart() {
  rayCaster = object().getComponent<GraphicRaycaster>();
  eventSystem = object().getComponent<EventSystem>();
}

SceneObject* TouchCanvasScript::hitTest(Vec2 screenPoint) {
  pointerEventData = PointerEventData{screenPoint};
  if (!rayCaster) return nullptr;
  std::vector<RaycastResult> results;
  rayCaster->raycast(pointerEventData, results);
  // The whole result list is searched, so an element listed ahead of the touch area does not hide
  // it.
  for (const RaycastResult& r : results)
    if (r.object && r.object->name() == "TOUCH_AREA") return r.object;
  return nullptr;
}

// On false, point and element are left as they were, so callers must check the result before using
// either.
bool TouchCanvasScript::findPress(Vec2& point, SceneObject*& element) {
  const Input& input = context().input();
  for (const Touch& t : input.touches())
    if (SceneObject* hit = hitTest(t.position)) {
      point = t.position;
      element = hit;
      return true;
    }
  if (input.pointerHeld())
    if (SceneObject* hit = hitTest(input.pointerPosition())) {
      point = input.pointerPosition();
      element = hit;
      return true;
    }
  return false;
}

bool TouchCanvasScript::IsTouchAreaPressed() {
  Vec2 p;
  SceneObject* element = nullptr;
  return findPress(p, element);
}

Vec2 TouchCanvasScript::TouchAreaXYPressed() {
  Vec2 p;
  SceneObject* element = nullptr;
  return findPress(p, element) ? p : kNoPoint;
}

Vec2 TouchCanvasScript::UpdateTouchAreaPressed() {
  Vec2 p;
  SceneObject* element = nullptr;
  if (!findPress(p, element)) return kNoPoint;
  const RectTransform* rect = element->getComponent<RectTransform>();
  Vec2 local;
  if (!rect || !ui::screenPointToLocal(*rect, p, local)) return kNoPoint;
  return local;
}

void TouchCanvasScript::describe(ComponentInfo&) {}

}  // namespace rr
