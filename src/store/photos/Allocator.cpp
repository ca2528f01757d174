#include "store/photos/Allocator.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace corvane::memory {

void boundAllocator() {
#if defined(__GLIBC__)
    // Two arenas: the import's workers spend their time decoding, not allocating, so they barely contend.
    // (Leaving large blocks to mmap instead costs a fifth more processor time in page faults and zeroing.)
    if (!std::getenv("MALLOC_ARENA_MAX")) mallopt(M_ARENA_MAX, 2);
#endif
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace corvane::memory
