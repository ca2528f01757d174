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
    // Blocks up to the largest display copy an import decodes (3840 pixels a side, 30 MB) come from the arenas
    // and are reused, photo after photo. glibc's own threshold rises only above the size of a block given
    // back, so every display copy of one camera's photos (all the same size) was mapped afresh, and so were
    // libvips' tile buffers: each page faulted in, zeroed and unmapped again, with a TLB shootdown on every
    // processor the import runs on. Freed memory stays in the arenas up to the trim threshold; an import
    // gives it back when it ends.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

void releaseFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace corvane::memory
