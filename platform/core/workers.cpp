/*
 * Spreads indexed calls over the calling thread and its helpers, which all draw from one shared
 * counter until it reaches the count. A failure is held until the helpers are joined, then thrown
 * again.
 */
#include "platform/core/workers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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
  malloc_trim(0);
#endif
}

// hardware_concurrency may give 0 when the number is unknown.
size_t hardwareThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

void forEachOnWorkers(size_t count, size_t mostThreads, const std::function<void(size_t)>& work,
                      const std::function<void()>& threadEnds) {
  const size_t threads = kThreads ? std::min(count, std::max<size_t>(mostThreads, 1)) : 1;
  // Here the first exception leaves at once and skips the remaining indices, and `threadEnds` is
  // not called.
  if (threads <= 1) {
    for (size_t i = 0; i < count; ++i) work(i);
    return;
  }
  std::atomic<size_t> next{0};
  std::mutex failedMutex;
  std::exception_ptr failed;
  auto drain = [&] {
    for (size_t i; (i = next.fetch_add(1)) < count;) {
      try {
        // An exception leaving a thread's function would end the process, so it is caught here and
        // the other indices still run.
        work(i);
      } catch (...) {
        std::lock_guard lock(failedMutex);
        if (!failed) failed = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  // A thread that cannot be had leaves its share to the others.
  try {
    // Starts at 1 because the calling thread drains too: 4 threads means 3 helpers.
    for (size_t t = 1; t < threads; ++t)
      helpers.emplace_back([&] {
        drain();
        if (threadEnds) threadEnds();
      });
  } catch (const std::system_error&) {
  }
  drain();
  for (std::thread& h : helpers) h.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace rr
