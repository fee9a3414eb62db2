/*
 * Registers the three audio behaviours, each under a text name equal to its class name.
 */
#include "game/audio/music_player_script.h"
#include "game/audio/sound_player_script.h"
#include "game/audio/stage_clear_jingle_script.h"
#include "platform/scene/registry.h"

namespace rr {

void registerAudio(Registry& registry) {
  registry.add<MusicPlayerScript>("MusicPlayerScript");
  registry.add<SoundPlayerScript>("SoundPlayerScript");
  registry.add<StageClearJingleScript>("StageClearJingleScript");
}

}  // namespace rr
