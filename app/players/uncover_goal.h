// Where the careful player goes to uncover the picture when it is not after a healing item: the
// covered cell of the mask nearest to the cockroach, the fuller ones first among near ones, held
// until it is reached, uncovered or given up.
#pragma once

#include <cstdint>
#include <vector>

#include "app/players/field_view.h"

namespace rr {

class UncoverGoal {
 public:
  // `preferUp` breaks ties between cells at the same distance.
  explicit UncoverGoal(bool preferUp) : preferUp_(preferUp) {}
  // The cockroach's goal on this frame's field: the place where its brush covers the target
  // cell, or where it is when the field has no mask or nothing is left to uncover.
  Vec2 next(const FieldView& view);

 private:
  void countCovered(const MaskView& mask);
  void noteMaskChanges(const MaskView& mask);
  int coveredIn(const MaskView& mask, int cell) const;
  int liveCovered(const MaskView& mask, int cell) const;

  std::vector<int> cellCovered_;  // covered pixels of each cell of the mask
  // The mask's state when each cell was last counted, or -1 when its figure is not a count. A
  // figure counted in the present state is what counting again would give.
  std::vector<int64_t> countedAt_;
  int64_t maskState_ = 0;       // goes up whenever the mask may have changed
  int64_t maskBuiltState_ = 0;  // the state when this mask was new: pixels only get uncovered since
  uint64_t maskOwner_ = 0;
  int64_t maskUncovered_ = -1;
  int cellsX_ = 0, cellsY_ = 0;
  int target_ = -1;  // the cell being uncovered
  int framesOnTarget_ = 0;
  int framesSinceCount_ = 0;
  bool preferUp_ = true;
};

}  // namespace rr
