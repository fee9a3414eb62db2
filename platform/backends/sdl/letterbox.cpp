#include "platform/backends/sdl/letterbox.h"

#include <algorithm>

namespace rr {

Letterbox computeLetterbox(int windowW, int windowH, int outputW, int outputH) {
  Letterbox b;
  b.windowW = std::max(windowW, 1);
  b.windowH = std::max(windowH, 1);
  b.outputW = std::max(outputW, 1);
  b.outputH = std::max(outputH, 1);
  // Integer arithmetic so that an exact 9:16 output gets the whole of it.
  int w = b.outputW, h = b.outputH;
  if (static_cast<long long>(w) * 16 <= static_cast<long long>(h) * 9)
    h = static_cast<int>(static_cast<long long>(w) * 16 / 9);
  else
    w = static_cast<int>(static_cast<long long>(h) * 9 / 16);
  w = std::max(w, 1);
  h = std::max(h, 1);
  b.viewport = {(b.outputW - w) / 2, (b.outputH - h) / 2, w, h};
  return b;
}

Vec2 Letterbox::fromOutput(float px, float py) const {
  return {px - static_cast<float>(viewport.x),
          static_cast<float>(viewport.y + viewport.h) - py};
}

Vec2 Letterbox::fromWindow(float x, float y) const {
  float sx = static_cast<float>(outputW) / static_cast<float>(windowW);
  float sy = static_cast<float>(outputH) / static_cast<float>(windowH);
  return fromOutput(x * sx, y * sy);
}

Vec2 Letterbox::fromNormalized(float fx, float fy) const {
  return fromOutput(fx * static_cast<float>(outputW), fy * static_cast<float>(outputH));
}

}  // namespace rr
