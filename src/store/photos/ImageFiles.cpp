#include "store/photos/ImageFiles.h"

#include "store/photos/PhotoDerivatives.h"
#include "store/photos/Vips.h"

#include <QFileInfo>

namespace corvane {

ImageFiles ImageFiles::disk() {
    return {
        .read =
            [](const QString& path, int maxPixel) {
                const auto image = imaging::readUpright(path, maxPixel);
                return image ? imaging::toQImage(*image) : QImage();
            },
        .exists = [](const QString& path) { return QFileInfo::exists(path); },
        .writeThumbnail =
            [](const QString& sourcePath, const QString& thumbnailPath) {
                writeDownsampledJPEG(sourcePath, thumbnailPath, kThumbnailMaxPixel, kThumbnailQuality);
            },
    };
}

}  // namespace corvane
