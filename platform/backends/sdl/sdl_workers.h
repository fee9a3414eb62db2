// SDL keeps what it needs per thread (its error message) until SDL_TLSCleanup, which it calls by
// itself only on the threads it made. The worker pool's threads are ours and decode through SDL.
#pragma once

namespace rr {

// Has each thread of the worker pool free SDL's data for it as it ends. Called wherever SDL
// work is handed to the pool; only the first call adds anything.
void freeSdlDataOfWorkerThreads();

}  // namespace rr
