#pragma once
// Files that come from outside the application (chosen in a panel, dropped, named by an album or a
// setting) are opened only when they are regular files: opening a pipe waits for a writer that may never
// come, and a device reads without end. Every opener of such a file asks here first.

#include <QString>

#include <expected>

namespace corvane::platform {

/// Nothing when `path` names a regular file, links followed. Otherwise the reason, as a sentence naming
/// the file: it does not exist (or cannot be looked at), or it is something else (a folder, a pipe, a
/// socket, a device). Looks at the file's type only; never opens it, so it answers at once.
std::expected<void, QString> checkRegularFile(const QString& path);

/// Whether checkRegularFile(path) holds.
bool isRegularFile(const QString& path);

}  // namespace corvane::platform
