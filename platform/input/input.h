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

  // Primary pointer: the mouse while its button is held, else the first touch. A change of the
  // pointer that holds it (the mouse taking over from a finger, or the first finger lifting
  // while another stays) counts as a new press, so a drag never jumps from one finger to another.
  bool pointerDown() const { return down_; }  // button 0 went down this frame
  bool pointerUp() const { return !held_ && wasHeld_; }
  bool pointerHeld() const { return held_; }
  // Where the pointer is while held; kept from the last held frame after it is let go.
  Vec2 pointerPosition() const { return position_; }
  const std::vector<Touch>& touches() const { return touches_; }
  bool backKeyDown() const { return back_; }
  const GamepadState& gamepad() const { return pad_; }
  // Stays true once a device asked to quit.
  bool quitRequested() const { return quit_; }
  // The game was out of sight (window hidden or minimised, app or page in the background) since
  // the previous frame; true for this one frame.
  bool wentHidden() const { return hidden_; }

  InputSystem& actions() { return actions_; }

 private:
  bool held_ = false;
  bool wasHeld_ = false;
  bool down_ = false;
  // Which pointer held the button last: the mouse, or the touch of this id.
  bool pointerIsMouse_ = true;
  int pointerTouchId_ = 0;
  Vec2 position_;
  std::vector<Touch> touches_;
  bool back_ = false;
  bool quit_ = false;
  bool hidden_ = false;
  GamepadState pad_;
  InputSystem actions_;
};

}  // namespace rr
