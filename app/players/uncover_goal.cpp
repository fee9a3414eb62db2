// The careful player's goal while it is not after a healing item: the covered cell of the picture
// nearest to the cockroach. Counting a whole mask costs a quarter of a million pixels, so each
// cell's count is kept with the state of the mask it was counted in, and counted again only where
// the picture may have changed: under the brush every frame, the target before it is taken, and
// the rest now and then, as enemies shot down uncover the picture too.
#include "app/players/uncover_goal.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rr {

namespace {

constexpr int kCellPixels = 8;       // mask pixels along a side of a cell
constexpr int kRecountFrames = 200;  // a full count: enemies shot down uncover the picture too
constexpr int kGiveUpFrames = 160;   // a target not reached by then is left for another
constexpr float kStampHalf = 20.0f;  // the brush spans 40 units up and right of the cockroach
constexpr float kArrived = 1.5f;

float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

void UncoverGoal::noteMaskChanges(const MaskView& mask) {
  if (mask.owner != maskOwner_ || mask.uncovered < maskUncovered_) {
    maskBuiltState_ = ++maskState_;  // another mask, or this one built again
  } else if (mask.uncovered != maskUncovered_) {
    ++maskState_;
  }
  maskOwner_ = mask.owner;
  maskUncovered_ = mask.uncovered;
}

void UncoverGoal::countCovered(const MaskView& mask) {
  const int cellsX = mask.width / kCellPixels, cellsY = mask.height / kCellPixels;
  const auto cells = static_cast<size_t>(cellsX * cellsY);
  if (cellsX != cellsX_ || cellsY != cellsY_ || cellCovered_.size() != cells) {
    cellsX_ = cellsX;
    cellsY_ = cellsY;
    cellCovered_.assign(cells, 0);
    countedAt_.assign(cells, -1);
  }
  for (size_t c = 0; c < cells; ++c) {
    if (countedAt_[c] == maskState_) continue;  // counted as it is
    // Uncovered pixels stay uncovered: a cell counted empty on this mask stays empty.
    if (cellCovered_[c] == 0 && countedAt_[c] >= maskBuiltState_) {
      countedAt_[c] = maskState_;
      continue;
    }
    cellCovered_[c] = coveredIn(mask, static_cast<int>(c));
    countedAt_[c] = maskState_;
  }
}

int UncoverGoal::coveredIn(const MaskView& mask, int cell) const {
  return mask.coveredIn<kCellPixels>((cell % cellsX_) * kCellPixels,
                                     (cell / cellsX_) * kCellPixels, kCellPixels);
}

int UncoverGoal::liveCovered(const MaskView& mask, int cell) const {
  const auto c = static_cast<size_t>(cell);
  return countedAt_[c] == maskState_ ? cellCovered_[c] : coveredIn(mask, cell);
}

Vec2 UncoverGoal::next(const FieldView& view) {
  const MaskView& mask = view.mask;
  if (!mask.pixels || mask.width < kCellPixels || mask.height < kCellPixels) return view.roach;
  noteMaskChanges(mask);
  if (cellCovered_.empty() || ++framesSinceCount_ >= kRecountFrames ||
      cellsX_ != mask.width / kCellPixels) {
    countCovered(mask);
    framesSinceCount_ = 0;
  }
  const float cellUnits = mask.unitsPerPixel * kCellPixels;
  // The cells under the cockroach's brush, where the picture changes every frame.
  {
    auto cellAt = [&](float field, float origin, int cells) {
      return std::clamp(static_cast<int>((field - origin) / cellUnits), 0, cells - 1);
    };
    float reach = 2 * kStampHalf + cellUnits;
    int x0 = cellAt(view.roach.x - cellUnits, mask.origin.x, cellsX_);
    int x1 = cellAt(view.roach.x + reach, mask.origin.x, cellsX_);
    int y0 = cellAt(view.roach.y - cellUnits, mask.origin.y, cellsY_);
    int y1 = cellAt(view.roach.y + reach, mask.origin.y, cellsY_);
    for (int cy = y0; cy <= y1; ++cy)
      for (int cx = x0; cx <= x1; ++cx) {
        int c = cy * cellsX_ + cx;
        const auto at = static_cast<size_t>(c);
        if (cellCovered_[at] > 0 && countedAt_[at] != maskState_) {
          cellCovered_[at] = coveredIn(mask, c);
          countedAt_[at] = maskState_;
        }
      }
  }
  // Where the cockroach uncovers a cell: the brush centred on the cell's centre.
  auto goalX = [&](int cx) {
    return std::clamp(mask.origin.x + (static_cast<float>(cx) + 0.5f) * cellUnits - kStampHalf,
                      view.lo.x, view.hi.x);
  };
  auto goalY = [&](int cy) {
    return std::clamp(mask.origin.y + (static_cast<float>(cy) + 0.5f) * cellUnits - kStampHalf,
                      view.lo.y, view.hi.y);
  };
  auto goalOf = [&](int cell) { return Vec2{goalX(cell % cellsX_), goalY(cell / cellsX_)}; };

  if (target_ >= 0) {
    bool arrived = length(goalOf(target_) - view.roach) < kArrived;
    if (arrived || ++framesOnTarget_ > kGiveUpFrames || liveCovered(mask, target_) == 0) {
      cellCovered_[static_cast<size_t>(target_)] = 0;
      countedAt_[static_cast<size_t>(target_)] = -1;
      target_ = -1;
    }
  }
  // The nearest cell that is still covered, the fuller ones first among near ones; counts may be
  // stale, so the one chosen is counted again before it is taken. Among equal costs the first
  // cell wins.
  const float lean = preferUp_ ? -0.01f : 0.01f;
  while (target_ < 0) {
    // Rows are taken from the cockroach's outwards, and a row is passed over when even a cell of
    // it straight above or below the cockroach, full, could not beat the best so far: a cell's
    // distance is at least its row's, and fullness only adds.
    float bestCost = std::numeric_limits<float>::infinity();
    auto weighRow = [&](int cy) {
      const float gy = goalY(cy);
      const float dy = std::fabs(gy - view.roach.y);
      // A hair under the row's distance, so that rounding in a cell's own cannot undercut it.
      const float atLeast = (dy < 1e-3f ? 0.0f : dy * 0.9999f) + lean * gy;
      const int first = cy * cellsX_;
      if (atLeast > bestCost || (atLeast == bestCost && first > target_)) return;
      for (int cx = 0; cx < cellsX_; ++cx) {
        int covered = cellCovered_[static_cast<size_t>(first + cx)];
        if (covered == 0) continue;
        Vec2 g{goalX(cx), gy};
        float fullness = static_cast<float>(covered) / (kCellPixels * kCellPixels);
        float cost = length(g - view.roach) + 40.0f * (1.0f - fullness) + lean * g.y;
        if (cost < bestCost || (cost == bestCost && first + cx < target_)) {
          bestCost = cost;
          target_ = first + cx;
        }
      }
    };
    int home = std::clamp(
        static_cast<int>((view.roach.y + kStampHalf - mask.origin.y) / cellUnits), 0, cellsY_ - 1);
    weighRow(home);
    for (int d = 1; home - d >= 0 || home + d < cellsY_; ++d) {
      if (home - d >= 0) weighRow(home - d);
      if (home + d < cellsY_) weighRow(home + d);
    }
    if (target_ < 0) return view.roach;  // all uncovered
    int live = liveCovered(mask, target_);
    cellCovered_[static_cast<size_t>(target_)] = live;
    countedAt_[static_cast<size_t>(target_)] = maskState_;
    if (live == 0) target_ = -1;
    framesOnTarget_ = 0;
  }
  return goalOf(target_);
}

}  // namespace rr
