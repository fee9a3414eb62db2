#include "platform/draw/rect_list.h"

#include <algorithm>

namespace rr {

namespace {
long long area(const RectI& r) { return static_cast<long long>(r.w) * r.h; }

// Overlapping rectangles are merged when their bounds cover no more than the two do apart: two
// stamps a few texels apart become one, stamps that only touch at a corner (a diagonal stroke)
// stay apart instead of growing into the square around them.
bool merge(const RectI& a, const RectI& b) {
  bool overlap = a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
  return overlap && area(a.united(b)) <= area(a) + area(b);
}
}  // namespace

void RectList::add(RectI r) {
  if (r.empty()) return;
  // A merged rectangle may overlap others that the new one did not: merge until none does.
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < rects_.size(); ++i)
      if (merge(rects_[i], r)) {
        r = r.united(rects_[i]);
        rects_.erase(rects_.begin() + static_cast<long>(i));
        merged = true;
        break;
      }
  }
  rects_.push_back(r);
  if (rects_.size() > kMostRects) {
    RectI all = bounds();
    rects_.assign(1, all);
  }
}

RectI RectList::bounds() const {
  RectI out;
  for (const RectI& r : rects_) out = out.united(r);
  return out;
}

void RectList::clip(int width, int height) {
  for (RectI& r : rects_) {
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
    r = x1 <= x0 || y1 <= y0 ? RectI{} : RectI{x0, y0, x1 - x0, y1 - y0};
  }
  std::erase_if(rects_, [](const RectI& r) { return r.empty(); });
}

}  // namespace rr
