// The input model the game reads: the primary pointer, the touches, the back key and the merged
// gamepad, plus the input-action layer. Updated once at the start of every frame.
#pragma once

#include <vector>

#include "platform/devices.h"
#include "platform/input/actions.h"

namespace rr {

class Input {
 public:
  // Takes the device's report for this frame and delivers the input-action notifications.
  void update(const RawInput& raw);

  // Primary pointer: the mouse while its button is held, else the first touch.
  bool pointerDown() const { return held_ && !wasHeld_; }  // button 0 went down this frame
  bool pointerUp() const { return !held_ && wasHeld_; }
  bool pointerHeld() const { return held_; }
  Vec2 pointerPosition() const { return position_; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool backKeyDown() const { return back_; }
  const GamepadState& gamepad() const { return pad_; }
  bool quitRequested() const { return quit_; }

  InputSystem& actions() { return actions_; }

 private:
  bool held_ = false;
  bool wasHeld_ = false;
  Vec2 position_;
  std::vector<Touch> touches_;
  bool back_ = false;
  bool quit_ = false;
  GamepadState pad_;
  InputSystem actions_;
};

}  // namespace rr
