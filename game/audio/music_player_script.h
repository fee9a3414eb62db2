// The scene's music: three looping tracks (title, play, over), each on a channel of its own, under
// the saved sound switch. Remembers the track started last so that the sound button can resume it.
#pragma once

#include <cstdint>

#include "platform/audio/audio.h"
#include "platform/scene/object.h"

namespace rr {

class ComponentInfo;

class MusicPlayerScript : public Behaviour {
 public:
  static void describe(ComponentInfo& info);

  // Track numbers of intCurrentMusic.
  static constexpr int32_t kMusicTitle = 0;
  static constexpr int32_t kMusicPlay = 1;
  static constexpr int32_t kMusicOver = 2;

  AudioClipRef audioMUSIC_TITLE;
  AudioClipRef audioMUSIC_PLAY;
  AudioClipRef audioMUSIC_OVER;

  void onStart() override;

  void PlayMusicTitle();
  void PlayMusicPlay();
  void PlayMusicOver();
  // Stops every track; not gated by the sound switch.
  void StopMusic();
  bool isPlayMusicTitle() const;
  bool isPlayMusicPlay() const;
  bool isPlayMusicOver() const;
  void setCurrentMusic(int32_t intMusic);
  // Starts the track started last again, from its beginning, when the sound is on.
  void PlayCurrentMusic();

  int32_t currentMusic() const { return intCurrentMusic; }

 private:
  void playTrack(AudioChannel* channel, const AudioClipRef& clip, int32_t number);

  // Created at start, owned by this behaviour's object.
  AudioChannel* m_audioMusicTitle = nullptr;
  AudioChannel* m_audioMusicPlay = nullptr;
  AudioChannel* m_audioMusicOver = nullptr;
  int32_t intCurrentMusic = 0;
};

}  // namespace rr
