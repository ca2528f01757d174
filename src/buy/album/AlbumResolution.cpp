/*
 * Looks the cover photo up by its ID, then asks the image cache for the image at displayPath.
 */
#include "buy/album/AlbumResolution.h"

#include "store/photos/ImageCache.h"

namespace corvane::buy {

QImage albumCoverImage(const AlbumDesign& design, std::span<const ImageItem> photos, ImageCache& images) {
    const ImageItem* photo = imageItem(photos, design.coverImageID);
    return photo ? images.image(photo->displayPath) : QImage();
}

}  // namespace corvane::buy
