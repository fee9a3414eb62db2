// How the careful player chooses its drag, apart from the pointer that carries it out (see
// careful_player.h): a dodge of what would hit the cockroach within the next second, on the way to
// a healing item when hurt, else to the covered part of the picture nearest to it.
#pragma once

#include <cstdint>
#include <vector>

#include "app/players/field_view.h"

namespace rr {

// The drag the careful player chooses for one frame, from what it sees; kept apart from the
// pointer so that the benchmark and the tests can call it on a field of their own.
class CarefulPlanner {
 public:
  explicit CarefulPlanner(uint64_t seed);
  // The cockroach's displacement for this frame, within its step and its bounds.
  Vec2 plan(const FieldView& view);
  // Frames ahead that a move is checked against what comes.
  static constexpr int kHorizon = 40;

 private:
  static constexpr size_t kDrags = 26;  // five speeds along each axis, and the step to the goal

  Vec2 goalFor(const FieldView& view);
  Vec2 sweepGoal(const FieldView& view);
  void countCovered(const MaskView& mask);
  void noteMaskChanges(const MaskView& mask);
  int coveredIn(const MaskView& mask, int cell) const;
  int liveCovered(const MaskView& mask, int cell) const;

  std::vector<const FieldBox*> near_;  // this frame's hazards within reach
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
  bool preferUp_ = true;  // seeded tie-break between cells at the same distance
};

}  // namespace rr
