/*
 * Polls the game controller each tick and plays the clip when its clearing state turns from false
 * to true, on a channel added at start.
 */
#include "game/audio/stage_clear_jingle_script.h"

#include "game/audio/sound_switch.h"
#include "game/field/play_field.h"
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
  const MainGameScript* game = SCRIPT_MAIN_GAME.get();
  // Without a controller this is false, which also rearms the jingle.
  const bool clearing = game && field::stopped(*game) && field::stageClearPending(*game);
  const bool started = clearing && !m_wasClearing;
  // Stored before the checks below, so a clear that begins with the sound off stays silent even if
  // the switch is turned on midway.
  m_wasClearing = clearing;
  if (!started || !soundOn(context().store()) || !m_audioJingle || !audioJINGLE_CLEAR) return;
  m_audioJingle->setClip(audioJINGLE_CLEAR);
  m_audioJingle->play();
}

}  // namespace rr
