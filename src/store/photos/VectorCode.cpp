#include "store/photos/VectorCode.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#if __has_include(<orc/orc.h>)
#include <orc/orc.h>
#define CORVANE_HAS_ORC 1
#endif

namespace corvane::imaging {
namespace {

#ifdef CORVANE_HAS_ORC
// Recursive, so that a liborc that one day calls its own exported functions from inside these cannot lock
// itself out. liborc's own lock is not the one taken here: a liborc that takes it in its free would then wait
// on itself forever.
std::recursive_mutex& codeLock() {
    // Never destroyed: libvips may free its last programs as the process ends, after static objects are gone.
    static auto* lock = new std::recursive_mutex;
    return *lock;
}
std::atomic<std::int64_t> s_compiled = 0;
std::atomic<std::int64_t> s_freed = 0;

/// The liborc function of that name that this file stands in front of.
template <typename Function>
Function* liborcFunction(const char* name) {
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}
#endif

}  // namespace
}  // namespace corvane::imaging

#ifdef CORVANE_HAS_ORC
// These two take the place of liborc's functions of the same names for every library of the process (the
// program's own definitions come first in the dynamic linker's search), and call liborc's under the lock.
extern "C" {

__attribute__((visibility("default"))) OrcCompileResult orc_program_compile(OrcProgram* program) {
    using namespace corvane::imaging;
    static const auto compile = liborcFunction<OrcCompileResult(OrcProgram*)>("orc_program_compile");
    // Without liborc's compiler, libvips takes its plain C path.
    if (!compile) return ORC_COMPILE_RESULT_UNKNOWN_COMPILE;
    const std::lock_guard lock(codeLock());
    const OrcCompileResult result = compile(program);
    if (ORC_COMPILE_RESULT_IS_SUCCESSFUL(result)) ++s_compiled;
    return result;
}

__attribute__((visibility("default"))) void orc_program_free(OrcProgram* program) {
    using namespace corvane::imaging;
    static const auto release = liborcFunction<void(OrcProgram*)>("orc_program_free");
    if (!release) return;  // nothing was compiled without liborc; a program left unfreed is only memory
    const std::lock_guard lock(codeLock());
    release(program);
    ++s_freed;
}

}  // extern "C"
#endif

namespace corvane::imaging {

bool vectorCodeIsGuarded() {
#ifdef CORVANE_HAS_ORC
    // What the dynamic linker gives any library that asks for these names: libvips binds to the same.
    return dlsym(RTLD_DEFAULT, "orc_program_compile") == reinterpret_cast<void*>(&orc_program_compile) &&
           dlsym(RTLD_DEFAULT, "orc_program_free") == reinterpret_cast<void*>(&orc_program_free) &&
           liborcFunction<void>("orc_program_compile") && liborcFunction<void>("orc_program_free");
#else
    return false;
#endif
}

VectorCodeCounts vectorCodeCounts() {
#ifdef CORVANE_HAS_ORC
    return {s_compiled.load(), s_freed.load()};
#else
    return {};
#endif
}

}  // namespace corvane::imaging
