// The floor of a physics step: the same boxes in flat arrays, moved by a plain loop and swept for
// overlaps along x, with nothing else around them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

#include "platform/platform.h"

namespace rr::bench {

class FlatBoxes {
 public:
  // Takes the world bounds of every enabled collider on an active object, and each object's
  // position, as they are now.
  explicit FlatBoxes(World& world) {
    for (auto& up : world.objects()) {
      positions_.push_back(up->localPosition());
      if (!up->activeInHierarchy()) continue;
      for (auto& c : up->components())
        if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && box->enabled())
          boxes_.push_back(box->worldBounds());
    }
    order_.resize(boxes_.size());
    std::iota(order_.begin(), order_.end(), size_t{0});
  }

  // One frame: every object moves a little, every box with it, and the overlapping pairs are
  // counted.
  size_t step() {
    for (Vec3& p : positions_) p.x += 0.25f;
    for (RectF& b : boxes_) {
      b.x += 0.25f;
      if (b.x > 1000) b.x -= 2000;
    }
    std::sort(order_.begin(), order_.end(),
              [&](size_t a, size_t b) { return boxes_[a].x < boxes_[b].x; });
    size_t pairs = 0;
    for (size_t i = 0; i < order_.size(); ++i) {
      const RectF& a = boxes_[order_[i]];
      for (size_t j = i + 1; j < order_.size(); ++j) {
        const RectF& b = boxes_[order_[j]];
        if (b.x >= a.x + a.w) break;
        if (b.y < a.y + a.h && a.y < b.y + b.h) ++pairs;
      }
    }
    return pairs;
  }

  size_t boxes() const { return boxes_.size(); }

 private:
  std::vector<Vec3> positions_;
  std::vector<RectF> boxes_;
  std::vector<size_t> order_;
};

}  // namespace rr::bench
