#include "platform/LazyModule.h"

#include "platform/Log.h"

#include <QString>

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace corvane::platform {

namespace {

std::mutex moduleLock;
std::map<std::string, void*> openModules;
std::set<std::string> reportedModules;

/// Logs the first failure of `name`; the lock is held.
void reportModuleFailure(const std::string& name, const char* reason) {
    if (!reportedModules.insert(name).second) return;
    logLine(QStringLiteral("Corvane: loading module %1 failed: %2")
                .arg(QString::fromStdString(name), QString::fromUtf8(reason ? reason : "unknown error")));
}

}  // namespace

void* moduleEntry(const char* name, const char* symbol) {
    const std::lock_guard lock(moduleLock);
    void*& handle = openModules[name];
    if (!handle) {
        // A bare file name: the dynamic linker looks along this program's run path (then the system's library
        // folders), so the module comes from where the program was built or installed, never from the
        // working folder.
        const std::string file = std::string("libcorvane-") + name + ".so";
        handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            reportModuleFailure(name, ::dlerror());
            return nullptr;
        }
    }
    void* entry = ::dlsym(handle, symbol);
    if (!entry) reportModuleFailure(name, ::dlerror());
    return entry;
}

}  // namespace corvane::platform
