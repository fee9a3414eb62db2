/*
 * Plays the three music tracks through one helper, which checks the sound switch, restarts the
 * track's channel and records its number for PlayCurrentMusic. The channels are created in
 * onStart; before that their pointers are null, and play, stop and query calls do nothing or
 * answer false.
 */
#include "game/audio/music_player_script.h"

#include "platform/scene/registry.h"
#include "platform/scene/context.h"
#include "platform/store/settings_store.h"

namespace rr {

namespace {
constexpr float kMusicVolume = 0.25f;

// The sound switch is read on every request: exactly 1 means on.
bool soundOn(Context& context) { return context.store().getInt("SOUND", 0) == 1; }
}  // namespace

void MusicPlayerScript::describe(ComponentInfo& info) {
  info.field("audioMUSIC_TITLE", &MusicPlayerScript::audioMUSIC_TITLE)
      .field("audioMUSIC_PLAY", &MusicPlayerScript::audioMUSIC_PLAY)
      .field("audioMUSIC_OVER", &MusicPlayerScript::audioMUSIC_OVER)
      .handler("PlayMusicTitle", &MusicPlayerScript::PlayMusicTitle)
      .handler("PlayMusicPlay", &MusicPlayerScript::PlayMusicPlay)
      .handler("PlayMusicOver", &MusicPlayerScript::PlayMusicOver)
      .handler("StopMusic", &MusicPlayerScript::StopMusic)
      .handler("PlayCurrentMusic", &MusicPlayerScript::PlayCurrentMusic)
      .handler("setCurrentMusic", &MusicPlayerScript::setCurrentMusic);
}

void MusicPlayerScript::onStart() {
  m_audioMusicTitle = &object().addComponent<AudioChannel>();
  m_audioMusicPlay = &object().addComponent<AudioChannel>();
  m_audioMusicOver = &object().addComponent<AudioChannel>();
  intCurrentMusic = kMusicTitle;
}

// Leaves the other two channels alone, so a caller changing tracks has to stop the old one itself.
// The number is recorded only when the track is started: with the sound off, PlayMusicPlay leaves
// intCurrentMusic at 0 after onStart, and PlayCurrentMusic would later start the title unless
// setCurrentMusic(1) was called.
void MusicPlayerScript::playTrack(AudioChannel* channel, const AudioClipRef& clip, int32_t number) {
  if (!soundOn(context()) || !channel) return;
  if (channel->isPlaying()) channel->stop();
  channel->setClip(clip);
  channel->loop = true;
  channel->volume = kMusicVolume;
  channel->play();
  intCurrentMusic = number;
}

void MusicPlayerScript::PlayMusicTitle() { playTrack(m_audioMusicTitle, audioMUSIC_TITLE, kMusicTitle); }
void MusicPlayerScript::PlayMusicPlay() { playTrack(m_audioMusicPlay, audioMUSIC_PLAY, kMusicPlay); }
void MusicPlayerScript::PlayMusicOver() { playTrack(m_audioMusicOver, audioMUSIC_OVER, kMusicOver); }

void MusicPlayerScript::StopMusic() {
  for (AudioChannel* channel : {m_audioMusicTitle, m_audioMusicPlay, m_audioMusicOver})
    if (channel && channel->isPlaying()) channel->stop();
}

bool MusicPlayerScript::isPlayMusicTitle() const { return m_audioMusicTitle && m_audioMusicTitle->isPlaying(); }
bool MusicPlayerScript::isPlayMusicPlay() const { return m_audioMusicPlay && m_audioMusicPlay->isPlaying(); }
bool MusicPlayerScript::isPlayMusicOver() const { return m_audioMusicOver && m_audioMusicOver->isPlaying(); }

// Only records the number, without starting or stopping anything. It is not checked: a value
// outside 0 to 2 makes PlayCurrentMusic do nothing.
void MusicPlayerScript::setCurrentMusic(int32_t intMusic) { intCurrentMusic = intMusic; }

void MusicPlayerScript::PlayCurrentMusic() {
  if (!soundOn(context())) return;
  switch (intCurrentMusic) {
    case kMusicTitle: PlayMusicTitle(); break;
    case kMusicPlay: PlayMusicPlay(); break;
    case kMusicOver: PlayMusicOver(); break;
    default: break;
  }
}

}  // namespace rr
