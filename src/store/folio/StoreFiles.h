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
/// returns the file name. Nothing when the image cannot be encoded or `name` is not a bare file name; a
/// failed write is not reported (the name is returned all the same).
std::optional<QString> saveDesignThumbnail(const QImage& image, const std::optional<QString>& name = std::nullopt);

/// True when the photo's original path is not empty and something exists there.
bool originalFileExists(const ImageItem& item);

}  // namespace corvane::store
