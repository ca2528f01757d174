/*
 * Cuts the display copy first, because its success decides the outcome: if it fails, no thumbnail
 * is attempted and the caller gets no size.
 */
#include "store/photos/CropFiles.h"

#include "store/photos/PhotoDerivatives.h"

namespace corvane::store {

std::optional<std::pair<int, int>> renderCropFiles(const CropFiles& files) {
    const auto display = exportCrop(files.source, files.display, files.displayMax, files.rect, kDisplayQuality);
    if (!display) return std::nullopt;
    exportCrop(files.source, files.thumbnail, files.thumbnailMax, files.rect, kThumbnailQuality);
    return std::make_pair(display->width(), display->height());
}

}  // namespace corvane::store
