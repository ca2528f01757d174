#pragma once
// The order folder's name: the studio's template with its merge tags expanded — {date} and {date:pattern}
// (Unicode date patterns, formatted by ICU in British English), {customer} and {label} — and the result made
// safe as one folder name. Pure functions of their arguments; any thread.

#include <QDateTime>
#include <QString>

#include <optional>

namespace corvane::make {

/// `when` (in the local time zone) in the Unicode date pattern `pattern`, for the locale "en_GB"; none when
/// ICU refuses the pattern.
std::optional<QString> formatDatePattern(const QString& pattern, const QDateTime& when);

/// The template with every {date…} tag replaced (last to first, so the replacements are not read again),
/// then "{customer}" by `customerName` as it stands, then "{label}" by `label` ("Order" when empty). A date
/// tag's pattern is its text after "{date:" with spaces and tabs trimmed and "/" turned into "-"; plain
/// {date}, or a blank pattern, is "yyyy-MM-dd". A pattern ICU refuses leaves its tag as written. Not yet
/// made safe as a name.
QString expandFolderTemplate(const QString& folderTemplate, const QString& customerName, const QString& label,
                             const QDateTime& when);

/// The order folder's name: expandFolderTemplate made safe by the one rule for names (platform::safeNameOrUntitled), so
/// it is always one plain name inside the destination ("Untitled" when nothing is left).
QString resolveFolderName(const QString& folderTemplate, const QString& customerName, const QString& label,
                          const QDateTime& when);

}  // namespace corvane::make
