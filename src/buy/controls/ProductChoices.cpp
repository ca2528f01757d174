/*
 * Looks up the colour's texture in the image cache; a colour without a path skips the lookup.
 */
#include "buy/controls/ProductChoices.h"

#include "store/photos/ImageCache.h"

namespace corvane::buy {

QImage albumColourTexture(const AlbumColour& colour, ImageCache& images) {
    const auto path = colour.textureURL();
    return path ? images.image(*path) : QImage();
}

}  // namespace corvane::buy
