#include "platform/render/scene_renderer.h"

#include <algorithm>

#include "platform/draw/displays.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {

// The sprite's rectangle in its object's local units: the unit square scaled to the sprite's
// size (pixels over pixels per unit) with the pivot at the origin.
Affine2 spriteToLocal(const Sprite& s) {
  float ppu = s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 1.0f;
  float w = s.rect.w / ppu, h = s.rect.h / ppu;
  return Affine2::translate(-s.pivot.x * w, -s.pivot.y * h) * Affine2::scale(w, h);
}

bool drawable(const SpriteRef& s) { return s && s->texture; }

Affine2 rectToScreen(const RectF& r) { return Affine2::translate(r.x, r.y) * Affine2::scale(r.w, r.h); }

// A button that cannot be clicked shows darker.
constexpr float kUnclickableShade = 0.5f;

class UiWalker {
 public:
  explicit UiWalker(DrawList& out) : out_(out) {}

  void walk(const SceneObject& o) {
    if (!o.activeSelf()) return;
    visit(o);
    for (const SceneObject* child : o.children()) walk(*child);
  }

 private:
  void visit(const SceneObject& o) {
    const RectTransform* rt = o.getComponent<RectTransform>();
    if (!rt) return;
    RectF rect = ui::screenRect(*rt);
    if (const Image* image = o.getComponent<Image>(); image && drawable(image->sprite())) {
      Color tint = image->color;
      if (const Button* b = o.getComponent<Button>(); b && !b->interactable) {
        tint.r *= kUnclickableShade;
        tint.g *= kUnclickableShade;
        tint.b *= kUnclickableShade;
      }
      out_.items.push_back(DrawQuad{image->sprite()->texture, image->sprite()->rect,
                                    rectToScreen(rect), tint, -1});
    } else if (image && !image->sprite() && image->color.a > 0) {
      // An image without a picture is a plain panel of its colour (a dim, a frame).
      out_.items.push_back(DrawFill{rect, image->color});
    }
    if (const Slider* s = o.getComponent<Slider>()) {
      out_.items.push_back(DrawFill{rect, s->background});
      float range = s->maxValue - s->minValue;
      float t = range != 0 ? (s->value() - s->minValue) / range : 0.0f;
      t = std::clamp(t, 0.0f, 1.0f);
      if (t > 0) out_.items.push_back(DrawFill{{rect.x, rect.y, rect.w * t, rect.h}, s->fill});
    }
    if (const Text* text = o.getComponent<Text>()) {
      DrawText d;
      d.key = o.id();
      d.text = text->text();
      d.rect = rect;
      d.pixelSize = text->fontSize * ui::scaleFactor(o);
      d.color = text->color;
      d.align = text->align == 0 ? TextAlign::Left : text->align == 2 ? TextAlign::Right
                                                                      : TextAlign::Center;
      out_.items.push_back(std::move(d));
    }
  }

  DrawList& out_;
};

}  // namespace

void buildDrawList(const World& world, int screenWidth, int screenHeight, DrawList& out,
                   Vec2 fieldSize) {
  out.screenWidth = screenWidth;
  out.screenHeight = screenHeight;
  out.masks.clear();
  out.items.clear();
  if (!(fieldSize.x > 0) || !(fieldSize.y > 0)) return;

  // The camera: field units centred on the origin, y up, filling the screen, shifted by the
  // world's draw offset.
  Affine2 camera = Affine2::translate(screenWidth * 0.5f, screenHeight * 0.5f) *
                   Affine2::scale(screenWidth / fieldSize.x, screenHeight / fieldSize.y);
  if (const Vec2 shift = world.fieldDrawOffset(); shift.x != 0 || shift.y != 0)
    camera = camera * Affine2::translate(shift.x, shift.y);

  for (const auto& o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    const SpriteMask* mask = o->getComponent<SpriteMask>();
    if (!mask || !mask->enabled() || !drawable(mask->sprite())) continue;
    const Sprite& s = *mask->sprite();
    out.masks.push_back(
        DrawMask{s.texture, s.rect, camera * o->worldMatrix() * spriteToLocal(s), mask->alphaCutoff()});
  }

  struct Field {
    float z;
    const SceneObject* object;
    const SpriteRenderer* renderer;
  };
  std::vector<Field> field;
  for (const auto& o : world.objects()) {
    if (!o->activeInHierarchy()) continue;
    for (const auto& c : o->components()) {
      const auto* r = dynamic_cast<const SpriteRenderer*>(c.get());
      if (!r || !r->enabled() || !drawable(r->sprite())) continue;
      field.push_back({o->worldPosition().z, o.get(), r});
    }
  }
  // Larger z first (further away); equal z in creation order.
  std::stable_sort(field.begin(), field.end(),
                   [](const Field& a, const Field& b) { return a.z > b.z; });
  for (const Field& f : field) {
    int maskIndex = -1;
    if (f.renderer->maskInteraction() == MaskInteraction::VisibleInsideMask) {
      if (out.masks.empty()) continue;  // inside no mask: nothing shows
      maskIndex = 0;
    }
    const Sprite& s = *f.renderer->sprite();
    out.items.push_back(DrawQuad{s.texture, s.rect,
                                 camera * f.object->worldMatrix() * spriteToLocal(s),
                                 f.renderer->color(), maskIndex});
  }

  // The canvases over the field, each tree in hierarchy order; nested canvases go with their tree.
  // Root canvases by sorting order, equal orders in creation order.
  std::vector<std::pair<int, const SceneObject*>> roots;
  for (const auto& o : world.objects()) {
    const Canvas* canvas = o->getComponent<Canvas>();
    if (!canvas || !o->activeInHierarchy()) continue;
    if (o->parent() && ui::canvasOf(*o->parent())) continue;
    roots.emplace_back(canvas->sortingOrder, o.get());
  }
  std::stable_sort(roots.begin(), roots.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  UiWalker ui(out);
  for (const auto& [order, o] : roots) ui.walk(*o);
}

}  // namespace rr
