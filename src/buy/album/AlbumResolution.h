#pragma once
// The album's cover photo as the designer draws it, read through the image cache's synchronous lookup; main
// thread. How the design resolves against the catalogue (type, size, aspect, completeness, a type's
// defaults) is pure and lives in the buy core, included here.

#include "buy/core/AlbumChoices.h"
#include "buy/controls/ProductChoices.h"
#include "model/AlbumDesign.h"
#include "model/ImageItem.h"

#include <QImage>

#include <span>

namespace corvane {
class ImageCache;
}  // namespace corvane

namespace corvane::buy {

/// The display copy of the cover photo when it is set and still in the Folio; else null.
QImage albumCoverImage(const AlbumDesign& design, std::span<const ImageItem> photos, ImageCache& images);

}  // namespace corvane::buy
