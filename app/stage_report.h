// How one play of a stage went, for measuring difficulty: whether the stage was cleared or lost
// and on which frame, when control began, the first hit, the hit points lost and the share of the
// goal uncovered. It watches the first play scene of a run from outside, frame by frame, and
// counts what would be unfair: an obstacle, enemy or block appearing next to the cockroach, and
// enemy shots that start outside the screen.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace rr {

class World;

class StageReport {
 public:
  // After frame `frame` (counted from 0) has run. True once the stage has been cleared or lost.
  bool observe(const World& world, int64_t frame);
  // One JSON object.
  std::string text() const;

 private:
  bool seen_ = false;  // a play scene has been found
  std::string scene_;
  std::string outcome_ = "playing";
  int64_t frame_ = 0;
  std::optional<int64_t> controlFrame_;
  std::optional<int64_t> firstHit_;
  int hits_ = 0;
  float hpLost_ = 0;
  float lastHp_ = 0;
  int32_t lastGrace_ = 0;
  double goal_ = 0;  // share of the goal, 0 to 1
  int appearedNear_ = 0;
  int shotsFromOffScreen_ = 0;
  std::unordered_set<uint64_t> known_;  // what has been seen on the field

  void lookForNewcomers(const World& world, const class CockroachScript& roach, bool counting);
};

}  // namespace rr
