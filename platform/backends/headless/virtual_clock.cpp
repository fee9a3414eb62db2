/*
 * Counts frames without waiting; the step is 1 / frameRate until a given step's frame is reached,
 * then that step holds until the next one.
 */
#include "platform/backends/headless/headless.h"

namespace rr {

VirtualClock::VirtualClock(int frameRate, std::vector<ClockStep> steps)
    : seconds_(1.0 / frameRate), steps_(std::move(steps)) {
  takeSteps();
}

void VirtualClock::waitNextFrame(int) {
  ++frame_;
  takeSteps();
}

void VirtualClock::takeSteps() {
  for (; nextStep_ < steps_.size() && steps_[nextStep_].frame <= frame_; ++nextStep_)
    seconds_ = steps_[nextStep_].seconds;
}

}  // namespace rr
