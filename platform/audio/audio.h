// Audio model: clips by name and channels that hold a clip, a loop flag and a volume and can play,
// stop and tell whether they play. The device is SDL_mixer in a window and simulated headless.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/scene/object.h"

namespace rr {

class Log;

struct AudioClip {
  std::string name;
  float lengthSeconds = 0;
  int handle = -1;
};

using AudioClipRef = std::shared_ptr<const AudioClip>;

class Audio {
 public:
  Audio(AudioDevice& device, std::filesystem::path soundsDir, Log& log);
  ~Audio();
  // Loads "NAME.wav" or "NAME.ogg" from the sounds folder once; null (with a log line) when absent.
  AudioClipRef clip(const std::string& name);
  AudioDevice& device() { return device_; }

  // Book-keeping for the dump.
  void notePlay(const std::string& clipName) { ++plays_[clipName]; }
  const std::map<std::string, int>& plays() const { return plays_; }
  void track(class AudioChannel* c) { channels_.push_back(c); }
  void untrack(class AudioChannel* c);
  // Clip names of the channels now playing, in channel creation order.
  std::vector<std::string> playing() const;

 private:
  AudioDevice& device_;
  std::filesystem::path dir_;
  Log& log_;
  std::map<std::string, AudioClipRef> clips_;
  std::map<std::string, int> plays_;
  std::vector<AudioChannel*> channels_;
};

// An audio source on an object. Its device channel is opened with the component and closed with it.
class AudioChannel : public Component {
 public:
  ~AudioChannel() override;
  const AudioClipRef& clip() const { return clip_; }
  void setClip(AudioClipRef c) { clip_ = std::move(c); }
  bool loop = false;
  float volume = 1.0f;
  // Plays the clip from its beginning (stopping it first if it plays).
  void play();
  void stop();
  bool isPlaying() const;

 private:
  int channel();
  AudioClipRef clip_;
  int channel_ = -1;
  Audio* audio_ = nullptr;
};

}  // namespace rr
