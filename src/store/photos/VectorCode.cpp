#include "store/photos/VectorCode.h"

#include "platform/Log.h"
#include "store/photos/Vips.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

#include <vips/vector.h>
#include <vips/vips8>

#ifdef CORVANE_HAS_ORC
#include <orc/orc.h>
#endif

namespace corvane::imaging {
namespace {

/// Whether libvips had its vector code on as it started, before holdVectorCode turned it off.
std::atomic<bool> s_vectorCodeWanted = false;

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

/// liborc's `function` called with `arguments` under the lock.
template <typename Result, typename... Arguments>
Result underCodeLock(Result (*function)(Arguments...), Arguments... arguments) {
    const std::lock_guard lock(codeLock());
    return function(arguments...);
}

/// A compile through liborc's `function`, counted when it made code. Without liborc's compiler, libvips takes
/// its plain C path.
template <typename... Arguments>
OrcCompileResult countedCompile(OrcCompileResult (*function)(OrcProgram*, Arguments...), OrcProgram* program,
                                Arguments... arguments) {
    if (!function) return ORC_COMPILE_RESULT_UNKNOWN_COMPILE;
    const OrcCompileResult result = underCodeLock(function, program, arguments...);
    if (ORC_COMPILE_RESULT_IS_SUCCESSFUL(result)) ++s_compiled;
    return result;
}

/// A free through liborc's `function`, counted. Without liborc nothing was compiled; something left unfreed is
/// only memory.
template <typename Code>
void countedFree(void (*function)(Code*), Code* code) {
    if (!function) return;
    underCodeLock(function, code);
    ++s_freed;
}

/// liborc's ready-made `function`, which compiles its own program at its first call: under the lock until one
/// call has returned (the program is compiled by then), then as it is.
template <typename... Arguments>
void compiledOnFirstCall(std::atomic<bool>& ready, void (*function)(Arguments...), Arguments... arguments) {
    if (!function) return;
    if (ready.load(std::memory_order_acquire)) return function(arguments...);
    underCodeLock(function, arguments...);
    ready.store(true, std::memory_order_release);
}
#endif

}  // namespace
}  // namespace corvane::imaging

#ifdef CORVANE_HAS_ORC
// These take the place of liborc's functions of the same names for every library of the process (the program's
// own definitions come first in the dynamic linker's search, once the program exports them: the build's link
// options for the store library do), and call liborc's under the lock. They are every function of the installed
// liborc's headers that compiles or frees code; the rest only describe programs, run them or read them.
extern "C" {

#define CORVANE_ORC_ENTRY __attribute__((visibility("default")))

CORVANE_ORC_ENTRY OrcCompileResult orc_program_compile(OrcProgram* program) {
    static const auto compile = corvane::imaging::liborcFunction<OrcCompileResult(OrcProgram*)>("orc_program_compile");
    return corvane::imaging::countedCompile(compile, program);
}

CORVANE_ORC_ENTRY OrcCompileResult orc_program_compile_for_target(OrcProgram* program, OrcTarget* target) {
    static const auto compile =
        corvane::imaging::liborcFunction<OrcCompileResult(OrcProgram*, OrcTarget*)>("orc_program_compile_for_target");
    return corvane::imaging::countedCompile(compile, program, target);
}

CORVANE_ORC_ENTRY OrcCompileResult orc_program_compile_full(OrcProgram* program, OrcTarget* target,
                                                            unsigned int flags) {
    static const auto compile = corvane::imaging::liborcFunction<OrcCompileResult(OrcProgram*, OrcTarget*, unsigned)>(
        "orc_program_compile_full");
    return corvane::imaging::countedCompile(compile, program, target, flags);
}

/// Allocates a program's code memory, as the compilers above do.
CORVANE_ORC_ENTRY void orc_code_allocate_codemem(OrcCode* code, int size) {
    static const auto allocate = corvane::imaging::liborcFunction<void(OrcCode*, int)>("orc_code_allocate_codemem");
    if (allocate) corvane::imaging::underCodeLock(allocate, code, size);
}

CORVANE_ORC_ENTRY void orc_program_free(OrcProgram* program) {
    static const auto release = corvane::imaging::liborcFunction<void(OrcProgram*)>("orc_program_free");
    corvane::imaging::countedFree(release, program);
}

/// Frees a program's code, keeping the program.
CORVANE_ORC_ENTRY void orc_program_reset(OrcProgram* program) {
    static const auto reset = corvane::imaging::liborcFunction<void(OrcProgram*)>("orc_program_reset");
    corvane::imaging::countedFree(reset, program);
}

CORVANE_ORC_ENTRY void orc_code_free(OrcCode* code) {
    static const auto release = corvane::imaging::liborcFunction<void(OrcCode*)>("orc_code_free");
    corvane::imaging::countedFree(release, code);
}

CORVANE_ORC_ENTRY void orc_memcpy(void* target, const void* source, int n) {
    static const auto copy = corvane::imaging::liborcFunction<void(void*, const void*, int)>("orc_memcpy");
    static std::atomic<bool> ready = false;
    corvane::imaging::compiledOnFirstCall(ready, copy, target, source, n);
}

CORVANE_ORC_ENTRY void orc_memset(void* target, int value, int n) {
    static const auto fill = corvane::imaging::liborcFunction<void(void*, int, int)>("orc_memset");
    static std::atomic<bool> ready = false;
    corvane::imaging::compiledOnFirstCall(ready, fill, target, value, n);
}

#undef CORVANE_ORC_ENTRY

}  // extern "C"
#endif

namespace corvane::imaging {
namespace {

#ifdef CORVANE_HAS_ORC
/// Each function above with its name.
struct OrcEntry {
    const char* name;
    void* function;
};
const OrcEntry kOrcEntries[] = {
    {"orc_program_compile", reinterpret_cast<void*>(&orc_program_compile)},
    {"orc_program_compile_for_target", reinterpret_cast<void*>(&orc_program_compile_for_target)},
    {"orc_program_compile_full", reinterpret_cast<void*>(&orc_program_compile_full)},
    {"orc_code_allocate_codemem", reinterpret_cast<void*>(&orc_code_allocate_codemem)},
    {"orc_program_free", reinterpret_cast<void*>(&orc_program_free)},
    {"orc_program_reset", reinterpret_cast<void*>(&orc_program_reset)},
    {"orc_code_free", reinterpret_cast<void*>(&orc_code_free)},
    {"orc_memcpy", reinterpret_cast<void*>(&orc_memcpy)},
    {"orc_memset", reinterpret_cast<void*>(&orc_memset)},
};

/// The first entry that some library asking the dynamic linker for it would not get from here, or whose
/// liborc function is missing; empty when there is none.
QString firstUnguardedEntry() {
    for (const OrcEntry& entry : kOrcEntries)
        if (dlsym(RTLD_DEFAULT, entry.name) != entry.function || !dlsym(RTLD_NEXT, entry.name))
            return QString::fromLatin1(entry.name);
    return {};
}
#endif

/// Why libvips' vector code cannot stay on: what a small reduction built with it on did through the lock.
/// Leaves the vector code on when it can stay on. No other libvips pipeline may be built meanwhile.
QString tryVectorCode() {
#ifdef CORVANE_HAS_ORC
    if (const QString unguarded = firstUnguardedEntry(); !unguarded.isEmpty()) return vectorCodeDoubt(0, 0, unguarded);
    const VectorCodeCounts before = vectorCodeCounts();
    VectorCodeCounts built;
    vips_vector_set_enabled(TRUE);
    try {
        // A Lanczos 3 reduction of rows to half compiles its programs as it is built and frees them with it.
        const vips::VImage reduced = vips::VImage::black(16, 16).reducev(
            2.0, vips::VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3)->set("gap", 0.0));
        built = vectorCodeCounts();
    } catch (const std::exception& error) {
        vips_vector_set_enabled(FALSE);
        return QStringLiteral("a small reduction could not be built: ") + QString::fromUtf8(error.what()).trimmed();
    }
    const VectorCodeCounts dropped = vectorCodeCounts();
    const QString doubt = vectorCodeDoubt(built.compiled - before.compiled, dropped.freed - before.freed, {});
    if (!doubt.isEmpty()) vips_vector_set_enabled(FALSE);
    return doubt;
#else
    return QStringLiteral("the program was built without liborc's headers");
#endif
}

}  // namespace

void holdVectorCode() {
    s_vectorCodeWanted = vips_vector_isenabled() != FALSE;
    vips_vector_set_enabled(FALSE);
}

bool startVectorCode() {
    static const bool on = [] {
        if (!startVips() || !s_vectorCodeWanted) return false;
        const QString doubt = tryVectorCode();
        if (doubt.isEmpty()) return true;
        platform::logLine(QStringLiteral("Corvane: startVectorCode failed: ") + doubt +
                          QStringLiteral("; libvips' vector code stays off"));
        return false;
    }();
    return on;
}

VectorCodeCounts vectorCodeCounts() {
#ifdef CORVANE_HAS_ORC
    return {s_compiled.load(), s_freed.load()};
#else
    return {};
#endif
}

QString vectorCodeDoubt(std::int64_t compiled, std::int64_t freed, const QString& unguarded) {
    if (!unguarded.isEmpty()) return unguarded + QStringLiteral(" is not the locking one for every library");
    if (compiled < 1) return QStringLiteral("a small reduction compiled no vector code through the lock");
    if (freed < compiled)
        return QStringLiteral("a small reduction freed %1 of its %2 vector programs through the lock")
            .arg(freed)
            .arg(compiled);
    return {};
}

}  // namespace corvane::imaging
