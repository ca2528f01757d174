#pragma once
// File names that come from stored or synced data (a Folio, the settings, a sync payload, an album file)
// are used only as bare names inside a folder we chose: never as a path of their own.

#include <QString>

#include <optional>

namespace corvane::platform {

/// The last path component of `name` when it is a usable file name: not empty, not "." or "..", and free
/// of NUL characters. Anything else gives none and counts as a missing file.
std::optional<QString> bareName(const QString& name);

/// `folder` + "/" + bareName(name), or none when the name is not usable.
std::optional<QString> fileInFolder(const QString& folder, const QString& name);

/// True when `path`, with "." and ".." resolved, lies strictly inside `folder` (also cleaned). Derived files
/// are deleted only when this holds for their own folder.
bool isInsideFolder(const QString& path, const QString& folder);

/// The extension of a file name: the text after its last full stop; none for a name that starts with its
/// only full stop (".jpg" is a hidden file without extension).
QString extensionOf(const QString& fileName);
/// The file name without its extension (as extensionOf reads it).
QString withoutExtension(const QString& fileName);

}  // namespace corvane::platform
