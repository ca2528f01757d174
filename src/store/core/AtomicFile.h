#pragma once
// Whole-file writes and the safe handling of store files that fail to read.

#include <QByteArray>
#include <QString>

#include <expected>

namespace corvane::store {

/// Writes `bytes` to `path` whole: a temporary file beside it that then replaces the old file, so a reader
/// (or a crash) only ever sees the old file or the complete new one. Returns the error text on failure.
std::expected<void, QString> writeFileAtomically(const QString& path, const QByteArray& bytes);

/// Reads a whole file; the error text on failure.
std::expected<QByteArray, QString> readWholeFile(const QString& path);

/// Moves a store file that failed to read out of the way ("globals.json" becomes
/// "globals.unreadable-20261213-134501.json" beside it) so that no later write overwrites what may be the
/// only copy of the studio's data. Logs one line saying so. Returns the new path, or empty when nothing moved.
QString moveAsideUnreadable(const QString& path, const QString& reason);

}  // namespace corvane::store
