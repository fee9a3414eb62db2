#include "platform/backends/sdl/sdl_workers.h"

#include <SDL.h>

#include "platform/core/worker_pool.h"

namespace rr {

void freeSdlDataOfWorkerThreads() {
  static const bool added = [] {
    WorkerPool::shared().atThreadEnd([] { SDL_TLSCleanup(); });
    return true;
  }();
  (void)added;
}

}  // namespace rr
