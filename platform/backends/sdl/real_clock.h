// The window's clock: frames on an absolute deadline of the performance counter. SDL_Delay rounds
// to milliseconds and oversleeps, so we sleep short of the deadline and spin the rest. A frame that
// is late by more than a whole period moves the deadline instead of catching up, and after the
// loop stood still (window minimised, app in the background) the next frame time is one period.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/devices.h"

namespace rr {

// Set by the input source when ticking stopped for a while; taken by the clock.
struct LoopPause {
  bool happened = false;
};

class RealClock : public Clock {
 public:
  struct TimeSource {
    std::function<uint64_t()> now;          // counter ticks
    uint64_t frequency = 1;                 // ticks per second
    std::function<void(uint32_t ms)> sleep;
  };
  static TimeSource sdlTime();

  // `frameRate` gives the first frame's time, before any frame has been timed.
  RealClock(std::shared_ptr<LoopPause> pause, int frameRate, TimeSource time = sdlTime());

  double deltaSeconds() const override { return delta_; }
  void waitNextFrame(int targetFps) override;

  // Frame times above this are cut to it, so that a stall does not throw objects across the field.
  static constexpr double kMaxDelta = 0.1;

 private:
  std::shared_ptr<LoopPause> pause_;
  TimeSource time_;
  bool started_ = false;
  uint64_t deadline_ = 0;
  uint64_t frameStart_ = 0;
  double delta_ = 0;
};

}  // namespace rr
