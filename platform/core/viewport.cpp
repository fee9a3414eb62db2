#include "platform/core/viewport.h"

#include <algorithm>

namespace rr {

RectI portraitViewport(int outputW, int outputH) {
  outputW = std::max(outputW, 1);
  outputH = std::max(outputH, 1);
  // Integer arithmetic so that an exact 9:16 output gets the whole of it.
  int w = outputW, h = outputH;
  if (static_cast<long long>(w) * 16 <= static_cast<long long>(h) * 9)
    h = static_cast<int>(static_cast<long long>(w) * 16 / 9);
  else
    w = static_cast<int>(static_cast<long long>(h) * 9 / 16);
  w = std::max(w, 1);
  h = std::max(h, 1);
  return {(outputW - w) / 2, (outputH - h) / 2, w, h};
}

}  // namespace rr
