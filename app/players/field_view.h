// What a player sees of a play field on one frame: where the cockroach is and how far it may go,
// what would hurt it and where each of those is heading, the healing items, and the mask over the
// hidden picture. Plain data, made once a frame from the live objects by the field reader
// (field_reader.h); the players decide from it alone and write nothing back.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/math.h"

namespace rr {

struct FieldBox {
  Vec2 centre;
  Vec2 half;      // half the collider's size
  Vec2 velocity;  // field units a frame, as seen since the last frame
  uint64_t id = 0;  // the object's id: the same thing from one frame to the next
};

// The reveal mask: covered pixels have an alpha below one half. Pixel (0, 0) is the lower-left
// corner of the picture; a pixel spans `unitsPerPixel` field units. The pixels are the live
// mask's, seen in place rather than copied every frame: nothing changes them while a player
// decides, and they stay valid until the next read.
struct MaskView {
  const std::vector<Color>* pixels = nullptr;
  int width = 0;
  int height = 0;
  float unitsPerPixel = 1;
  Vec2 origin;  // field position of the mask's lower-left corner
  // Which mask this is (its cockroach's object id), and how many of its pixels have been
  // uncovered so far: every pixel the brush uncovers adds one, so while both stay the same no
  // pixel has changed.
  uint64_t owner = 0;
  int64_t uncovered = 0;
  // Covered pixels of the block of W by `h` pixels from (x, y), a row at a time.
  template <int W>
  int coveredIn(int x, int y, int h) const {
    int n = 0;
    for (int r = y; r < y + h; ++r) {
      const Color* p = row(r) + x;
      for (int i = 0; i < W; ++i) n += static_cast<int>(p[i].a < 0.5f);
    }
    return n;
  }
  const Color* row(int y) const {
    return pixels->data() + static_cast<size_t>(y) * static_cast<size_t>(width);
  }
};

struct FieldView {
  bool inPlay = false;  // the cockroach obeys the pointer: entry walk over, field not frozen
  Vec2 roach;           // the cockroach's position, field units
  Vec2 roachHalf;       // half its collider
  Vec2 lo, hi;          // its movement bounds
  Vec2 maxStep;         // its largest step a frame along each axis
  float hp = 0, maxHp = 0;
  std::vector<FieldBox> hazards;  // obstacles, enemies, enemy blocks, enemy bullets
  std::vector<Vec2> heals;        // healing items
  MaskView mask;                  // no pixels when the scene has no mask
  RectF touchArea;                // the touch area in screen pixels (zero size when none)
};

// This frame's field, read when called; null while there is none to read (the world is made
// after the input devices).
using FieldLookup = std::function<const FieldView*()>;

}  // namespace rr
