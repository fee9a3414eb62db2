/*
 * Plays sound effects under the saved sound switch. Attack, dead and hit sounds each draw on a
 * pool of channels, so several of a kind can overlap, while orb and button have one channel each.
 * The channels come from onStart, which has to run before any effect is played.
 */
#include "game/audio/sound_player_script.h"

#include "platform/scene/registry.h"
#include "platform/scene/context.h"
#include "platform/store/settings_store.h"

namespace rr {

namespace {
constexpr float kAttackVolume = 0.025f;
constexpr float kHitVolume = 0.25f;
// A negative volume tells playPooled to leave the channel's volume as it is; 0 would be applied as
// silence.
constexpr float kKeepVolume = -1.0f;

// The sound switch is read on every request: exactly 1 means on.
bool soundOn(Context& context) { return context.store().getInt("SOUND", 0) == 1; }
}  // namespace

void SoundPlayerScript::describe(ComponentInfo& info) {
  info.field("audioSOUND_ATTACK", &SoundPlayerScript::audioSOUND_ATTACK)
      .field("audioSOUND_DEAD", &SoundPlayerScript::audioSOUND_DEAD)
      .field("audioSOUND_HIT", &SoundPlayerScript::audioSOUND_HIT)
      .field("audioSOUND_ORB", &SoundPlayerScript::audioSOUND_ORB)
      .field("audioSOUND_BUTTON", &SoundPlayerScript::audioSOUND_BUTTON)
      .handler("PlaySoundButton", &SoundPlayerScript::PlaySoundButton);
}

void SoundPlayerScript::onStart() {
  // Every channel is made once here, so that playing an effect allocates nothing.
  for (size_t i = 0; i < kPoolSize; ++i) {
    m_audioSoundAttacks[i] = &object().addComponent<AudioChannel>();
    m_audioSoundDeads[i] = &object().addComponent<AudioChannel>();
    m_audioSoundHits[i] = &object().addComponent<AudioChannel>();
  }
  m_audioSoundOrb = &object().addComponent<AudioChannel>();
  m_audioSoundButton = &object().addComponent<AudioChannel>();
}

// Takes the first idle channel in pool order: while the first two are sounding, a third request
// uses the third. Null entries are skipped.
void SoundPlayerScript::playPooled(Pool& pool, const AudioClipRef& clip, float volume) {
  if (!soundOn(context())) return;
  for (AudioChannel* channel : pool) {
    if (!channel || channel->isPlaying()) continue;
    channel->setClip(clip);
    if (volume >= 0) channel->volume = volume;
    channel->play();
    return;
  }
  // All ten busy: the request is dropped.
}

// A request made while the channel is still playing is dropped, not restarted, so quick repeated
// presses give one sound until it ends.
void SoundPlayerScript::playSingle(AudioChannel* channel, const AudioClipRef& clip) {
  if (!soundOn(context()) || !channel || channel->isPlaying()) return;
  channel->setClip(clip);
  channel->play();
}

void SoundPlayerScript::PlaySoundAttack() { playPooled(m_audioSoundAttacks, audioSOUND_ATTACK, kAttackVolume); }
void SoundPlayerScript::PlaySoundDead() { playPooled(m_audioSoundDeads, audioSOUND_DEAD, kKeepVolume); }
void SoundPlayerScript::PlaySoundHit() { playPooled(m_audioSoundHits, audioSOUND_HIT, kHitVolume); }
void SoundPlayerScript::PlaySoundOrb() { playSingle(m_audioSoundOrb, audioSOUND_ORB); }
void SoundPlayerScript::PlaySoundButton() { playSingle(m_audioSoundButton, audioSOUND_BUTTON); }

}  // namespace rr
