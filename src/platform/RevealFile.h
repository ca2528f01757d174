#pragma once
// Showing a file in the desktop's file manager, selected. Main thread.

#include <QString>

namespace corvane::platform {

/// Asks the file manager to show `path` selected (org.freedesktop.FileManager1.ShowItems on the session
/// bus); where none answers, opens the folder that holds it. False when neither worked.
bool revealInFileManager(const QString& path);

}  // namespace corvane::platform
