#include "store/photos/Vips.h"

#include "platform/RegularFile.h"
#include "store/core/AtomicFile.h"

#include <QColorSpace>
#include <QDebug>
#include <QFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace corvane::imaging {
namespace {

/// A file whose data ends early fails instead of decoding with a grey remainder; libjpeg's other warnings
/// (stray bytes before a marker and the like, common in camera files) still read.
constexpr VipsFailOn kFailOn = VIPS_FAIL_ON_TRUNCATED;

/// Shares the processors among the images being worked on at once. libvips gives every pipeline as many
/// worker threads as there are processors, so six photos imported at once on eight cores ran some fifty
/// threads that mostly waited for each other and each held its own buffers. While one lives, each pipeline
/// that starts gets the processor count divided by the number of images in flight (rounded up, so every
/// core stays busy), and one image alone still gets them all.
class PipelineShare {
public:
    PipelineShare() {
        const std::lock_guard lock(s_mutex);
        ++s_inFlight;
        const int processors = QThread::idealThreadCount();
        vips_concurrency_set(std::max(1, (processors + s_inFlight - 1) / s_inFlight));
    }
    ~PipelineShare() {
        const std::lock_guard lock(s_mutex);
        --s_inFlight;
    }
    PipelineShare(const PipelineShare&) = delete;
    PipelineShare& operator=(const PipelineShare&) = delete;

private:
    static inline std::mutex s_mutex;
    static inline int s_inFlight = 0;
};

vips::VSource openSource(const QString& path) {
    // A source takes the name as it stands; a file name is never parsed for "[options]".
    return vips::VSource::new_from_file(QFile::encodeName(path).constData());
}

/// False for a JPEG file that ends before its end-of-image marker: data cut off by a failed copy or
/// download. libvips reports such a file only now and then once its pipeline caches tiles, so it is looked
/// for here. Files of other formats, and JPEGs that end properly, pass.
bool isCompleteIfJpeg(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 4) return true;  // the decoder has the last word
    const qint64 size = file.size();
    const uchar* data = file.map(0, size);
    if (!data) return true;
    if (data[0] != 0xFF || data[1] != 0xD8) return true;
    // Walk the marker segments up to the first scan; its compressed data cannot hold FF D9 except as the end.
    qint64 pos = 2;
    for (;;) {
        while (pos + 1 < size && data[pos] == 0xFF && data[pos + 1] == 0xFF) ++pos;  // fill bytes
        if (pos + 4 > size || data[pos] != 0xFF) return false;
        const qint64 length = (qint64(data[pos + 2]) << 8) | data[pos + 3];
        const bool scan = data[pos + 1] == 0xDA;
        pos += 2 + length;
        if (scan) break;
    }
    // Search from the end: the marker is normally the last two bytes (or precedes appended data).
    for (qint64 at = size - 1; at > pos; --at) {
        if (data[at] == 0xD9 && data[at - 1] == 0xFF) return true;
    }
    return false;
}

/// `image` computed into memory; once `canceled` says so, the computation stops at its next batch of tiles
/// and throws. libvips reports progress on the image being computed, and a killed one fails.
vips::VImage decodedUnlessCanceled(const vips::VImage& image, const CancelCheck& canceled) {
    if (!canceled) return image.copy_memory();
    struct Watch {
        static void onEval(VipsImage*, VipsProgress* progress, const CancelCheck* canceled) {
            if ((*canceled)()) vips_image_set_kill(progress->im, TRUE);
        }
        Watch(VipsImage* image, const CancelCheck& canceled) : image(image) {
            vips_image_set_progress(image, TRUE);
            handler = g_signal_connect(image, "eval", G_CALLBACK(&Watch::onEval), const_cast<CancelCheck*>(&canceled));
        }
        ~Watch() { g_signal_handler_disconnect(image, handler); }
        VipsImage* image;
        gulong handler = 0;
    };
    const vips::VImage watched = image.copy();
    const Watch watch(watched.get_image(), canceled);
    return watched.copy_memory();
}

bool isMetadataField(const char* name) {
    static constexpr const char* prefixes[] = {"exif-", "xmp-", "iptc-", "photoshop-"};
    for (const char* prefix : prefixes) {
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
    }
    return std::strcmp(name, VIPS_META_ORIENTATION) == 0;
}

/// A copy of `image` that keeps its pixels and ICC profile but none of the source's capture metadata.
vips::VImage withoutSourceMetadata(const vips::VImage& image) {
    vips::VImage out = image.copy();
    gchar** fields = vips_image_get_fields(out.get_image());
    for (gchar** field = fields; field && *field; ++field) {
        if (isMetadataField(*field)) out.remove(*field);
    }
    g_strfreev(fields);
    return out;
}

/// 8-bit grey or sRGB, at most four bands, ready to copy into a QImage.
vips::VImage asDisplayable(const vips::VImage& input, bool& converted) {
    vips::VImage image = input;
    const VipsInterpretation space = image.interpretation();
    const bool grey = space == VIPS_INTERPRETATION_B_W || space == VIPS_INTERPRETATION_GREY16;
    converted = false;
    if (image.format() != VIPS_FORMAT_UCHAR ||
        !(space == VIPS_INTERPRETATION_sRGB || space == VIPS_INTERPRETATION_B_W)) {
        image = image.colourspace(grey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB);
        if (image.format() != VIPS_FORMAT_UCHAR) image = image.cast(VIPS_FORMAT_UCHAR);
        converted = true;
    }
    if (image.bands() == 2) {
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);  // grey and alpha become RGBA
        converted = true;
    } else if (image.bands() > 4) {
        image = image.extract_band(0, vips::VImage::option()->set("n", 4));
    }
    return image;
}

}  // namespace

bool startVips() {
    static const bool started = [] {
        if (vips_init("corvane") != 0) {
            qWarning().noquote() << "Corvane: startVips failed:" << QString::fromUtf8(vips_error_buffer());
            return false;
        }
        // Healed thumbnails are rewritten under the same name, so a cached decode could be stale; and the
        // import never reads a file twice, so the operation cache would only hold memory and open files.
        vips_cache_set_max(0);
        vips_cache_set_max_mem(0);
        vips_cache_set_max_files(0);
        // Only the well-tested loaders read files that come from outside.
        vips_block_untrusted_set(TRUE);
        return true;
    }();
    return started;
}

std::expected<vips::VImage, PhotoError> readUpright(const QString& path, int maxPixel, const CancelCheck& canceled,
                                                    std::int64_t pixelLimit) {
    if (maxPixel < 1 || !startVips()) return std::unexpected(PhotoError::notImage);
    // Only regular files: opening a pipe that happens to be named "x.jpg" would wait for a writer forever.
    if (!platform::isRegularFile(path)) return std::unexpected(PhotoError::notFile);
    if (QFile file(path); !file.open(QIODevice::ReadOnly)) return std::unexpected(PhotoError::unreadable);
    vips::VImage header;
    try {
        // The header alone says how large the image is; refuse a decompression bomb before decoding it.
        header = vips::VImage::new_from_source(
            openSource(path), "",
            vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", kFailOn));
    } catch (const std::exception&) {
        return std::unexpected(PhotoError::notImage);
    }
    if (std::int64_t{header.width()} * header.height() > pixelLimit) return std::unexpected(PhotoError::tooLarge);
    if (!isCompleteIfJpeg(path)) return std::unexpected(PhotoError::damaged);
    if (canceled && canceled()) return std::unexpected(PhotoError::damaged);
    const PipelineShare share;
    try {
        // Turned upright here rather than by the thumbnail step, which would decode a turned photo into
        // memory before returning, out of reach of a cancel.
        const vips::VImage shrunk = vips::VImage::thumbnail_source(openSource(path), maxPixel,
                                                                   vips::VImage::option()
                                                                       ->set("height", maxPixel)
                                                                       ->set("size", VIPS_SIZE_DOWN)
                                                                       ->set("no_rotate", true)
                                                                       ->set("fail_on", kFailOn));
        const vips::VImage decoded = decodedUnlessCanceled(shrunk, canceled);
        if (vips_image_get_orientation(decoded.get_image()) == 1) return decoded;
        return decoded.autorot().copy_memory();
    } catch (const std::exception&) {
        return std::unexpected(PhotoError::damaged);
    }
}

std::optional<vips::VImage> scaledToFit(const vips::VImage& image, int maxPixel) {
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    const std::int64_t longSide = std::max(width, height);
    if (maxPixel < 1 || longSide < 1) return std::nullopt;
    if (longSide <= maxPixel) return image;
    // The long side becomes the maximum exactly; the short side is cut down (integer arithmetic, so no
    // rounding error can take a pixel off the long side).
    const std::int64_t newWidth = width >= height ? maxPixel : std::max<std::int64_t>(1, width * maxPixel / longSide);
    const std::int64_t newHeight = height > width ? maxPixel : std::max<std::int64_t>(1, height * maxPixel / longSide);
    try {
        return image.resize(double(newWidth) / double(width), vips::VImage::option()
                                                                  ->set("vscale", double(newHeight) / double(height))
                                                                  ->set("kernel", VIPS_KERNEL_LANCZOS3));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<vips::VImage> croppedTo(const vips::VImage& image, double x, double y, double w, double h) {
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(w) || !std::isfinite(h)) return std::nullopt;
    // A rectangle without width or height holds no pixel; widening it between two pixel edges would make one up.
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    const double width = image.width();
    const double height = image.height();
    const double left = std::max(0.0, std::floor(x * width));
    const double top = std::max(0.0, std::floor(y * height));
    const double right = std::min(width, std::ceil(x * width + w * width));
    const double bottom = std::min(height, std::ceil(y * height + h * height));
    if (right - left < 1 || bottom - top < 1) return std::nullopt;
    try {
        return image.extract_area(int(left), int(top), int(right - left), int(bottom - top));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int jpegQ(double quality) {
    if (!(quality > 0)) return 1;
    return std::clamp(int(std::lround(std::min(quality, 1.0) * 100)), 1, 100);
}

std::optional<QSize> writeJpeg(const vips::VImage& image, const QString& path, double quality) {
    if (!startVips()) return std::nullopt;
    const PipelineShare share;
    try {
        const vips::VImage out = withoutSourceMetadata(image);
        VipsBlob* blob = out.jpegsave_buffer(vips::VImage::option()->set("Q", jpegQ(quality)));
        const QByteArray encoded(static_cast<const char*>(VIPS_AREA(blob)->data), qsizetype(VIPS_AREA(blob)->length));
        vips_area_unref(VIPS_AREA(blob));
        // libvips writes a fresh EXIF block of its own even when the image has none.
        const QByteArray bytes = withoutMetadataSegments(encoded);

        if (!store::writeFileAtomically(path, bytes)) return std::nullopt;
        return QSize(out.width(), out.height());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QByteArray withoutMetadataSegments(const QByteArray& jpeg) {
    const auto byteAt = [&jpeg](qsizetype i) { return static_cast<unsigned char>(jpeg[i]); };
    if (jpeg.size() < 4 || byteAt(0) != 0xFF || byteAt(1) != 0xD8) return jpeg;
    QByteArray out;
    out.reserve(jpeg.size());
    out.append(jpeg.constData(), 2);
    qsizetype pos = 2;
    // Marker segments up to the start of the scan; the compressed data after it is copied untouched.
    while (pos + 4 <= jpeg.size() && byteAt(pos) == 0xFF && byteAt(pos + 1) != 0xDA) {
        const unsigned char marker = byteAt(pos + 1);
        const qsizetype length = (qsizetype(byteAt(pos + 2)) << 8) | byteAt(pos + 3);
        if (length < 2 || pos + 2 + length > jpeg.size()) break;
        if (marker != 0xE1 && marker != 0xED) out.append(jpeg.constData() + pos, 2 + length);
        pos += 2 + length;
    }
    out.append(jpeg.constData() + pos, jpeg.size() - pos);
    return out;
}

QImage toQImage(const vips::VImage& input) {
    if (!startVips()) return {};
    try {
        bool converted = false;
        const vips::VImage image = asDisplayable(input, converted);
        const int width = image.width();
        const int height = image.height();
        const int bands = image.bands();
        const QImage::Format format = bands == 1   ? QImage::Format_Grayscale8
                                      : bands == 3 ? QImage::Format_RGB888
                                                   : QImage::Format_RGBA8888;
        size_t size = 0;
        void* data = image.write_to_memory(&size);
        const qsizetype rowBytes = qsizetype(width) * bands;
        QImage result(width, height, format);
        if (!result.isNull() && size >= size_t(rowBytes) * size_t(height)) {
            const auto* source = static_cast<const uchar*>(data);
            for (int row = 0; row < height; ++row) {
                std::memcpy(result.scanLine(row), source + row * rowBytes, size_t(rowBytes));
            }
        } else {
            result = QImage();
        }
        g_free(data);

        if (!result.isNull() && !converted && image.get_typeof(VIPS_META_ICC_NAME) != 0) {
            size_t length = 0;
            const void* profile = image.get_blob(VIPS_META_ICC_NAME, &length);
            const QColorSpace space =
                QColorSpace::fromIccProfile(QByteArray(static_cast<const char*>(profile), qsizetype(length)));
            if (space.isValid()) result.setColorSpace(space);
        }
        return result;
    } catch (const std::exception&) {
        return {};
    }
}

bool isCompleteIfPng(const QString& path) {
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    static const QByteArray closing("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    if (file.read(signature.size()) != signature) return true;
    if (file.size() < signature.size() + closing.size() || !file.seek(file.size() - closing.size())) return false;
    return file.read(closing.size()) == closing;
}

}  // namespace corvane::imaging
