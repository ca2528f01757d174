#pragma once
// The pictures an album or print-box design shows from files: a colour's texture, the cover photo and the
// lid logo, read through the image cache. What the design resolves to in the catalogue is
// buy/core/ProductChoices.h. Main thread (the image cache's synchronous lookup).

#include "buy/core/ProductChoices.h"

#include <QImage>

namespace corvane {
class ImageCache;
}

namespace corvane::buy::products {

/// The colour's texture image from the album-swatches folder; null without a texture or an unreadable file.
QImage albumColourTexture(const AlbumColour& colour, ImageCache& images);
/// The display copy of the cover photo when it is set and still in the Folio; else null.
QImage albumCoverImage(const AlbumDesign& design, std::span<const ImageItem> photos, ImageCache& images);
/// The lid logo when the type has one and the design shows it (or the type always does): the bare file name
/// of `logoPath` in the branding folder. Null otherwise or when the file cannot be read.
QImage printBoxLogoImage(const PrintBoxType& type, const PrintBoxDesign& design, ImageCache& images);

}  // namespace corvane::buy::products
