// Pictures: a rectangle of a texture with a pivot and a number of pixels per field unit.
#pragma once

#include <memory>
#include <string>

#include "platform/draw/texture.h"

namespace rr {

struct Sprite {
  std::shared_ptr<Texture> texture;
  RectF rect;              // in texture pixels, y from the bottom
  Vec2 pivot{0.5f, 0.5f};  // 0..1 within rect
  float pixelsPerUnit = 1.0f;
  std::string name;        // the picture resource it came from, or empty

  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, RectF rect, Vec2 pivot,
                                        float pixelsPerUnit, std::string name = {});
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace rr
