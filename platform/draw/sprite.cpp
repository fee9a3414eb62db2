/*
 * Builds a shared sprite by filling in each field as given; rect and pivot are stored unchecked,
 * and the texture is shared, not copied.
 */
#include "platform/draw/sprite.h"

namespace rr {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, RectF rect, Vec2 pivot,
                                       float pixelsPerUnit, std::string name) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  s->name = std::move(name);
  return s;
}

}  // namespace rr
