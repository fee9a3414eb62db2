/*
 * Reduces each frame's raw input to one pointer, the mouse before the first touch, with held and
 * newly pressed states, then feeds the gamepad to the action maps.
 */
#include "platform/input/input.h"

namespace rr {

void Input::update(const RawInput& raw) {
  wasHeld_ = held_;
  touches_ = raw.touches;

  bool held = false;
  bool isMouse = pointerIsMouse_;
  int touchId = pointerTouchId_;
  if (raw.mouseHeld) {
    held = true;
    isMouse = true;
    position_ = raw.mousePosition;
  } else if (!touches_.empty()) {
    held = true;
    isMouse = false;
    touchId = touches_.front().id;
    position_ = touches_.front().position;
  }
  bool samePointer = isMouse == pointerIsMouse_ && (isMouse || touchId == pointerTouchId_);
  // Going from touch 3 to touch 5 between two frames counts as a new press, though held_ stayed
  // true.
  down_ = held && (!wasHeld_ || !samePointer);
  held_ = held;
  if (held) {
    pointerIsMouse_ = isMouse;
    pointerTouchId_ = touchId;
  }

  back_ = raw.backPressed;
  quit_ = quit_ || raw.quit;
  hidden_ = raw.hidden;
  pad_ = raw.gamepad;
  actions_.update(pad_);
}

}  // namespace rr
