#pragma once
// The image steps of the photo layer on libvips: reading a source photo upright at a reduced size, scaling,
// cropping, writing JPEG files and turning a decoded image into a QImage. Free functions, safe on any
// thread once libvips has started (main starts it). The only shared state is the count of images being
// worked on, from which each new one gets its share of libvips' worker threads.

#include "store/photos/ImportReport.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>

#include <vips/vips8>

namespace corvane::imaging {

class ImageBuffers;

/// The largest source image, in pixels, that is decoded at all (256 megapixels, far above any camera).
/// A file whose header claims more is refused before any pixel is decoded.
inline constexpr std::int64_t kMaxSourcePixels = std::int64_t{16384} * 16384;

/// A maximum long side larger than any image that is read, for reading an image whole.
inline constexpr int kWholeImage = 10'000'000;

/// Records in the environment where libvips is installed, as libvips itself does when it starts (VIPSHOME),
/// so that libvips can later start on any thread without writing to the environment. Call it first thing in
/// main, before any thread starts: a thread reading the environment while it is written (every file date read
/// asks for the time zone) may read the table as it moves, and crash. Cheap: nothing of libvips is loaded.
void prepareVips();

/// Starts libvips once per process (any number of calls, from any thread; later ones give the first one's
/// result). Loading its format modules takes tens of milliseconds, so the application starts it on a helper
/// thread once its window is shown; a step below starts it itself when nothing did yet. Without prepareVips
/// first, starting it changes the environment. False when it cannot start; every step below then fails. Its
/// vector code stays off until startVectorCode (VectorCode.h) turns it on, which readUpright and scaledToFit ask
/// for before they build anything.
bool startVips();

/// Asked from libvips' worker threads whether to stop: true once the work is no longer wanted.
using CancelCheck = std::function<bool()>;

/// How far a JPEG may be scaled down by its decoder, which does it at a fraction of the cost of resampling
/// the decoded pixels, before the Lanczos resampling takes it to the size asked for.
enum class DecoderScaling {
    /// Leaves at least a factor of two to the resampling (libvips' own choice): a 6000-pixel photo read at
    /// 2560 is decoded whole.
    leaveTwo,
    /// As far as the long side stays at least the size asked for: that photo is decoded at 3000 pixels.
    /// Patterns finer than the result can hold (a zone plate's) alias a little more; photos differ by about
    /// one level in 255.
    asFarAsItGoes,
};

/// Reads image 0 of `path` upright (the orientation tag applied), shrunk on load so that its long side is at
/// most `maxPixel` (never enlarged; a JPEG scaled by its decoder as far as `scaling` allows), and decodes it into
/// memory. Fails when the path is not a regular file,
/// cannot be read, is not an image, is truncated or damaged, or is larger than `pixelLimit` pixels; a
/// `maxPixel` below 1 counts as not an image. Once `canceled` (when given) says so, the decoding stops within
/// a batch of tiles and the read fails as damaged; the caller who cancelled has no use for the reason.
std::expected<vips::VImage, PhotoError> readUpright(const QString& path, int maxPixel, const CancelCheck& canceled = {},
                                                    std::int64_t pixelLimit = kMaxSourcePixels,
                                                    DecoderScaling scaling = DecoderScaling::leaveTwo);

/// The same, with the same result and failures, read and decoded in `buffers`: the file's bytes are read into
/// them and the image is decoded into them. The image lives in `buffers`, so it must be let go before they
/// are read into again or destroyed.
std::expected<vips::VImage, PhotoError> readUpright(const QString& path, int maxPixel, ImageBuffers& buffers,
                                                    const CancelCheck& canceled = {},
                                                    DecoderScaling scaling = DecoderScaling::leaveTwo);

/// Scales `image` down so its long side is at most `maxPixel`: each side times the scale, cut to a whole
/// number and at least 1, with a high-quality (Lanczos) kernel. A smaller image is returned as it is. The
/// result is lazy: it is computed when written. None when `maxPixel` is below 1 or the image is empty.
std::optional<vips::VImage> scaledToFit(const vips::VImage& image, int maxPixel);

/// The part of `image` inside x, y, w, h (fractions of its width and height, origin top left), widened
/// outwards to whole pixels and cut to the image. None when w or h is not above 0, or less than one pixel
/// remains.
std::optional<vips::VImage> croppedTo(const vips::VImage& image, double x, double y, double w, double h);

/// Writes `image` as one baseline JPEG at `quality` (0 to 1, so 0.9 is Q 90), replacing what is at `path`
/// only once the whole file is written. The ICC profile goes with it; no other metadata is written.
/// Gives the written pixel size, or none on any failure. With `buffers` the file is encoded in them.
std::optional<QSize> writeJpeg(const vips::VImage& image, const QString& path, double quality,
                               ImageBuffers* buffers = nullptr);

/// The libvips Q factor for a quality from 0 to 1: rounded, at least 1 and at most 100.
int jpegQ(double quality);

/// A decoded image as a QImage (8 bits a channel: grey, RGB or RGBA), its ICC profile as the colour space.
/// A null QImage when the conversion fails.
QImage toQImage(const vips::VImage& image);

/// `jpeg` without its APP1 (EXIF, XMP) and APP13 (IPTC) segments; everything else, the ICC profile (APP2)
/// included, stays as it is.
QByteArray withoutMetadataSegments(const QByteArray& jpeg);
/// The same, in place: on a QByteArray, and on the `size` bytes at `jpeg`, giving the size left.
void removeMetadataSegments(QByteArray& jpeg);
qsizetype removeMetadataSegments(char* jpeg, qsizetype size);

/// False for a PNG file that does not end in its closing chunk (cut short by a failed copy): the decoder only
/// warns about the rows it lacks. Files of other formats pass; an unopenable file fails.
bool isCompleteIfPng(const QString& path);

}  // namespace corvane::imaging
