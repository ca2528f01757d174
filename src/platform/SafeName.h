#pragma once
// The one rule by which text from outside (a customer's name, a tag, an album's photo names, a chosen file's
// name) becomes the name of a file or folder the application makes, and the one way of numbering a name that
// is taken ("Ann Smith Order 2", "Oak Wood 2.jpg"). Every name it gives can also be uploaded as it stands: the
// hosted storage takes it (isPlainObjectName). Names of files already on disk are not its business: it only
// makes new ones. Pure functions, any thread.

#include <QString>

#include <functional>
#include <optional>

namespace corvane::platform {

/// The longest name the rule makes, in bytes of UTF-8: what callers put after it (an extension, a date, a
/// number) still fits within the 255 bytes a file system takes.
inline constexpr qsizetype kLongestNameBytes = 180;

/// The longest extension a cut or numbered file name keeps whole, in bytes of UTF-8: longer text after the last
/// full stop is part of the name ("Dr. Ann Lee and family"), cut with it.
inline constexpr qsizetype kLongestExtensionBytes = 16;

/// The highest number firstFreeName tries.
inline constexpr int kHighestNameNumber = 9999;

/// What a name stands for. A file's own name ends in its extension ("Ann.jpg"), which is kept whole when the
/// name is cut or numbered. Any other name (a folder's, or the start of a name the caller completes with an
/// extension of its own) is cut and numbered at its end.
enum class NameKind { withExtension, withoutExtension };

/// `text` as a name the application can give a file or folder, or none when nothing is left to name it by:
/// 1. percent escapes are read as the UTF-8 text they stand for ("Oak%20Wood.jpg" is what the person saw
///    before a browser escaped it); a run of escapes that is no UTF-8 stays as written;
/// 2. control characters go (those that break or space a line become a space: withoutControlCharacters), and so
///    do the direction controls (withoutDirectionControls: an override would show "Ann\u202Egpj.exe" as ending in
///    ".jpg");
/// 3. / \ : * ? " < > | and every character that reads as "/" or "\" (a full-width solidus) become a space;
/// 4. a percent sign that would still start an escape, as the storage reads the name, goes;
/// 5. white space is trimmed from both ends; a text that is then empty, or reads as "." or "..", gives none;
/// 6. a leading full stop becomes U+2024 ONE DOT LEADER, which looks the same but never hides the file;
/// 7. whole characters are cut until the UTF-8 form is at most kLongestNameBytes long; a file name
///    (NameKind::withExtension) is cut before its extension, which stays whole when it is at most
///    kLongestExtensionBytes long and something of the name before it is left.
/// Applying the rule to a name it gave gives that name again, unless a cut left white space at its end: the cut
/// is not trimmed again, so it keeps every character that fits.
std::optional<QString> safeName(const QString& text, NameKind kind);

/// `extension` (the text after a file name's last full stop) when the rule keeps it as it stands: safeName gives
/// it back unchanged, and it holds no full stop and is at most kLongestExtensionBytes long. Otherwise none: a name
/// made with it leaves it off rather than carry a changed one.
std::optional<QString> safeExtension(const QString& extension);

/// safeName(text, kind), or "Untitled" when it gives none.
QString safeNameOrUntitled(const QString& text, NameKind kind);

/// `name` (one safeName gave) numbered: itself for `number` 1 or less, else with a space and `number` put
/// before its extension (a file's, as safeName keeps it) or at its end: "Oak Wood 2.jpg", "Ann Smith Order 2".
/// Whole characters are cut from the end of what comes before the number, and white space at its end dropped,
/// so that the number and the extension stay whole within kLongestNameBytes.
QString numberedName(const QString& name, int number, NameKind kind);

/// The first of `name`, numberedName(name, 2, kind), … numberedName(name, kHighestNameNumber, kind) for which
/// `isFree` holds; none when none does.
std::optional<QString> firstFreeName(const QString& name, NameKind kind,
                                     const std::function<bool(const QString& name)>& isFree);

}  // namespace corvane::platform
