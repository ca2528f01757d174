#pragma once
// Backup copies of the open Folio in the backups folder: their names, how many are kept, and the pruning
// of older ones. Plain functions; main thread (pruning touches only the backups folder).

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane::platform {
class Preferences;
}

namespace corvane::store::folio {

/// The longest path component the rule below makes, in bytes of UTF-8: what callers append (an extension, a
/// date) still fits within the 255 bytes a file system takes.
inline constexpr qsizetype kLongestPathComponentBytes = 180;

/// Turns any text into one safe path component, the one rule for every file and folder name made from text
/// that comes from outside (a customer, a tag, an album): control characters go (those that break or space a
/// line become a space, see platform::withoutControlCharacters), so do the direction controls (embeddings,
/// overrides, isolates: platform::withoutDirectionControls), / \ : * ? " < > | each become a space, white
/// space is trimmed from both ends, a leading full stop becomes U+2024 ONE DOT LEADER (the name is never
/// hidden), and whole characters are cut from the end until the UTF-8 form is at most 180 bytes. None when
/// nothing is left to name a file by: an empty or blank text, "." or "..".
std::optional<QString> safePathComponent(const QString& text);
/// safePathComponent(text), or "Untitled" when it gives none.
QString sanitizedPathComponent(const QString& text);

/// "<customer> yyyy-MM-dd HH-mm-ss.cvf": the customer name with spaces and tabs trimmed, made safe for a
/// file name ("Untitled" when blank), and `when` in local time.
QString backupFileName(const QString& customerName, const QDateTime& when);

/// How many backups to keep: "vmv.backupKeep" as an integer (5 when missing or not an integer), clamped to 1…10.
int backupKeepCount(const platform::Preferences& preferences);

/// Deletes every ".cvf" file of `folder` except the `keep` newest by modification date (unreadable dates count
/// as oldest; equal dates keep name order). Hidden files, folders and other files are never touched; errors
/// are ignored.
void pruneBackups(const QString& folder, int keep);

}  // namespace corvane::store::folio
