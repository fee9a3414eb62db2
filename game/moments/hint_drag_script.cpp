/*
 * Decides at start, from a stored flag, whether the hint shows, then on each unfrozen tick
 * compares the held pointer with the one last recorded. A move while the player is in control
 * dismisses the hint and saves the flag; until then the hand follows a sine around its starting x.
 */
#include "game/moments/hint_drag_script.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/scene/context.h"
#include "platform/scene/registry.h"
#include "platform/store/settings_store.h"
#include "platform/ui/ui.h"

namespace rr {

namespace {

constexpr const char* kHintDone = "HINT_DRAG_DONE";
constexpr float kTwoPi = 6.2831853f;

}  // namespace

void HintDragScript::describe(ComponentInfo& info) {
  info.field("SCRIPT_MAIN_GAME", &HintDragScript::SCRIPT_MAIN_GAME)
      .field("SCRIPT_COCKROACH", &HintDragScript::SCRIPT_COCKROACH)
      .field("UI_HINT_DRAG", &HintDragScript::UI_HINT_DRAG)
      .field("HINT_HAND", &HintDragScript::HINT_HAND)
      .field("SWAY", &HintDragScript::SWAY)
      .field("SWAY_TICKS", &HintDragScript::SWAY_TICKS);
}

void HintDragScript::onStart() {
  shown_ = context().store().getInt(kHintDone, 0) != 1;
  if (SceneObject* hint = UI_HINT_DRAG.get()) hint->setActive(shown_);
  if (RectTransform* hand = HINT_HAND.get()) handX_ = hand->anchoredPosition.x;
}

void HintDragScript::onTick() {
  if (!shown_) return;
  const MainGameScript* game = SCRIPT_MAIN_GAME.get();
  const CockroachScript* roach = SCRIPT_COCKROACH.get();
  if (field::frozen(game) || !roach) return;

  // A drag that moves the cockroach: the pointer held and moved once the entry walk is over.
  const Input& input = context().input();
  // Stays empty while the pointer is up, so a new press only records a starting place and a tap at
  // another spot is no drag.
  std::optional<Vec2> pointer;
  if (input.pointerHeld()) pointer = input.pointerPosition();
  const bool dragged = pointer && lastPointer_ &&
                       (pointer->x != lastPointer_->x || pointer->y != lastPointer_->y);
  // Recorded before the control check, so movement during the entry walk is used up and cannot
  // count as a drag later.
  lastPointer_ = pointer;
  if (dragged && field::inControl(*roach)) {
    dismiss();
    return;
  }

  if (RectTransform* hand = HINT_HAND.get()) {
    const int32_t period = SWAY_TICKS > 0 ? SWAY_TICKS : 1;
    // With SWAY_TICKS 60, tick 15 gives phase 0.25 and puts the hand SWAY to the right; tick 45
    // puts it SWAY to the left.
    const float phase = static_cast<float>(ticks_ % period) / static_cast<float>(period);
    hand->anchoredPosition.x = handX_ + SWAY * std::sin(kTwoPi * phase);
  }
  ++ticks_;
}

void HintDragScript::dismiss() {
  shown_ = false;
  if (SceneObject* hint = UI_HINT_DRAG.get()) hint->setActive(false);
  SettingsStore& store = context().store();
  store.setInt(kHintDone, 1);
  store.save();
}

}  // namespace rr
