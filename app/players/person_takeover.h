// What both built-in players do when a person touches the screen: the person takes over. The
// built-in finger is lifted for one frame first, and is put down again only a frame after the
// person lets go, so that both the person's press and release are seen as such (a click on a
// button).
#pragma once

#include <utility>

#include "platform/devices.h"

namespace rr {

class PersonTakeover {
 public:
  // True when the person holds the pointer (or just let go) and the built-in player keeps off
  // this frame. `builtInHeld` is the built-in finger, lifted here when the person comes in.
  bool personHas(RawInput& raw, bool& builtInHeld) {
    if (raw.mouseHeld || !raw.touches.empty()) {
      personHolds_ = true;
      if (builtInHeld) {
        builtInHeld = false;
        raw.mouseHeld = false;
        raw.touches.clear();
      }
      return true;
    }
    return std::exchange(personHolds_, false);
  }

 private:
  bool personHolds_ = false;
};

}  // namespace rr
