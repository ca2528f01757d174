#pragma once
// Import of frame-moulding swatch images: listing the chosen image files, reading a moulding's width from a
// file name, and copying one swatch into the data folder's "frames" folder as a new FrameStyle.
// Free functions; they keep no state and do their file work synchronously on the caller's thread.

#include "model/FrameStyle.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// A moulding name read from a file name, and the width in inches the name ends in, when it has one.
struct SwatchName {
    QString name;
    std::optional<double> widthInches;
    bool operator==(const SwatchName&) const = default;
};

/// True for the extensions of swatch images, "jpg", "jpeg" and "png", in any case.
bool isSwatchImageExtension(const QString& extension);

/// The swatch image files among `paths` (files and folders, in the order chosen): a file is taken when its
/// extension is a swatch extension; a folder is walked through every level, hidden entries included,
/// taking every entry with such an extension whatever its kind. Links inside a folder are listed but never
/// walked into, so a link loop ends the walk. Paths that do not exist and folders that cannot be read add
/// nothing; repetitions are kept. The result is in the file manager's name order. Never fails.
QStringList collectSwatchImageURLs(const QStringList& paths);

/// Reads the width from `name` (a file name without its extension): the last case-insensitive match of
/// "_(\d+(?:\.\d+)?)\s*(mm|cm|in)(?![a-z])", converted to inches (mm / 25.4, cm / 2.54, in as it is).
/// The cleaned name is the text before that match with spaces, underscores and hyphens trimmed from both
/// ends, or the whole name when that leaves nothing. Without a match, or when the number is too large to
/// be finite, the result is the name unchanged and no width.
SwatchName swatchWidthFromFilename(const QString& name);

/// Copies the swatch image at `sourcePath` into the "frames" folder as "<UUID>.<extension in lower case>", the
/// extension left off when the one rule for names does not keep it (platform::safeExtension), (whatever was there
/// under that name is removed first) and gives its new moulding: the UUID as id, the
/// cleaned name, the copy's file name as swatchPath and the width read from the file name (1.0 inch when
/// it has none). When the copy fails it logs "Corvane: failed to copy swatch <file name>: <error>" and
/// gives none.
std::optional<FrameStyle> importSwatches(const QString& sourcePath);

}  // namespace corvane
