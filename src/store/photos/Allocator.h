#pragma once
// How the process's memory allocator is held to what the application really uses. glibc gives each busy
// thread an arena of its own (up to eight per processor) and keeps freed memory in them, so a few minutes of
// parallel image work left a gigabyte resident that nothing used. Free functions; on other C libraries they
// do nothing.

namespace corvane::memory {

/// Limits the allocator to a few arenas and keeps image-sized blocks in them for reuse. Call first thing in
/// main, before any thread starts; a MALLOC_ARENA_MAX set in the environment is left as it stands.
void boundAllocator();

/// Gives the allocator's free pages back to the system. Any thread; takes a few milliseconds, so call it
/// off the main thread after a large job (an import) has let go of its memory.
void releaseFreeMemory();

}  // namespace corvane::memory
