// The one seedable random-number generator of a run, so that a headless run replays exactly.
#pragma once

#include <cstdint>

namespace rr {

class Random {
 public:
  explicit Random(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  // Integer in [a, b); a >= b gives a.
  int range(int a, int b);
  // Float in [a, b].
  float rangeFloat(float a, float b);
  uint64_t next();

 private:
  uint64_t s_[4];
};

}  // namespace rr
