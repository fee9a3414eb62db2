// Audio channels on SDL_mixer. Every channel of the game is a mixer channel of its own, all of
// them reserved so that nothing else picks one; the mixer grows when the game opens more. Clips
// are WAV or OGG, checked by their signature before the decoder sees them. The window pauses the
// channels while the game stands still (pauseMixer).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backends/sdl/sdl_subsystem.h"
#include "platform/devices.h"

namespace rr {

class Log;

class MixerAudio : public AudioDevice {
 public:
  // Null, with the reason in `error`, when no audio device opens.
  static std::unique_ptr<MixerAudio> open(Log& log, std::string* error);
  ~MixerAudio() override;

  std::optional<ClipInfo> loadClip(const std::filesystem::path& file) override;
  int openChannel() override;
  void closeChannel(int channel) override;
  void play(int channel, int clipHandle, bool loop, float volume) override;
  void stop(int channel) override;
  bool isPlaying(int channel) const override;
  void advance(double) override {}

  int mixerChannels() const { return allocated_; }

  static constexpr int kInitialChannels = 128;

 private:
  MixerAudio(Log& log, std::unique_ptr<SdlSubsystem> audio);
  bool valid(int channel) const;

  Log& log_;
  std::unique_ptr<SdlSubsystem> audio_;
  int frequency_ = 0;
  int channelsPerFrame_ = 0;
  int bytesPerSample_ = 0;
  int allocated_ = 0;
  std::vector<bool> inUse_;
  std::vector<Mix_Chunk*> clips_;
};

// Pauses or resumes every channel of the open mixer; does nothing while no mixer is open.
void pauseMixer(bool paused);

}  // namespace rr
