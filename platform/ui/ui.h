// The UI model: rectangles in canvas units under a canvas that spans the screen, text labels,
// images, buttons, sliders, the event system and the ray caster. Layout and hit tests live here;
// drawing is the backend's.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/draw/sprite.h"
#include "platform/scene/handler.h"
#include "platform/scene/object.h"

namespace rr {

// A rectangle placed in its parent rectangle: the pivot point sits at `anchor` (0..1 of the
// parent's size, from its lower-left corner) plus `anchoredPosition`, in the parent's units.
// `size` is in the rectangle's own units; the object's local scale (x, y) maps them to the
// parent's, so a scaled parent scales everything below it. The objects' positions and rotations
// play no part in UI layout. The parent rectangle is the nearest ancestor with a RectTransform or
// a Canvas.
class RectTransform : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};

  // The rectangle in its own local coordinates (origin at the pivot), like a layout rect.
  RectF rect() const { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }
};

// The root of a UI tree. Its rectangle is the reference size in canvas units and spans the screen;
// a RectTransform on the canvas's own object only gives the pivot of the canvas's local
// coordinates.
class Canvas : public Component {
 public:
  // A canvas of a scene file that names no reference size starts from the engine's
  // (EngineConfig::referenceSize).
  explicit Canvas(Vec2 referenceSize) : referenceSize(referenceSize) {}
  Vec2 referenceSize;
  // Canvases draw, and take clicks, in ascending order: a larger order is drawn over a smaller
  // one; equal orders go by creation.
  int sortingOrder = 0;
};

class Text : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t) { text_ = std::move(t); }
  float fontSize = 40;  // canvas units
  Color color{1, 1, 1, 1};
  int align = 1;  // 0 left, 1 centre, 2 right
  bool raycastTarget = false;

 private:
  std::string text_;
};

class Image : public Component {
 public:
  const SpriteRef& sprite() const { return sprite_; }
  void setSprite(SpriteRef s) { sprite_ = std::move(s); }
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

 private:
  SpriteRef sprite_;
};

// A click (press and release over the same clickable button) calls the handler bound in the scene.
class Button : public Component {
 public:
  bool interactable = true;
  // Called in order on a click.
  std::vector<HandlerBinding> onClick;
};

class Slider : public Component {
 public:
  float minValue = 0;
  float maxValue = 1;
  float value() const { return value_; }
  // Clamped to [minValue, maxValue]; a value that is not a number reads as minValue.
  void setValue(float v);
  Color background{0.2f, 0.2f, 0.2f, 1};
  Color fill{0.3f, 0.8f, 0.3f, 1};

 private:
  float value_ = 0;
};

class EventSystem : public Component {
 public:
  // The selected object, or null when none is selected or it has been destroyed.
  SceneObject* currentSelected() const;
  // Null clears the selection.
  void setSelected(SceneObject* o);

 private:
  uint64_t selected_ = 0;
};

struct PointerEventData {
  Vec2 position;  // screen pixels
};

struct RaycastResult {
  SceneObject* object = nullptr;
};

// Lists the UI elements (active images and labels that take rays) under a screen point of its
// canvas, topmost first.
class GraphicRaycaster : public Component {
 public:
  // Replaces `results` with the objects below this raycaster's canvas (the canvas object itself
  // excluded) that are active, carry a RectTransform and an Image or a Text whose raycastTarget
  // is set, and whose screen rectangle holds the point, edges included. Later siblings and
  // children draw over earlier ones and come first. An inactive raycaster, or one outside any
  // canvas, finds nothing.
  void raycast(const PointerEventData& data, std::vector<RaycastResult>& results) const;
};

// Layout queries. Screen points are viewport pixels, origin lower-left.
namespace ui {
// The canvas above this object, or null.
Canvas* canvasOf(const SceneObject& o);
// Screen pixels per canvas unit for the canvas of this object (0 without one).
float scaleFactor(const SceneObject& o);
// The rectangle's lower-left corner and size in canvas units from the canvas's lower-left corner
// (a mirrored rectangle is given with a positive size). Empty outside any canvas.
RectF canvasRect(const RectTransform& rt);
// The same in screen pixels.
RectF screenRect(const RectTransform& rt);
// Converts a screen point into the rectangle's local coordinates (origin at its pivot, in the
// rectangle's own units, so divided by its scale). Fails for a rectangle of zero width or height,
// of zero scale, or one outside any canvas (or on a zero-width screen); `local` is then left
// untouched.
bool screenPointToLocal(const RectTransform& rt, Vec2 screenPoint, Vec2& local);
}  // namespace ui

}  // namespace rr
