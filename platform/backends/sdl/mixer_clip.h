// One sound clip of the mixer, decoded whole into a chunk in the open device's format. Decoding
// an OGG track takes tens of milliseconds, so it can run on a worker thread of its own and
// loading return at once; the chunk is taken only once the worker has been joined, so that
// nothing else (the mixer's callback least of all) ever sees a chunk being made. WAV goes through
// SDL_mixer's loader, OGG through our own Vorbis decoder where the build has one: SDL_mixer's
// loader locks the audio device while it decodes OGG, which would stall the mixer and every
// channel call of the frame thread for as long.
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/sdl/vorbis_decoder.h"

namespace rr {

class MixerClip {
 public:
  // Called on the decoding thread before it decodes `file`.
  using BeforeDecode = std::function<void(const std::filesystem::path& file)>;

  // Whether an OGG clip can be decoded beside a playing mixer (without SDL_mixer's loader).
  static bool decodesOggApart();

  // Decodes `file` on a worker, or here, before returning, where `onWorker` is false or no
  // thread can be started; an Ogg Vorbis file with our own decoder where `isVorbis` is set.
  MixerClip(std::filesystem::path file, bool isVorbis, MixerFormat format, bool onWorker,
            BeforeDecode beforeDecode = {});
  // Waits for the decode and frees the chunk; the mixer must no longer play it.
  ~MixerClip();
  MixerClip(const MixerClip&) = delete;
  MixerClip& operator=(const MixerClip&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // The decode has ended, one way or the other: finish() does not wait.
  bool decoded() const { return done_.load(std::memory_order_acquire); }
  // Waits for the decode to end. Then the chunk (null when the decode failed) and the decoder's
  // message may be read.
  void finish();
  Mix_Chunk* chunk() const { return chunk_; }
  const std::string& error() const { return error_; }

 private:
  void decode();

  std::filesystem::path file_;
  bool isVorbis_;
  MixerFormat format_;
  BeforeDecode beforeDecode_;
  std::vector<Uint8> samples_;  // what an OGG chunk plays, held here while the chunk lives
  Mix_Chunk* chunk_ = nullptr;  // written by the decoding thread, read after finish()
  std::string error_;           // likewise
  std::atomic<bool> done_{false};
  std::thread worker_;
};

}  // namespace rr
