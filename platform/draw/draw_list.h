// What one drawn frame consists of, in screen pixels (origin lower-left, y up). The core builds it
// from the scene; a video backend turns it into pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/draw/texture.h"

namespace rr {

// A textured quad: the unit square (0,0)-(1,1) mapped to the screen by `toScreen`, showing the
// `src` rectangle of the texture (pixels, y from the bottom; (0,0) of the square is src's lower
// left). A negative scale or a turn is just another affine map.
struct DrawQuad {
  std::shared_ptr<Texture> texture;
  RectF src;
  Affine2 toScreen;
  Color tint{1, 1, 1, 1};
  // Index into DrawList::masks, or -1: the quad shows only where that mask is opaque enough.
  int mask = -1;
};

// A plain filled rectangle (slider tracks, dimming).
struct DrawFill {
  RectF rect;
  Color color;
};

enum class TextAlign { Left, Center, Right };

// A text label. `key` identifies the label so a backend can keep its rasterised text until the
// text changes.
struct DrawText {
  uint64_t key = 0;
  std::string text;
  RectF rect;          // the label's rectangle on screen
  float pixelSize = 0; // font height in screen pixels
  Color color{1, 1, 1, 1};
  TextAlign align = TextAlign::Center;
};

using DrawItem = std::variant<DrawQuad, DrawFill, DrawText>;

struct DrawMask {
  std::shared_ptr<Texture> texture;
  RectF src;
  Affine2 toScreen;
  float cutoff = 0.5f;
};

struct DrawList {
  int screenWidth = 0;
  int screenHeight = 0;
  Color clear{0, 0, 0, 1};
  std::vector<DrawMask> masks;
  std::vector<DrawItem> items;  // in painting order: first is bottom-most
};

}  // namespace rr
