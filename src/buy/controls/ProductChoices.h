#pragma once
// The texture image of an album or print-box colour, read from the album-swatches folder through the image
// cache's synchronous lookup; main thread. The catalogue lookups both products share (type, colour and size
// with their fallbacks, the keyed option and wording texts) are pure functions of the buy core, included here.

#include "buy/core/CatalogueChoices.h"
#include "model/AlbumType.h"

#include <QImage>

namespace corvane {
class ImageCache;
}  // namespace corvane

namespace corvane::buy {

/// The colour's texture image from the album-swatches folder; null without a texture or an unreadable file.
QImage albumColourTexture(const AlbumColour& colour, ImageCache& images);

}  // namespace corvane::buy
