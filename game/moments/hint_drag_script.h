// The first-play hint: until a new player's first drag, the lower panel says "DRAG TO MOVE" with
// a hand that slides to and fro. The first drag that moves the cockroach hides it for good
// (HINT_DRAG_DONE = 1); the first-run reset brings it back.
#pragma once

#include <cstdint>
#include <optional>

#include "game/field/play_field.h"
#include "platform/core/math.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;
class RectTransform;

class HintDragScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  Ref<CockroachScript> SCRIPT_COCKROACH;
  ObjectRef UI_HINT_DRAG;          // the hint: its words and its hand
  Ref<RectTransform> HINT_HAND;    // the hand that slides
  float SWAY = 80;                 // canvas units the hand slides to each side
  int32_t SWAY_TICKS = 60;         // one slide there and back

  void onStart() override;
  void onTick() override;

 private:
  void dismiss();

  bool shown_ = false;
  float handX_ = 0;
  int32_t ticks_ = 0;
  std::optional<Vec2> lastPointer_;
};

}  // namespace rr
