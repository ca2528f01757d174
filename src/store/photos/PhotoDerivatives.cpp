#include "store/photos/PhotoDerivatives.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "store/photos/SideWork.h"
#include "store/photos/Vips.h"

#include <QFile>
#include <QFileInfo>

namespace corvane {
namespace {

/// The source read upright at `maxPixel` (decoder scaling as `scaling` allows): in `buffers` when they are
/// given, or why not.
std::expected<vips::VImage, PhotoError> uprightSource(const QString& source, int maxPixel,
                                                      imaging::DecoderScaling scaling,
                                                      const imaging::CancelCheck& canceled = {},
                                                      imaging::ImageBuffers* buffers = nullptr) {
    return buffers ? imaging::readUpright(source, maxPixel, *buffers, canceled, scaling)
                   : imaging::readUpright(source, maxPixel, canceled, imaging::kMaxSourcePixels, scaling);
}

/// `image` scaled to a long side of at most `maxPixel` and written to `target`.
std::optional<QSize> writeScaledJPEG(const vips::VImage& image, const QString& target, int maxPixel, double quality) {
    const auto scaled = imaging::scaledToFit(image, maxPixel);
    if (!scaled) return std::nullopt;
    return imaging::writeJpeg(*scaled, target, quality);
}

}  // namespace

QString displayFileName(const QUuid& id) { return json::uuidText(id) + QStringLiteral("_display.jpg"); }

QString thumbnailFileName(const QUuid& id) { return json::uuidText(id) + QStringLiteral("_thumb.jpg"); }

std::expected<ImageItem, PhotoError> makeDerivatives(const QString& sourcePath, int displayMaxDimension) {
    return makeDerivatives(sourcePath, displayMaxDimension, platform::DataFolders::cacheFolder());
}

std::expected<ImageItem, PhotoError> makeDerivatives(const QString& sourcePath, int displayMaxDimension,
                                                     const QString& cacheFolder, const std::function<bool()>& canceled,
                                                     imaging::ImageBuffers* buffers) {
    ImageItem item;
    item.id = QUuid::createUuid();
    item.displayPath = cacheFolder + u'/' + displayFileName(item.id);
    item.thumbnailPath = cacheFolder + u'/' + thumbnailFileName(item.id);

    // Decoded as far down as the decoder goes: an import spends most of its time here, and decoding a
    // 24-megapixel photo whole to make a 2560-pixel copy costs a fifth more processor time for a difference
    // of about one level in 255.
    const auto image =
        uprightSource(sourcePath, displayMaxDimension, imaging::DecoderScaling::asFarAsItGoes, canceled, buffers);
    if (!image) return std::unexpected(image.error());
    // The thumbnail is scaled from the display image already in memory, on a second thread while the display
    // copy is encoded: both only read the image, which stays (in `buffers`) until both have ended. The
    // thumbnail is encoded in memory of its own, as the buffers' encoding slot is the display copy's. A
    // failure leaves the thumbnail to be rebuilt.
    imaging::SideWork thumbnail(
        [&image, &item] { writeScaledJPEG(*image, item.thumbnailPath, kThumbnailMaxPixel, kThumbnailQuality); });
    const auto display = imaging::writeJpeg(*image, item.displayPath, kDisplayQuality, buffers);
    thumbnail.join();
    if (!display) {
        // No photo: nothing would ever refer to its thumbnail.
        removeFileQuietly(item.thumbnailPath);
        return std::unexpected(PhotoError::notWritten);
    }

    item.filename = QFileInfo(sourcePath).fileName();
    item.originalPath = sourcePath;
    item.decision = Decision::yes;
    item.pixelWidth = display->width();
    item.pixelHeight = display->height();
    return item;
}

std::optional<QSize> writeDownsampledJPEG(const QString& source, const QString& target, int maxPixel, double quality) {
    const auto image = uprightSource(source, maxPixel, imaging::DecoderScaling::leaveTwo);
    if (!image) return std::nullopt;
    return imaging::writeJpeg(*image, target, quality);
}

std::optional<QSize> exportCrop(const QString& source, const QString& target, int maxPixel, const CropRect& crop,
                                double quality) {
    if (maxPixel < 1) return std::nullopt;
    const auto upright = imaging::readUpright(source, kCropSourceMaxPixel);
    if (!upright) return std::nullopt;
    const auto part = imaging::croppedTo(*upright, crop.x, crop.y, crop.w, crop.h);
    if (!part) return std::nullopt;
    return writeScaledJPEG(*part, target, maxPixel, quality);
}

void removeFileQuietly(const QString& path) { QFile::remove(path); }

bool removeDerivedFile(const QString& path) {
    if (!platform::isInsideFolder(path, platform::DataFolders::cacheFolder())) return false;
    removeFileQuietly(path);
    return true;
}

}  // namespace corvane
