#pragma once
// The two files every photo is shown from, made from its source photo: a display copy and a thumbnail in the
// cache folder, both upright JPEGs; and the crop that makes both again from a part of the source. Free
// functions without shared state: safe to run on many threads at once, each call writing only its own files.

#include "model/ImageItem.h"
#include "store/photos/ImportReport.h"

#include <QSize>
#include <QString>
#include <QUuid>

#include <expected>
#include <functional>
#include <optional>

namespace corvane {

namespace imaging {
class ImageBuffers;
}

/// Long side of a thumbnail, in pixels.
inline constexpr int kThumbnailMaxPixel = 480;
inline constexpr double kDisplayQuality = 0.9;
inline constexpr double kThumbnailQuality = 0.8;
/// A crop is cut from the source read upright at this long side at most.
inline constexpr int kCropSourceMaxPixel = 8000;

/// "<UUID>_display.jpg" and "<UUID>_thumb.jpg": the names of a photo's derived files in the cache folder.
QString displayFileName(const QUuid& id);
QString thumbnailFileName(const QUuid& id);

/// Makes a new photo from `sourcePath`: a new id names a display copy (long side at most
/// `displayMaxDimension`, quality 0.9) and a thumbnail (at most 480, quality 0.8, scaled from the display image
/// in memory) in `cacheFolder` (the data folder's cache folder when not given). Fails, saying why, when no
/// display copy could be made; a failed thumbnail still gives the photo, whose thumbnail the image cache
/// rebuilds later. The photo's decision is yes, its size that of the display copy. Once `canceled` (asked
/// from any thread) says so, the decoding of the source stops and no photo is made. With `buffers` (a
/// worker's, kept from photo to photo) the source is read, decoded and encoded in them; the files are the same.
std::expected<ImageItem, PhotoError> makeDerivatives(const QString& sourcePath, int displayMaxDimension);
std::expected<ImageItem, PhotoError> makeDerivatives(const QString& sourcePath, int displayMaxDimension,
                                                     const QString& cacheFolder,
                                                     const std::function<bool()>& canceled = {},
                                                     imaging::ImageBuffers* buffers = nullptr);

/// Writes `target` from `source` read upright with its long side at most `maxPixel` (never enlarged), at
/// `quality` (0 to 1). Gives the written pixel size, or none when the source cannot be read or the file
/// cannot be written.
std::optional<QSize> writeDownsampledJPEG(const QString& source, const QString& target, int maxPixel, double quality);

/// Writes `target` from the part `crop` (fractions of the upright source, origin top left) of `source` read at
/// 8000 pixels at most: the rectangle widened outwards to whole pixels and cut to the image, then scaled to a
/// long side of at most `maxPixel`, at `quality`. Gives the written pixel size, or none when the source cannot
/// be read, less than one pixel is left, or the file cannot be written.
std::optional<QSize> exportCrop(const QString& source, const QString& target, int maxPixel, const CropRect& crop,
                                double quality);

/// Deletes whatever is at `path`; failures are ignored.
void removeFileQuietly(const QString& path);

/// Deletes `path` only when it lies inside the data folder's cache folder ("." and ".." resolved, links not
/// followed); failures are ignored. True when the path was inside, so a deletion was attempted.
bool removeDerivedFile(const QString& path);

}  // namespace corvane
