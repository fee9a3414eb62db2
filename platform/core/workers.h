// Independent pieces of work spread over the worker pool's threads, for work that would otherwise
// run one piece after another on the frame thread (the pictures of a scene decoded as it loads).
#pragma once

#include <cstddef>
#include <functional>

namespace rr {

// WorkerPool::forEach on the process's pool: work(i) for every i below `count`, on this thread
// and up to `mostThreads` - 1 of the pool's decoding threads, all ended before it returns.
void forEachOnWorkers(size_t count, size_t mostThreads, const std::function<void(size_t)>& work);

// Hands back to the system the memory left free in the allocator's pools. Each thread that
// allocates gets a pool of its own, and what a worker's pool frees stays with the process
// otherwise: a long play of scene loads grew by 24 MB in a million frames without it. Called once
// a round of work on threads is done, outside frames of play.
void returnFreedMemory();

// The threads the machine runs at once, at least 1.
size_t hardwareThreads();
// Whether the build has threads at all.
bool workersAvailable();

}  // namespace rr
