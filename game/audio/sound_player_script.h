// The scene's sound effects under the saved sound switch: attack, dead and hit each have a pool of
// ten channels so that up to ten of them overlap; orb and button have one channel each.
#pragma once

#include <array>
#include <cstddef>

#include "platform/audio/audio.h"
#include "platform/scene/object.h"

namespace rr {

class ComponentInfo;

class SoundPlayerScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  static constexpr size_t kPoolSize = 10;
  using Pool = std::array<AudioChannel*, kPoolSize>;

  AudioClipRef audioSOUND_ATTACK;
  AudioClipRef audioSOUND_DEAD;
  AudioClipRef audioSOUND_HIT;
  AudioClipRef audioSOUND_ORB;
  AudioClipRef audioSOUND_BUTTON;

  void onStart() override;

  void PlaySoundAttack();
  void PlaySoundDead();
  void PlaySoundHit();
  void PlaySoundOrb();
  // Bound to the scenes' buttons.
  void PlaySoundButton();

  // Read-only views of the channels, for tools and tests.
  const Pool& attackPool() const { return m_audioSoundAttacks; }
  const Pool& deadPool() const { return m_audioSoundDeads; }
  const Pool& hitPool() const { return m_audioSoundHits; }
  const AudioChannel* orbChannel() const { return m_audioSoundOrb; }
  const AudioChannel* buttonChannel() const { return m_audioSoundButton; }

 private:
  // Plays on the lowest idle slot of the pool; a negative volume leaves the channel's own.
  void playPooled(Pool& pool, const AudioClipRef& clip, float volume);
  void playSingle(AudioChannel* channel, const AudioClipRef& clip);

  // Ten empty slots from construction, filled at start.
  Pool m_audioSoundAttacks{};
  Pool m_audioSoundDeads{};
  Pool m_audioSoundHits{};
  AudioChannel* m_audioSoundOrb = nullptr;
  AudioChannel* m_audioSoundButton = nullptr;
};

}  // namespace rr
