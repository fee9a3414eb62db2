/*
 * Runs SDL's lazy set-up inside a static's initialiser, so concurrent callers wait until it is
 * done.
 */
#include "platform/backends/sdl/sdl_workers.h"

#include <SDL.h>

#include "platform/core/worker_pool.h"

namespace rr {

void readySdlForWorkers() {
  static const bool ready = [] {
    SDL_SIMDGetAlignment();  // works out the processor's features
    SDL_AudioCVT cvt;
    // Building alone makes SDL choose its converters; cvt is never run.
    SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, 22050, AUDIO_F32SYS, 2, 44100);
    WorkerPool::shared().atThreadEnd([] { SDL_TLSCleanup(); });
    return true;
  }();
  (void)ready;
}

}  // namespace rr
