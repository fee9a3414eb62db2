/*
 * Finds sound files by name, loads them through the audio device and keeps the clips for later
 * calls, while channels play them. A channel fetches the Audio from the context on its first play
 * and registers there; stop, isPlaying and the destructor then use the stored pointer. The tracked
 * pointers are not owned, so a channel takes itself off the list as it dies.
 */
#include "platform/audio/audio.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/resource_name.h"
#include "platform/scene/context.h"

namespace rr {

Audio::Audio(AudioDevice& device, std::filesystem::path soundsDir, Log& log)
    : device_(device), dir_(std::move(soundsDir)), log_(log) {}

Audio::~Audio() = default;

AudioClipRef Audio::clip(const std::string& name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  if (!isResourceName(name)) return nullptr;
  // With both files present the .wav wins.
  for (const char* ext : {".wav", ".ogg"}) {
    auto file = dir_ / (name + ext);
    if (!std::filesystem::is_regular_file(file)) continue;
    auto info = device_.loadClip(file);
    // Nothing is stored on failure, so the next call for this name tries the device again.
    if (!info) {
      log_.write("Sound \"" + name + "\" cannot be read: " + file.string());
      return nullptr;
    }
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->lengthSeconds = info->lengthSeconds;
    c->handle = info->handle;
    clips_[name] = c;
    return c;
  }
  return nullptr;
}

void Audio::untrack(AudioChannel* c) {
  channels_.erase(std::remove(channels_.begin(), channels_.end(), c), channels_.end());
}

std::vector<std::string> Audio::playing() const {
  std::vector<std::string> out;
  for (AudioChannel* c : channels_)
    if (c->clip() && c->isPlaying()) out.push_back(c->clip()->name);
  return out;
}

AudioChannel::~AudioChannel() {
  if (channel_ >= 0 && audio_) {
    audio_->device().closeChannel(channel_);
    audio_->untrack(this);
  }
}

int AudioChannel::channel() {
  // audio_ is set together with channel_, which is why the other methods test channel_ before they
  // use audio_.
  if (channel_ < 0) {
    audio_ = &context().audio();
    channel_ = audio_->device().openChannel();
    audio_->track(this);
  }
  return channel_;
}

void AudioChannel::play() {
  if (!clip_) return;
  int ch = channel();
  audio_->device().play(ch, clip_->handle, loop, volume);
  audio_->notePlay(clip_->name);
}

void AudioChannel::stop() {
  if (channel_ >= 0) audio_->device().stop(channel_);
}

bool AudioChannel::isPlaying() const { return channel_ >= 0 && audio_->device().isPlaying(channel_); }

}  // namespace rr
