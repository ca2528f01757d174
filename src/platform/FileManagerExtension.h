#pragma once
// The GNOME Files extension as this computer has it: whether Files is the desktop's file manager, whether the
// extension built beside the program is installed in Files' extension folder, whether Files runs; installing it
// and restarting Files. The settings page asks through this interface; tests give a fake. Main thread; the
// installing and restarting calls block until their program has finished or started.

#include <memory>

namespace corvane::platform {

class FileManagerExtension {
public:
    virtual ~FileManagerExtension() = default;
    /// GNOME Files opens folders on this desktop.
    virtual bool isFileManager() const = 0;
    /// The extension in Files' folder is the one built beside the program.
    virtual bool isInstalled() const = 0;
    /// GNOME Files runs in this session.
    virtual bool isRunning() const = 0;
    /// Copies the extension into Files' folder, through the system's administrator prompt unless running as
    /// root. True when the extension is installed afterwards; false when it was not built, the copy failed or
    /// the administrator's password was refused.
    virtual bool install() = 0;
    /// Asks Files to quit ("nautilus -q"), so that it loads its extensions when it is next opened. True when
    /// the command ran and succeeded.
    virtual bool restart() = 0;
};

/// The real one, for the program's own location and the extension folder recorded at build time.
std::unique_ptr<FileManagerExtension> systemFileManagerExtension();

}  // namespace corvane::platform
