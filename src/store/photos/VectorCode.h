#pragma once
// The code libvips generates at run time. Some of its steps (the vertical Lanczos reduction that every scaled
// photo goes through among them) compile a small vector program through liborc as they are built and free it
// with the image, so an import compiles and frees such code for every photo on every worker at once. The
// liborc this platform ships (0.4.33) allocates code under its own lock but frees it without that lock, and a
// free that merges a neighbouring block while another worker frees or allocates corrupts liborc's list of code
// blocks and the heap under it: imports of a few thousand photos died in malloc or in liborc. This file stands
// in front of every function of liborc's that compiles or frees code, for every library of the process, and
// calls liborc's under one lock of the process; the vector code is turned on only once a reduction has been
// seen to go through it. Free functions, safe on any thread.

#include <QString>

#include <cstdint>

namespace corvane::imaging {

/// Turns libvips' vector code off until startVectorCode turns it on, remembering whether it was on
/// (VIPS_NOVECTOR turns it off as libvips starts). startVips calls it, once libvips has started.
void holdVectorCode();

/// The first call (any thread) turns libvips' vector code on, builds one small reduction, and sees the code it
/// compiles, and frees with it, go through the lock; when they do, and every function of liborc's that compiles
/// or frees code is the locking one for every library, the vector code stays on; otherwise it is turned off for
/// the rest of the process and the log says why. Nothing else may build a libvips pipeline meanwhile: the image
/// steps of Vips.h that build one call this first, and later calls wait for the first and give its answer. It
/// takes some milliseconds (liborc's first programs), so main asks for it on a worker once the window shows.
/// False also when the vector code was off before (holdVectorCode), or libvips did not start.
bool startVectorCode();

/// How many vector programs have been compiled, and how many times code was freed, through the lock since the
/// process started.
struct VectorCodeCounts {
    std::int64_t compiled = 0;
    std::int64_t freed = 0;
};
VectorCodeCounts vectorCodeCounts();

/// Why the vector code cannot be trusted, after a small reduction whose building compiled `compiled` programs
/// through the lock and whose building and letting go freed code `freed` times through it, with `unguarded` the
/// first function of liborc's that compiles or frees code and is not the locking one for every library (empty
/// when there is none). Empty when it can be trusted: every program compiled was freed through the lock too.
QString vectorCodeDoubt(std::int64_t compiled, std::int64_t freed, const QString& unguarded);

}  // namespace corvane::imaging
