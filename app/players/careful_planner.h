// How the careful player chooses its drag, apart from the pointer that carries it out (see
// careful_player.h): a dodge of what would hit the cockroach within the next second, on the way to
// a healing item when hurt, else to the covered part of the picture nearest to it.
#pragma once

#include <cstdint>
#include <vector>

#include "app/players/field_view.h"
#include "app/players/uncover_goal.h"

namespace rr {

// The drag the careful player chooses for one frame, from what it sees; kept apart from the
// pointer so that the benchmark and the tests can call it on a field of their own.
class CarefulPlanner {
 public:
  // `extraMargin` widens the room kept from what comes, in field units: a less steady hand
  // keeps more.
  explicit CarefulPlanner(uint64_t seed, float extraMargin = 0);
  // The cockroach's displacement for this frame, within its step and its bounds.
  Vec2 plan(const FieldView& view);
  // Frames ahead that a move is checked against what comes.
  static constexpr int kHorizon = 40;

 private:
  static constexpr size_t kDrags = 26;  // five speeds along each axis, and the step to the goal

  Vec2 goalFor(const FieldView& view);

  float extraMargin_ = 0;
  std::vector<const FieldBox*> near_;  // this frame's hazards within reach
  UncoverGoal uncover_;
};

}  // namespace rr
