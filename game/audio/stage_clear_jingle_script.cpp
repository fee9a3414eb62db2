/*
 * Turns the controller's lasting clear state into one start of the jingle per clear, by comparing
 * each tick with the one before.
 */
#include "game/audio/stage_clear_jingle_script.h"

#include "game/audio/sound_switch.h"
#include "game/flow/main_game_script.h"
#include "platform/scene/context.h"
#include "platform/scene/registry.h"

namespace rr {

void StageClearJingleScript::describe(ComponentInfo& info) {
  info.field("SCRIPT_MAIN_GAME", &StageClearJingleScript::SCRIPT_MAIN_GAME)
      .field("audioJINGLE_CLEAR", &StageClearJingleScript::audioJINGLE_CLEAR);
}

void StageClearJingleScript::onStart() {
  m_audioJingle = &object().addComponent<AudioChannel>();
  m_wasClearing = false;
}

void StageClearJingleScript::onTick() {
  const bool clearing =
      SCRIPT_MAIN_GAME && SCRIPT_MAIN_GAME->STOP && SCRIPT_MAIN_GAME->stageClearPending();
  const bool started = clearing && !m_wasClearing;
  // Stored before the early return below, so a clear that begins with the sound off stays silent
  // even if the switch is turned on during the delay.
  m_wasClearing = clearing;
  if (!started || !soundOn(context().store()) || !m_audioJingle || !audioJINGLE_CLEAR) return;
  m_audioJingle->setClip(audioJINGLE_CLEAR);
  m_audioJingle->play();
}

}  // namespace rr
