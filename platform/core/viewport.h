// The game's screen on a device: the largest 9:16 rectangle that fits the device's output,
// centred, with bars on the other sides. A window and a headless run of any --size place it the
// same way, so the reveal, the canvas and the drawing agree on every shape of screen.
#pragma once

#include "platform/core/math.h"

namespace rr {

// In output pixels, top-left origin. An exact 9:16 output is filled whole; never empty.
RectI portraitViewport(int outputW, int outputH);

}  // namespace rr
