// The system allocator set up for a game that plays for hours on several threads.
#pragma once

namespace rr {

// Every thread allocates from one pool of the allocator from now on. With a pool per thread, a
// picture decoded on a worker is freed, once its scene goes, into that worker's pool, where it
// stays in pieces: resident memory then swung by tens of megabytes from scene to scene, as the
// pools kept more or less of it. Called before the worker threads start. Does nothing where the
// allocator has no such setting.
void shareOneAllocatorPool();

}  // namespace rr
