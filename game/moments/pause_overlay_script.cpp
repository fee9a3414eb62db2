/*
 * Hides the panel at start, then on each tick shows it only while the game is paused but not
 * stopped. A null game counts as not paused, and setActive is called only when the state changes.
 */
#include "game/moments/pause_overlay_script.h"

#include "game/field/play_field.h"
#include "platform/scene/registry.h"

namespace rr {

void PauseOverlayScript::describe(ComponentInfo& info) {
  info.field("SCRIPT_MAIN_GAME", &PauseOverlayScript::SCRIPT_MAIN_GAME)
      .field("PANEL", &PauseOverlayScript::PANEL);
}

void PauseOverlayScript::onStart() {
  if (SceneObject* panel = PANEL.get()) panel->setActive(false);
}

void PauseOverlayScript::onTick() {
  const MainGameScript* game = SCRIPT_MAIN_GAME.get();
  SceneObject* panel = PANEL.get();
  if (!panel) return;
  bool paused = game && field::paused(*game) && !field::stopped(*game);
  if (panel->activeSelf() != paused) panel->setActive(paused);
}

}  // namespace rr
