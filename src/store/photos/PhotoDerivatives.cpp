#include "store/photos/PhotoDerivatives.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "store/photos/Vips.h"

#include <QFile>
#include <QFileInfo>

namespace corvane {
namespace {

/// The source read upright at `maxPixel` (decoder scaling as `scaling` allows) and written to `target`: the
/// decoded image (kept for the thumbnail; it lives in `buffers` when they are given) with its size, or why not.
std::expected<std::pair<vips::VImage, QSize>, PhotoError> downsampledJpeg(const QString& source, const QString& target,
                                                                          int maxPixel, double quality,
                                                                          imaging::DecoderScaling scaling,
                                                                          const imaging::CancelCheck& canceled = {},
                                                                          imaging::ImageBuffers* buffers = nullptr) {
    auto image = buffers ? imaging::readUpright(source, maxPixel, *buffers, canceled, scaling)
                         : imaging::readUpright(source, maxPixel, canceled, imaging::kMaxSourcePixels, scaling);
    if (!image) return std::unexpected(image.error());
    const auto size = imaging::writeJpeg(*image, target, quality, buffers);
    if (!size) return std::unexpected(PhotoError::notWritten);
    return std::pair{std::move(*image), *size};
}

/// `image` scaled to a long side of at most `maxPixel` and written to `target`.
std::optional<QSize> writeScaledJPEG(const vips::VImage& image, const QString& target, int maxPixel, double quality,
                                     imaging::ImageBuffers* buffers = nullptr) {
    const auto scaled = imaging::scaledToFit(image, maxPixel);
    if (!scaled) return std::nullopt;
    return imaging::writeJpeg(*scaled, target, quality, buffers);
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
    const auto display = downsampledJpeg(sourcePath, item.displayPath, displayMaxDimension, kDisplayQuality,
                                         imaging::DecoderScaling::asFarAsItGoes, canceled, buffers);
    if (!display) return std::unexpected(display.error());
    // Scaled from the display image already in memory; a failure here leaves the thumbnail to be rebuilt.
    writeScaledJPEG(display->first, item.thumbnailPath, kThumbnailMaxPixel, kThumbnailQuality, buffers);

    item.filename = QFileInfo(sourcePath).fileName();
    item.originalPath = sourcePath;
    item.decision = Decision::yes;
    item.pixelWidth = display->second.width();
    item.pixelHeight = display->second.height();
    return item;
}

std::optional<QSize> writeDownsampledJPEG(const QString& source, const QString& target, int maxPixel, double quality) {
    const auto written = downsampledJpeg(source, target, maxPixel, quality, imaging::DecoderScaling::leaveTwo);
    if (!written) return std::nullopt;
    return written->second;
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
