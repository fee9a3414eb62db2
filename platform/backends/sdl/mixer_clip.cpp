/*
 * Decodes one sound file into a mixer chunk, either in the constructor or as a pool job, and frees
 * the chunk with the clip. Both ways run the same static decode, which writes only to the shared
 * Made and sets done last.
 */
#include "platform/backends/sdl/mixer_clip.h"

#include <SDL.h>

#include <utility>

#include "platform/backends/sdl/sdl_workers.h"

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
    : file_(std::move(file)) {
  if (!onWorker) {
    decode(file_, isVorbis, format, beforeDecode, *made_);
    return;
  }
  readySdlForWorkers();
  // The job holds copies and a share of made_, never `this`, so it does not depend on the clip's
  // address.
  decoding_ = WorkerPool::shared().submit(
      WorkLane::Decode, [file = file_, isVorbis, format, before = std::move(beforeDecode),
                         made = made_] { decode(file, isVorbis, format, before, *made); });
}

MixerClip::~MixerClip() {
  decoding_.callOff();
  if (made_->chunk) Mix_FreeChunk(made_->chunk);
}

void MixerClip::finish() { decoding_.wait(); }

void MixerClip::decode(const std::filesystem::path& file, bool isVorbis, const MixerFormat& format,
                       const BeforeDecode& beforeDecode, Made& made) {
  if (beforeDecode) beforeDecode(file);
#ifdef RR_VORBISFILE
  if (isVorbis) {
    if (decodeVorbis(file, format, made.samples, made.error)) {
      // The chunk points into samples without copying, so the vector must not change afterwards.
      made.chunk = Mix_QuickLoad_RAW(made.samples.data(), static_cast<Uint32>(made.samples.size()));
      if (!made.chunk) made.error = Mix_GetError();
    }
    // Stored after chunk and error: a thread that sees true through decoded() also sees both.
    made.done.store(true, std::memory_order_release);
    return;
  }
#else
  (void)isVorbis;
  (void)format;
#endif
  // SDL keeps its error message per thread: it is read here, on the thread that failed.
  made.chunk = Mix_LoadWAV(file.string().c_str());
  if (!made.chunk) made.error = Mix_GetError();
  made.done.store(true, std::memory_order_release);
}

}  // namespace rr
