/*
 * Places the screen in the output and maps window and touch points to it, both by way of output
 * pixels.
 */
#include "platform/backends/sdl/letterbox.h"

#include <algorithm>

#include "platform/core/viewport.h"

namespace rr {

Letterbox computeLetterbox(int windowW, int windowH, int outputW, int outputH) {
  Letterbox b;
  // At least 1, because fromWindow divides by the window size.
  b.windowW = std::max(windowW, 1);
  b.windowH = std::max(windowH, 1);
  b.outputW = std::max(outputW, 1);
  b.outputH = std::max(outputH, 1);
  b.viewport = portraitViewport(b.outputW, b.outputH);
  return b;
}

// The viewport's bottom edge becomes y = 0. Points in the bars are not clamped: they come out
// negative or beyond the screen.
Vec2 Letterbox::fromOutput(float px, float py) const {
  return {px - static_cast<float>(viewport.x),
          static_cast<float>(viewport.y + viewport.h) - py};
}

// With a window 800 wide and an output of 1600, x = 100 becomes output pixel 200.
Vec2 Letterbox::fromWindow(float x, float y) const {
  float sx = static_cast<float>(outputW) / static_cast<float>(windowW);
  float sy = static_cast<float>(outputH) / static_cast<float>(windowH);
  return fromOutput(x * sx, y * sy);
}

Vec2 Letterbox::fromNormalized(float fx, float fy) const {
  return fromOutput(fx * static_cast<float>(outputW), fy * static_cast<float>(outputH));
}

}  // namespace rr
