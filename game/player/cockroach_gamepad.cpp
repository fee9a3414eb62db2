// The cockroach's gamepad: the actions of PlayerControls drive LEFT_STICK, BUTTON_WEST and
// BUTTON_SOUTH, which the frame tick reads; an on-screen button switches the gamepad off and on.
#include "game/player/cockroach_script.h"
#include "platform/input/input.h"
#include "platform/scene/context.h"
#include "platform/scene/world.h"
#include "platform/ui/ui.h"

namespace rr {

void CockroachScript::onCreated() { setUpActions(); }

// The callbacks only store the latest input; playStep acts on it in the frame tick. A held stick
// or button therefore works on every playing tick, without further events.
void CockroachScript::setUpActions() {
  playerControls = std::make_unique<PlayerControls>(context().input().actions());
  PlayerControls::GamePlayActions actions = playerControls->GamePlay();
  using Context = InputAction::CallbackContext;
  actions.Move().addPerformed([this](const Context& c) { LEFT_STICK = c.readVec2(); });
  // Without this reset the last stick vector would stay in LEFT_STICK and playStep would keep
  // moving the cockroach after release.
  actions.Move().addCanceled([this](const Context&) { LEFT_STICK = {0, 0}; });
  actions.AttackA().addPerformed([this](const Context&) { BUTTON_WEST = true; });
  actions.AttackA().addCanceled([this](const Context&) { BUTTON_WEST = false; });
  actions.AttackB().addPerformed([this](const Context&) { BUTTON_SOUTH = true; });
  actions.AttackB().addCanceled([this](const Context&) { BUTTON_SOUTH = false; });
}

void CockroachScript::onEnabled() {
  // The guard covers a call that comes before setUpActions has built the controls.
  if (playerControls) playerControls->GamePlay().Enable();
}

void CockroachScript::onDisabled() {
  if (playerControls) playerControls->GamePlay().Disable();
}

// Flips the map between enabled and disabled. The choice is not stored, so a later onEnabled
// switches the map on whatever was chosen here.
void CockroachScript::OnButtonJoystickPressed() {
  if (playerControls) {
    PlayerControls::GamePlayActions actions = playerControls->GamePlay();
    if (actions.enabled())
      actions.Disable();
    else
      actions.Enable();
  }
  // The button must not stay selected.
  if (auto* events = context().world().findObjectOfType<EventSystem>()) events->setSelected(nullptr);
}

// Reads the map's real state at the end of a tick, so the face follows changes from onEnabled and
// onDisabled too.
void CockroachScript::refreshJoystickFace() {
  SceneObject* button = context().world().findByName("BUTTON_JOYSTICK");
  if (!button || !playerControls) return;
  if (auto* image = button->getComponent<Image>())
    image->setSprite(playerControls->GamePlay().enabled() ? SPRITE_BUTTON_JOYSTICK_ON
                                                          : SPRITE_BUTTON_JOYSTICK_OFF);
}

}  // namespace rr
