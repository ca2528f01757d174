#include "buy/products/ProductResolution.h"

#include "buy/products/DesignerRows.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "store/photos/ImageCache.h"

namespace corvane::buy::products {

QImage albumColourTexture(const AlbumColour& colour, ImageCache& images) {
    const auto path = colour.textureURL();
    return path ? images.image(*path) : QImage();
}

QImage albumCoverImage(const AlbumDesign& design, std::span<const ImageItem> photos, ImageCache& images) {
    const ImageItem* photo = imageItem(photos, design.coverImageID);
    return photo ? images.image(photo->displayPath) : QImage();
}

QImage printBoxLogoImage(const PrintBoxType& type, const PrintBoxDesign& design, ImageCache& images) {
    if (!type.logoPath || !(design.showLogo || type.logoAlways)) return {};
    // Stored paths are used by their bare name only, inside the branding folder.
    const auto path = platform::fileInFolder(platform::DataFolders::brandingFolder(), *type.logoPath);
    return path ? images.image(*path) : QImage();
}

}  // namespace corvane::buy::products
