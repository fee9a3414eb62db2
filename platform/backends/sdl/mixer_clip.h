// One sound clip of the mixer, decoded whole into a chunk in the open device's format. Decoding
// an OGG track takes tens of milliseconds, so it can run as a job of the worker pool and loading
// return at once; the chunk is taken only once that job has ended, so that nothing else (the
// mixer's callback least of all) ever sees a chunk being made. WAV goes through SDL_mixer's
// loader, OGG through our own Vorbis decoder where the build has one: SDL_mixer's loader locks
// the audio device while it decodes OGG, which would stall the mixer and every channel call of
// the frame thread for as long.
#pragma once

#include <SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/sdl/vorbis_decoder.h"
#include "platform/core/worker_pool.h"

namespace rr {

class MixerClip {
 public:
  // Called on the decoding thread before it decodes `file`.
  using BeforeDecode = std::function<void(const std::filesystem::path& file)>;

  // Whether an OGG clip can be decoded beside a playing mixer (without SDL_mixer's loader).
  static bool decodesOggApart();

  // Decodes `file` on the worker pool, or here, before returning, where `onWorker` is false or
  // the pool has no thread; an Ogg Vorbis file with our own decoder where `isVorbis` is set.
  MixerClip(std::filesystem::path file, bool isVorbis, MixerFormat format, bool onWorker,
            BeforeDecode beforeDecode = {});
  // Calls off the decode or waits for it, and frees the chunk; the mixer must no longer play it.
  ~MixerClip();
  MixerClip(const MixerClip&) = delete;
  MixerClip& operator=(const MixerClip&) = delete;

  const std::filesystem::path& file() const { return file_; }
  // The decode has ended, one way or the other: finish() does not wait.
  bool decoded() const { return made_->done.load(std::memory_order_acquire); }
  // Ends the decode: waits for it, or decodes here if no thread has begun it yet. Then the chunk
  // (null when the decode failed) and the decoder's message may be read.
  void finish();
  Mix_Chunk* chunk() const { return made_->chunk; }
  const std::string& error() const { return made_->error; }

 private:
  // What the decode makes, shared with the job that makes it rather than the clip itself.
  struct Made {
    std::vector<Uint8> samples;  // what an OGG chunk plays, held here while the chunk lives
    Mix_Chunk* chunk = nullptr;  // written by the decode, read after finish()
    std::string error;           // likewise
    std::atomic<bool> done{false};
  };
  static void decode(const std::filesystem::path& file, bool isVorbis, const MixerFormat& format,
                     const BeforeDecode& beforeDecode, Made& made);

  std::filesystem::path file_;
  std::shared_ptr<Made> made_ = std::make_shared<Made>();
  PoolTask decoding_;
};

}  // namespace rr
