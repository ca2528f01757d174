#pragma once
// The files of one crop of a photo and the step that renders them: a new display copy and thumbnail cut from
// the photo's original. Plain values and a free function without shared state, safe on any thread.

#include "model/ImageItem.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>
#include <utility>

namespace corvane::store {

/// The files of one crop; the background step renders them, the store's main-thread step commits them.
struct CropFiles {
    QString source, display, thumbnail, oldDisplay, oldThumbnail;
    int displayMax = 0;
    int thumbnailMax = 480;
    CropRect rect;
    std::optional<CropRect> requested;
    QUuid photoID;
    std::uint64_t request = 0;  ///< the photo library's number for this request; 0: not one of its requests
};

/// Renders the display copy and the thumbnail of `files.rect`, giving the display copy's pixel width and
/// height, or none when the display copy failed (a failed thumbnail is left for the image cache to remake).
/// Touches no store state; any thread.
std::optional<std::pair<int, int>> renderCropFiles(const CropFiles& files);

}  // namespace corvane::store
