/*
 * Fixes at compile time whether the build has threads, and passes loops on to the process's shared
 * pool.
 */
#include "platform/core/workers.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <thread>

#include "platform/core/worker_pool.h"

namespace rr {

namespace {
// A browser build without threads runs everything on the page's thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

bool workersAvailable() { return kThreads; }

void returnFreedMemory() {
#if defined(__GLIBC__)
  // The 0 keeps no spare room at the heap's top; without glibc this function does nothing.
  malloc_trim(0);
#endif
}

// The standard lets hardware_concurrency() return 0 for an unknown count, which becomes 1 here.
size_t hardwareThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

void forEachOnWorkers(size_t count, size_t mostThreads, const std::function<void(size_t)>& work) {
  WorkerPool::shared().forEach(count, mostThreads, work);
}

}  // namespace rr
