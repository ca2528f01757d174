#pragma once
// The code libvips generates at run time. Some of its steps (the vertical Lanczos reduction that every scaled
// photo goes through among them) compile a small vector program through liborc as they are built and free it
// with the image, so an import compiles and frees such code for every photo on every worker at once. The
// liborc this platform ships (0.4.33) allocates code under its own lock but frees it without that lock, and a
// free that merges a neighbouring block while another worker frees or allocates corrupts liborc's list of code
// blocks and the heap under it: imports of a few thousand photos died in malloc or in liborc. This file puts
// every compile and every free libvips asks of liborc under one lock of the process, so the vector code can
// stay on. Free functions, safe on any thread.

#include <cstdint>

namespace corvane::imaging {

/// True when the calls through which libvips compiles and frees its vector code reach the locked ones here,
/// which depends on how the program was linked. When false, libvips must not generate code (startVips then
/// turns it off).
bool vectorCodeIsGuarded();

/// How many vector programs libvips has compiled, and how many it has freed, through the lock since the
/// process started.
struct VectorCodeCounts {
    std::int64_t compiled = 0;
    std::int64_t freed = 0;
};
VectorCodeCounts vectorCodeCounts();

}  // namespace corvane::imaging
