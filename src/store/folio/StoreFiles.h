#pragma once
// Two small file operations of the store: the PNG of a design saved to the Designs pane, and whether a
// photo's original file is still there. Any thread.

#include "model/ImageItem.h"

#include <QImage>
#include <QString>

#include <optional>

namespace corvane::store {

/// A new file name for a design's picture: "design-<UUID>.png".
QString newDesignPictureName();

/// Writes `image` as a PNG into the "designs" folder under `name`, or "design-<UUID>.png" when none, and
/// returns the file name. Nothing when the image cannot be encoded, `name` is not a bare file name, or the
/// file could not be written whole (logged "Corvane: saveDesignThumbnail failed: " with the reason; a file of
/// that name already there stays as it was).
std::optional<QString> saveDesignThumbnail(const QImage& image, const std::optional<QString>& name = std::nullopt);

/// A design's picture written whole beside the file of the "designs" folder it is to become, which it
/// replaces only when committed: of several drawings of one file that end in any order, the one chosen is put
/// in place and the others are discarded.
struct StagedDesignPicture {
    QString target;  ///< the picture's file in the "designs" folder
    QString staged;  ///< the hidden file beside it holding the new picture
};
/// Encodes `image` as PNG into a hidden file beside `target`; none when it cannot be encoded or written. Any
/// thread.
std::optional<StagedDesignPicture> stageDesignPicture(const QImage& image, const QString& target);
/// Puts the staged picture in its target's place lastingly (platform::placeWritten: the folder synced after the
/// rename); main thread, as the choice of the drawing is. False when it could not: the staged file is removed, and
/// the target is as it was, or the new picture when only the folder's sync failed.
bool commitDesignPicture(const StagedDesignPicture& picture);
/// Removes the staged file; the target stays as it was.
void discardDesignPicture(const StagedDesignPicture& picture);

/// True when the photo's original path is not empty and something exists there.
bool originalFileExists(const ImageItem& item);

}  // namespace corvane::store
