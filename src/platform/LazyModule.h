#pragma once
// The parts of the program that bring large stacks of libraries of their own (Qt Quick 3D; the FFmpeg codecs
// with Qt Multimedia; the PDF reader) are modules: shared libraries "libcorvane-<name>.so" that the program
// opens the first time something needs them, so that a start loads none of those stacks before the window
// shows. A module offers plain functions by name, its entries; the code that needs one asks for it here. A
// program finds its modules through its run path (beside the application; the build's module folder for the
// tests and benchmarks). Any thread; a module once opened stays open for the life of the process.

namespace corvane::platform {

/// The entry `symbol` of the module `name`, which is opened on the first call. Null when the module cannot be
/// opened or has no such entry; the reason is logged once per module ("Corvane: loading module <name>
/// failed: …").
void* moduleEntry(const char* name, const char* symbol);

/// moduleEntry as the entry's function type.
template <class Function>
Function moduleFunction(const char* name, const char* symbol) {
    return reinterpret_cast<Function>(moduleEntry(name, symbol));
}

}  // namespace corvane::platform

/// Marks a module's entry: a function with a plain name that the module exports (everything else of a module
/// stays inside it).
#define CORVANE_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
