// The stage-clear jingle: a short phrase on a channel of its own, started once when the controller
// freezes the field for a cleared stage, so that the ticks before the next stage are not silent.
// Gated by the saved sound switch like every other effect.
#pragma once

#include "game/field/play_field.h"
#include "platform/audio/audio.h"
#include "platform/scene/object.h"
#include "platform/scene/ref.h"

namespace rr {

class ComponentInfo;

class StageClearJingleScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  Ref<MainGameScript> SCRIPT_MAIN_GAME;
  AudioClipRef audioJINGLE_CLEAR;

  void onStart() override;
  void onTick() override;

  // Read-only view of the channel, for tools and tests.
  const AudioChannel* jingleChannel() const { return m_audioJingle; }

 private:
  // Created at start, owned by this behaviour's object.
  AudioChannel* m_audioJingle = nullptr;
  // Whether the controller was already frozen for a clear at the last tick: the jingle starts on
  // the change, not on every tick of the delay.
  bool m_wasClearing = false;
};

}  // namespace rr
