#include "platform/backends/sdl/mixer_clip.h"

#include <SDL.h>

#include <system_error>
#include <utility>

namespace rr {

bool MixerClip::decodesOggApart() {
#ifdef RR_VORBISFILE
  return true;
#else
  return false;
#endif
}

MixerClip::MixerClip(std::filesystem::path file, bool isVorbis, MixerFormat format, bool onWorker,
                     BeforeDecode beforeDecode)
    : file_(std::move(file)), isVorbis_(isVorbis), format_(format), beforeDecode_(std::move(beforeDecode)) {
  if (onWorker) {
    try {
      worker_ = std::thread([this] {
        decode();
        // SDL's per-thread data (its error message) is freed only for threads SDL made itself.
        SDL_TLSCleanup();
      });
      return;
    } catch (const std::system_error&) {
      // No thread to be had: decode here, as a build without threads does.
    }
  }
  decode();
}

MixerClip::~MixerClip() {
  finish();
  if (chunk_) Mix_FreeChunk(chunk_);
}

void MixerClip::finish() {
  if (worker_.joinable()) worker_.join();
}

void MixerClip::decode() {
  if (beforeDecode_) beforeDecode_(file_);
#ifdef RR_VORBISFILE
  if (isVorbis_) {
    if (decodeVorbis(file_, format_, samples_, error_)) {
      chunk_ = Mix_QuickLoad_RAW(samples_.data(), static_cast<Uint32>(samples_.size()));
      if (!chunk_) error_ = Mix_GetError();
    }
    done_.store(true, std::memory_order_release);
    return;
  }
#endif
  // SDL keeps its error message per thread: it is read here, on the thread that failed.
  chunk_ = Mix_LoadWAV(file_.string().c_str());
  if (!chunk_) error_ = Mix_GetError();
  done_.store(true, std::memory_order_release);
}

}  // namespace rr
