/*
 * Places UI rectangles by walking up from an object to its canvas, composing an origin and a scale
 * at each level, and gives the result in canvas units, in screen pixels or, run backwards, as a
 * local point. Nothing is cached, so each query sees the current fields and parents. Ray casts
 * test the screen rectangles in drawing order, then reverse the list. The slider's clamping and
 * the event system's selection stand apart from layout.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/context.h"
#include "platform/scene/world.h"
#include "platform/services/services.h"

namespace rr {

namespace {

// Where a rectangle's local coordinates sit on the canvas: canvas point = origin + scale * local.
struct Frame {
  Vec2 origin;
  Vec2 scale{1, 1};
  RectF local;  // the rectangle itself, in local coordinates
};

bool hasLayout(const SceneObject& o) {
  return o.getComponent<RectTransform>() || o.getComponent<Canvas>();
}

// Recurses up to the canvas and builds each frame on its parent's; `f` is written only on success.
// With a 720 by 1280 canvas of centred pivot, the origin is (360, 640) and `local` starts at
// (-360, -640). A child with anchor (0.5, 1) and anchoredPosition (0, -100) then gets
// pivotInParent (0, 540) and origin (360, 1180).
bool frameOf(const SceneObject& o, Frame& f) {
  const RectTransform* rt = o.getComponent<RectTransform>();
  if (const Canvas* canvas = o.getComponent<Canvas>()) {
    Vec2 ref = canvas->referenceSize;
    Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
    f.origin = {pivot.x * ref.x, pivot.y * ref.y};
    f.scale = {1, 1};
    f.local = {-pivot.x * ref.x, -pivot.y * ref.y, ref.x, ref.y};
    return true;
  }
  if (!rt) return false;
  // Ancestors with neither component are passed over, and their local scale with them.
  const SceneObject* p = o.parent();
  while (p && !hasLayout(*p)) p = p->parent();
  Frame pf;
  if (!p || !frameOf(*p, pf)) return false;
  Vec2 pivotInParent{pf.local.x + rt->anchor.x * pf.local.w + rt->anchoredPosition.x,
                     pf.local.y + rt->anchor.y * pf.local.h + rt->anchoredPosition.y};
  f.origin = {pf.origin.x + pf.scale.x * pivotInParent.x, pf.origin.y + pf.scale.y * pivotInParent.y};
  Vec3 s = o.localScale();
  f.scale = {pf.scale.x * s.x, pf.scale.y * s.y};
  f.local = rt->rect();
  return true;
}

RectF placed(const Frame& f) {
  RectF r{f.origin.x + f.scale.x * f.local.x, f.origin.y + f.scale.y * f.local.y,
          f.scale.x * f.local.w, f.scale.y * f.local.h};
  // A negative scale leaves x at the right edge: x 100 and w -40 become x 60 and w 40.
  if (r.w < 0) {
    r.x += r.w;
    r.w = -r.w;
  }
  if (r.h < 0) {
    r.y += r.h;
    r.h = -r.h;
  }
  return r;
}

bool takesRays(const SceneObject& o) {
  if (!o.getComponent<RectTransform>()) return false;
  const Image* image = o.getComponent<Image>();
  if (image && image->raycastTarget) return true;
  const Text* text = o.getComponent<Text>();
  return text && text->raycastTarget;
}

// Pre-order: parents before children, earlier siblings before later ones (the drawing order).
void collectHits(const SceneObject& o, Vec2 point, std::vector<RaycastResult>& out) {
  for (SceneObject* child : o.children()) {
    // An inactive child hides its whole subtree, while an active one that takes no rays is still
    // searched below.
    if (!child->activeSelf()) continue;
    if (takesRays(*child) &&
        ui::screenRect(*child->getComponent<RectTransform>()).contains(point))
      out.push_back({child});
    collectHits(*child, point, out);
  }
}

}  // namespace

void Slider::setValue(float v) {
  // Sorted because std::clamp needs lo <= hi, and a slider may run from 10 down to 0.
  float lo = std::min(minValue, maxValue);
  float hi = std::max(minValue, maxValue);
  // std::clamp would let NaN through, since its comparisons with NaN are false.
  if (std::isnan(v)) v = minValue;
  value_ = std::clamp(v, lo, hi);
}

SceneObject* EventSystem::currentSelected() const {
  if (selected_ == 0) return nullptr;
  return context().world().byId(selected_);
}

void EventSystem::setSelected(SceneObject* o) { selected_ = o ? o->id() : 0; }

void GraphicRaycaster::raycast(const PointerEventData& data,
                               std::vector<RaycastResult>& results) const {
  results.clear();
  if (!object().activeInHierarchy()) return;
  const Canvas* canvas = ui::canvasOf(object());
  if (!canvas) return;
  collectHits(canvas->object(), data.position, results);
  std::reverse(results.begin(), results.end());
}

namespace ui {

Canvas* canvasOf(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (Canvas* c = p->getComponent<Canvas>()) return c;
  return nullptr;
}

float scaleFactor(const SceneObject& o) {
  const Canvas* c = canvasOf(o);
  if (!c || !(c->referenceSize.x > 0)) return 0.0f;
  // Width alone sets the factor for both axes: 1080 pixels over 720 units give 1.5.
  return static_cast<float>(c->context().services().screenWidth()) / c->referenceSize.x;
}

RectF canvasRect(const RectTransform& rt) {
  Frame f;
  if (!frameOf(rt.object(), f)) return {};
  return placed(f);
}

RectF screenRect(const RectTransform& rt) {
  Frame f;
  if (!frameOf(rt.object(), f)) return {};
  float s = scaleFactor(rt.object());
  RectF r = placed(f);
  return {r.x * s, r.y * s, r.w * s, r.h * s};
}

bool screenPointToLocal(const RectTransform& rt, Vec2 screenPoint, Vec2& local) {
  Frame f;
  if (!frameOf(rt.object(), f)) return false;
  float s = scaleFactor(rt.object());
  if (!(s > 0) || !std::isfinite(s)) return false;
  if (f.local.w == 0 || f.local.h == 0 || f.scale.x == 0 || f.scale.y == 0) return false;
  // At 1.5 pixels per unit, (540, 1770) becomes (360, 1180) on the canvas, which is local (0, 0)
  // for a pivot placed there.
  Vec2 onCanvas{screenPoint.x / s, screenPoint.y / s};
  local = {(onCanvas.x - f.origin.x) / f.scale.x, (onCanvas.y - f.origin.y) / f.scale.y};
  return true;
}

}  // namespace ui

}  // namespace rr
