#include "platform/ui/clicks.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/input/input.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {

// The button at a screen point: the topmost UI element there, or its nearest ancestor with a
// button; none when the topmost canvas with an element there has no button above it.
Button* buttonAt(World& world, Vec2 p) {
  std::vector<GraphicRaycaster*> casters;
  for (auto& o : world.objects())
    if (!o->destroyPending() && o->activeInHierarchy())
      if (auto* rc = o->getComponent<GraphicRaycaster>()) casters.push_back(rc);
  // The canvas drawn last takes the click first: by sorting order, then creation.
  auto order = [](const GraphicRaycaster* rc) {
    const Canvas* c = ui::canvasOf(rc->object());
    return c ? c->sortingOrder : 0;
  };
  std::stable_sort(casters.begin(), casters.end(),
                   [&](const GraphicRaycaster* a, const GraphicRaycaster* b) {
                     return order(a) < order(b);
                   });
  for (auto it = casters.rbegin(); it != casters.rend(); ++it) {
    std::vector<RaycastResult> hits;
    (*it)->raycast(PointerEventData{p}, hits);
    if (hits.empty()) continue;
    for (SceneObject* o = hits.front().object; o; o = o->parent())
      if (auto* b = o->getComponent<Button>()) return b;
    return nullptr;
  }
  return nullptr;
}

}  // namespace

void ButtonClicks::update(World& world, const Input& input) {
  if (input.pointerDown()) {
    Button* b = buttonAt(world, input.pointerPosition());
    pressed_ = (b && b->interactable) ? b->object().id() : 0;
  } else if (input.pointerUp() && pressed_) {
    uint64_t pressed = std::exchange(pressed_, 0);
    Button* b = buttonAt(world, input.pointerPosition());
    if (!b || b->object().id() != pressed || !b->interactable) return;
    if (auto* es = world.findObjectOfType<EventSystem>()) es->setSelected(&b->object());
    // A copy: a handler may change the button's list.
    auto handlers = b->onClick;
    for (const HandlerBinding& h : handlers) h();
  }
}

}  // namespace rr
