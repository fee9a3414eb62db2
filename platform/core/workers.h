// Independent pieces of work spread over threads, for start-up work that would otherwise run one
// piece after another on the frame thread (the pictures of a scene decoded as it loads).
#pragma once

#include <cstddef>
#include <functional>

namespace rr {

// Calls work(i) once for every i below `count`, on this thread and on up to `mostThreads` - 1
// threads of its own, all joined before it returns; in turn on this thread where the build has no
// threads. Each call must touch only what belongs to its own i. An exception from a call is
// thrown again here once every thread has ended (the first one, when several throw).
// `threadEnds`, when given, runs last on each thread of its own: where a library frees what it
// kept for that thread.
void forEachOnWorkers(size_t count, size_t mostThreads, const std::function<void(size_t)>& work,
                      const std::function<void()>& threadEnds = {});

// Hands back to the system the memory left free in the allocator's pools. Each thread that
// allocates gets a pool of its own, and what a worker's pool holds when the worker ends stays
// with the process otherwise: a scene's decodes would leave a little more each time. Called once
// a round of work on threads is done, outside frames of play.
void returnFreedMemory();

// The threads the machine runs at once, at least 1.
size_t hardwareThreads();
// Whether the build has threads at all.
bool workersAvailable();

}  // namespace rr
