// The changed parts of a texture as a few rectangles: a new rectangle is merged only with those it
// overlaps (and only where the merged one covers little more), so that stamps apart stay apart
// and each is uploaded on its own. Rectangles may overlap a little; a texel in two is simply
// composed and uploaded twice.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace rr {

class RectList {
 public:
  RectList() = default;
  RectList(RectI r) { add(r); }

  void add(RectI r);
  void add(const RectList& other) {
    for (const RectI& r : other.rects_) add(r);
  }
  void clear() { rects_.clear(); }
  bool empty() const { return rects_.empty(); }
  const std::vector<RectI>& rects() const { return rects_; }
  // The smallest rectangle holding them all.
  RectI bounds() const;
  // Every rectangle cut to 0..width x 0..height; those left empty go.
  void clip(int width, int height);

 private:
  // Past this many, the list becomes its bounds: a frame of scattered writes is one upload.
  static constexpr size_t kMostRects = 32;
  std::vector<RectI> rects_;
};

}  // namespace rr
