// Clicks on buttons: a press and a release of the pointer over the same clickable button. The
// canvas drawn last takes the pointer first; a click selects its button in the event system and
// calls the button's handlers.
#pragma once

#include <cstdint>

namespace rr {

class Input;
class World;

class ButtonClicks {
 public:
  // Called once a frame, after the input step: a press notes the clickable button under the
  // pointer, a release over that same button, still clickable, clicks it.
  void update(World& world, const Input& input);

 private:
  uint64_t pressed_ = 0;  // object id of the button pressed, 0 for none
};

}  // namespace rr
