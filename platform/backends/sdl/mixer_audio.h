// Audio channels on SDL_mixer. Every channel of the game is a mixer channel of its own, all of
// them reserved so that nothing else picks one; the mixer grows when the game opens more. Clips
// are WAV or OGG, checked by their signature before the decoder sees them. The window pauses the
// channels while the game stands still (pauseMixer).
//
// Loading a clip reads its length from the file's headers and leaves the decoding to the worker
// pool (MixerClip), so that a scene's music does not hold up its first frame.
// Playing a clip whose decode has not ended waits for that clip alone. A decode that fails is
// logged once it has ended (the frame after, or when the clip is played) and the clip stays
// silent. Where the length cannot be read from the headers (an OGG that is not Vorbis among
// them), or the build has no threads, SDL_mixer's loader decodes the clip while it loads.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/backends/sdl/mixer_clip.h"
#include "platform/backends/sdl/sdl_subsystem.h"
#include "platform/devices.h"

namespace rr {

class Log;

class MixerAudio : public AudioDevice {
 public:
  // What tests watch of the decoding.
  struct DecodeHooks {
    MixerClip::BeforeDecode beforeDecode;  // on the decoding thread, before each decode
    std::function<void()> whenWaiting;     // on the caller's, when a play waits for a decode
  };

  // Null, with the reason in `error`, when no audio device opens.
  static std::unique_ptr<MixerAudio> open(Log& log, std::string* error, DecodeHooks hooks = {});
  ~MixerAudio() override;

  std::optional<ClipInfo> loadClip(const std::filesystem::path& file) override;
  int openChannel() override;
  void closeChannel(int channel) override;
  void play(int channel, int clipHandle, bool loop, float volume) override;
  void stop(int channel) override;
  bool isPlaying(int channel) const override;
  // Logs the decodes that failed since the last frame.
  void advance(double) override;

  int mixerChannels() const { return allocated_; }

  static constexpr int kInitialChannels = 128;

 private:
  MixerAudio(Log& log, std::unique_ptr<SdlSubsystem> audio, DecodeHooks hooks);
  bool valid(int channel) const;
  // Decodes `file` before returning: where its length must come from its samples.
  std::optional<ClipInfo> loadNow(const std::filesystem::path& file);
  // Waits for a clip's decode if it is still going on, and logs it if it failed.
  void finish(int clipHandle);
  float secondsOf(const Mix_Chunk& chunk) const;

  Log& log_;
  std::unique_ptr<SdlSubsystem> audio_;
  int frequency_ = 0;
  int channelsPerFrame_ = 0;
  int bytesPerSample_ = 0;
  MixerFormat format_;
  int allocated_ = 0;
  std::vector<bool> inUse_;
  DecodeHooks hooks_;
  std::vector<std::unique_ptr<MixerClip>> clips_;
  std::vector<int> decoding_;  // clips whose decode has not been finished here yet
};

// Pauses or resumes every channel of the open mixer; does nothing while no mixer is open.
void pauseMixer(bool paused);

}  // namespace rr
