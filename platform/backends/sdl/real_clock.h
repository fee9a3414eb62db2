// The window's clock: frames on an absolute deadline of the performance counter. SDL_Delay rounds
// to milliseconds and oversleeps, so we sleep short of the deadline and spin the rest. A frame that
// is late by more than a whole period moves the deadline instead of catching up, and after the
// loop stood still (window minimised, app in the background) the next frame time is one period.
// On a page, which must not block, the clock does not wait: frameDue says whether the deadline has
// come, and the page calls again later when it has not.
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

  enum class Pacing {
    Wait,  // waitNextFrame sleeps until the next frame's deadline
    Poll,  // waitNextFrame only sets the deadline; frameDue tells when it has come
  };

  // `frameRate` gives the first frame's time, before any frame has been timed.
  RealClock(std::shared_ptr<LoopPause> pause, int frameRate, TimeSource time = sdlTime(),
            Pacing pacing = Pacing::Wait);

  double deltaSeconds() const override { return delta_; }
  void waitNextFrame(int targetFps) override;
  bool frameDue() override;

  // Frame times above this are cut to it, so that a stall does not throw objects across the field.
  static constexpr double kMaxDelta = 0.1;
  // A polled frame this many periods late means that the page stood still (a hidden tab gets no
  // calls): it is timed as one period, as after a pause.
  static constexpr int kStandstillPeriods = 4;

 private:
  // Sets the next deadline; true when the loop had stood still.
  bool schedule(int targetFps, uint64_t now);
  // The frame starts at `now`: its time is taken.
  void arrive(uint64_t now, bool paused, int targetFps);

  std::shared_ptr<LoopPause> pause_;
  TimeSource time_;
  Pacing pacing_;
  int targetFps_ = 0;
  bool pausedBefore_ = false;  // the scheduled frame follows a pause
  bool started_ = false;
  uint64_t deadline_ = 0;
  uint64_t frameStart_ = 0;
  double delta_ = 0;
};

}  // namespace rr
