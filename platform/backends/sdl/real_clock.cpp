/*
 * Paces frames and measures their length. At the end of a frame waitNextFrame moves the deadline
 * on by one period; then it either waits for the deadline itself or leaves that to repeated calls
 * of frameDue. Both ways end in arrive, which takes the time since the last frame's start as the
 * new delta.
 */
#include "platform/backends/sdl/real_clock.h"

#include <SDL.h>

#include <algorithm>

namespace rr {

namespace {
// Sleep ends this far before the deadline; the rest is spun, since sleeps overshoot.
constexpr double kSpinSeconds = 0.002;
}  // namespace

RealClock::TimeSource RealClock::sdlTime() {
  return {[] { return static_cast<uint64_t>(SDL_GetPerformanceCounter()); },
          static_cast<uint64_t>(SDL_GetPerformanceFrequency()),
          [](uint32_t ms) { SDL_Delay(ms); }};
}

RealClock::RealClock(std::shared_ptr<LoopPause> pause, int frameRate, TimeSource time,
                     Pacing pacing)
    : pause_(std::move(pause)), time_(std::move(time)), pacing_(pacing) {
  if (time_.frequency == 0) time_.frequency = 1;
  if (frameRate > 0) delta_ = 1.0 / frameRate;
}

bool RealClock::schedule(int targetFps, uint64_t now) {
  const double freq = static_cast<double>(time_.frequency);
  // With no target rate the period is 0, so the deadline is at once reached.
  const uint64_t period = targetFps > 0 ? static_cast<uint64_t>(freq / targetFps) : 0;
  if (!started_) {
    started_ = true;
    frameStart_ = now;
    deadline_ = now;
  }
  bool paused = pause_ && pause_->happened;
  if (pause_) pause_->happened = false;

  // Added to the old deadline, not to now, so that small delays do not add up over many frames.
  deadline_ += period;
  // Stood still, or fell behind by more than a frame: start afresh from now rather than rushing
  // frames out to catch up.
  if (paused || now > deadline_ + period) deadline_ = now;
  return paused;
}

void RealClock::arrive(uint64_t now, bool paused, int targetFps) {
  double elapsed = static_cast<double>(now - frameStart_) / static_cast<double>(time_.frequency);
  frameStart_ = now;
  if (paused) {
    // The time spent standing still is left out: at 60 frames per second the delta is 1/60 however
    // long the pause was.
    delta_ = targetFps > 0 ? 1.0 / targetFps : delta_;
  } else {
    delta_ = std::clamp(elapsed, 0.0, kMaxDelta);
  }
}

bool RealClock::frameDue() {
  if (pacing_ == Pacing::Wait || !started_) return true;
  const uint64_t now = time_.now();
  if (now < deadline_) return false;
  const double freq = static_cast<double>(time_.frequency);
  const uint64_t period = targetFps_ > 0 ? static_cast<uint64_t>(freq / targetFps_) : 0;
  // At 60 frames per second, more than about 67 ms past the deadline counts as a standstill.
  const bool stood = period > 0 && now - deadline_ > kStandstillPeriods * period;
  arrive(now, pausedBefore_ || stood, targetFps_);
  return true;
}

void RealClock::waitNextFrame(int targetFps) {
  uint64_t now = time_.now();
  const bool paused = schedule(targetFps, now);
  if (pacing_ == Pacing::Poll) {
    // Kept for frameDue, which times the frame once the deadline has come.
    targetFps_ = targetFps;
    pausedBefore_ = paused;
    return;
  }
  const double freq = static_cast<double>(time_.frequency);
  const uint64_t period = targetFps > 0 ? static_cast<uint64_t>(freq / targetFps) : 0;
  if (period > 0) {
    const uint64_t spin = static_cast<uint64_t>(kSpinSeconds * freq);
    while (now < deadline_) {
      uint64_t left = deadline_ - now;
      if (left > spin) {
        double ms = static_cast<double>(left - spin) * 1000.0 / freq;
        // With 10 ms left it sleeps 8 and spins the last 2; with 2.5 ms left the half millisecond
        // is too short to sleep and all of it is spun.
        if (ms >= 1.0) time_.sleep(static_cast<uint32_t>(ms));
      }
      now = time_.now();
    }
  }
  arrive(now, paused, targetFps);
}

}  // namespace rr
