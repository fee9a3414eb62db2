// The pause overlay: while the game is paused (and the run has not ended), a dimmed panel over
// the screen says PAUSED and holds the resume control.
#pragma once

#include "game/field/play_field.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;

class PauseOverlayScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // ---- scene settings ----
  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  ObjectRef PANEL;  // shown while paused: the dim, the text and the resume button

  void onStart() override;
  void onTick() override;
};

}  // namespace rr
