// The game's screen inside a window: the largest 9:16 rectangle that fits the renderer's output,
// centred, and the mapping from window events to screen pixels (origin lower-left, y up). We map
// ourselves because SDL's logical-size mapping clamps finger events in the bars.
#pragma once

#include "platform/core/math.h"

namespace rr {

struct Letterbox {
  int windowW = 0, windowH = 0;  // window units, as mouse events report them
  int outputW = 0, outputH = 0;  // renderer output pixels (more than window units on HiDPI)
  RectI viewport;                // the screen in output pixels, top-left origin

  // A point in window units (mouse events).
  Vec2 fromWindow(float x, float y) const;
  // A point in 0..1 of the window (touch events).
  Vec2 fromNormalized(float fx, float fy) const;

 private:
  Vec2 fromOutput(float px, float py) const;
};

Letterbox computeLetterbox(int windowW, int windowH, int outputW, int outputH);

}  // namespace rr
