#pragma once
// Backup copies of the open Folio in the backups folder: their names, how many are kept, and the pruning
// of older ones. Plain functions; main thread (pruning touches only the backups folder).

#include <QDateTime>
#include <QString>

namespace corvane::platform {
class Preferences;
}

namespace corvane::store::folio {

/// "<customer> yyyy-MM-dd HH-mm-ss.cvf": the customer name with spaces and tabs trimmed, made safe for a
/// file name by the one rule for names (platform::safeName; "Untitled" when blank), and `when` in local time.
QString backupFileName(const QString& customerName, const QDateTime& when);

/// How many backups to keep: "vmv.backupKeep" as an integer (5 when missing or not an integer), clamped to 1…10.
int backupKeepCount(const platform::Preferences& preferences);

/// Deletes every ".cvf" file of `folder` except the `keep` newest by modification date (unreadable dates count
/// as oldest; equal dates keep name order). Hidden files, folders and other files are never touched; errors
/// are ignored.
void pruneBackups(const QString& folder, int keep);

}  // namespace corvane::store::folio
