/*
 * Caps glibc's malloc at one arena for the whole process.
 */
#include "platform/core/allocator.h"

#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace rr {

void shareOneAllocatorPool() {
#if defined(__GLIBC__)
  // Arenas that already exist stay in use.
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace rr
