#pragma once
// Whole-file writes and the safe handling of store files that fail to read.

#include "platform/AtomicWrite.h"

#include <QByteArray>
#include <QString>

#include <expected>

namespace corvane::store {

/// Writes `bytes` to `path` whole, flushed to the disk and named durably before it returns; on failure the
/// old file stays as it was and the text names the file and the reason (platform/AtomicWrite.h).
using platform::writeFileAtomically;

/// Reads a whole file; the error text on failure.
std::expected<QByteArray, QString> readWholeFile(const QString& path);

/// Moves a store file that failed to read out of the way ("globals.json" becomes
/// "globals.unreadable-20261213-134501.json" beside it) so that no later write overwrites what may be the
/// only copy of the studio's data; the folder is synced after the move. Logs one line saying so. Returns the new
/// path, or empty when nothing moved.
QString moveAsideUnreadable(const QString& path, const QString& reason);

}  // namespace corvane::store
