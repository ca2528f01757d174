#include "store/photos/Vips.h"

#include "platform/RegularFile.h"
#include "store/core/AtomicFile.h"
#include "store/photos/ImageBuffers.h"
#include "store/photos/RowReduce.h"
#include "store/photos/VectorCode.h"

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

/// The program name libvips is started with; it guesses its installation from it.
constexpr const char* kProgramName = "corvane";

/// A file whose data ends early fails instead of decoding with a grey remainder; libjpeg's other warnings
/// (stray bytes before a marker and the like, common in camera files) still read.
constexpr VipsFailOn kFailOn = VIPS_FAIL_ON_TRUNCATED;

/// Source files up to this size are read into a worker's buffers whole (a 100-megapixel camera JPEG is about
/// 50 MB); a larger one is decoded from the file, so that no worker holds that much for the rest of an import.
constexpr qint64 kMaxBufferedSource = qint64{64} << 20;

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

/// Where a source photo is read from: its file, or the file's bytes read into memory.
struct Source {
    QString path;
    const std::byte* bytes = nullptr;
    std::size_t size = 0;

    vips::VSource open() const {
        if (bytes) return vips::VSource::new_from_memory(bytes, size);
        // A source takes the name as it stands; a file name is never parsed for "[options]".
        return vips::VSource::new_from_file(QFile::encodeName(path).constData());
    }
};

/// Reads the whole of `file` into the file slot of `buffers` for `source`. Leaves `source` reading the file
/// when it is empty, too large, cannot be read whole or grows while it is read.
void readWhole(QFile& file, ImageBuffers& buffers, Source& source) {
    const qint64 size = file.size();
    if (size <= 0 || size > kMaxBufferedSource) return;
    std::byte* data = buffers.reserve(ImageBuffers::Slot::file, std::size_t(size));
    if (!data) return;
    for (qint64 done = 0; done < size;) {
        const qint64 read = file.read(reinterpret_cast<char*>(data) + done, size - done);
        if (read <= 0) return;
        done += read;
    }
    if (char more = 0; file.read(&more, 1) != 0) return;
    source.bytes = data;
    source.size = std::size_t(size);
}

/// The header of the image in `source`: how large it is, before any pixel is decoded.
std::optional<vips::VImage> readHeader(const Source& source) {
    try {
        return vips::VImage::new_from_source(
            source.open(), "", vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", kFailOn));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// False for JPEG data that ends before its end-of-image marker: cut off by a failed copy or download.
/// libvips reports such a file only now and then once its pipeline caches tiles, so it is looked for here.
/// Data of other formats, and JPEGs that end properly, pass.
bool isCompleteIfJpeg(const uchar* data, qint64 size) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return true;  // the decoder has the last word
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

bool isCompleteIfJpeg(const Source& source) {
    if (source.bytes) return isCompleteIfJpeg(reinterpret_cast<const uchar*>(source.bytes), qint64(source.size));
    QFile file(source.path);
    if (!file.open(QIODevice::ReadOnly)) return true;
    const qint64 size = file.size();
    const uchar* data = size > 0 ? file.map(0, size) : nullptr;
    return !data || isCompleteIfJpeg(data, size);
}

/// How a JPEG is decoded when its decoder may scale it as far as it goes: by `shrink` (1, 2, 4 or 8, the
/// largest that leaves the long side at least the size asked for, so the resampling after it only reduces),
/// then resampled to exactly `width` × `height`: the long side the size asked for, the short one in proportion,
/// rounded. Set explicitly because the decoder rounds its scaled sides up, which would put the proportion off
/// by a pixel now and then.
struct DecoderShrink {
    int shrink = 1;
    int width = 0;
    int height = 0;
};

/// Nothing (the ordinary thumbnail decoding) for other formats and for a JPEG the decoder cannot scale.
std::optional<DecoderShrink> decoderShrink(const vips::VImage& header, int maxPixel) {
    const char* loader = nullptr;
    if (vips_image_get_string(header.get_image(), VIPS_META_LOADER, &loader) != 0 || !loader ||
        std::strncmp(loader, "jpegload", 8) != 0)
        return std::nullopt;
    const std::int64_t width = header.width();
    const std::int64_t height = header.height();
    const std::int64_t longSide = std::max(width, height);
    DecoderShrink decoding;
    while (decoding.shrink < 8 && longSide / (decoding.shrink * 2) >= maxPixel) decoding.shrink *= 2;
    if (decoding.shrink == 1) return std::nullopt;
    const auto scaled = [&](std::int64_t side) {
        return int(std::max<std::int64_t>(1, (side * maxPixel * 2 + longSide) / (longSide * 2)));
    };
    decoding.width = scaled(width);
    decoding.height = scaled(height);
    return decoding;
}

/// `image` computed into memory: into `slot` of `buffers` when given, else into memory of its own.
vips::VImage inMemory(const vips::VImage& image, ImageBuffers* buffers, ImageBuffers::Slot slot) {
    if (!buffers) return image.copy_memory();
    // What copy_memory does, into memory that is already there.
    const std::size_t size = VIPS_IMAGE_SIZEOF_IMAGE(image.get_image());
    std::byte* data = buffers->reserve(slot, size);
    if (!data) throw vips::VError("out of memory");
    VipsImage* target =
        vips_image_new_from_memory(data, size, image.width(), image.height(), image.bands(), image.format());
    if (!target) throw vips::VError();
    vips::VImage out(target);
    if (vips_image_write(image.get_image(), target) != 0) throw vips::VError();
    return out;
}

/// While it lives, the computation of an image stops at its next batch of tiles once `canceled` says so, and
/// fails. libvips reports progress on the image being computed, and a killed one fails. Without `canceled`
/// it does nothing.
class CancelWatch {
public:
    CancelWatch(VipsImage* image, const CancelCheck& canceled) : m_image(image) {
        if (!canceled) return;
        vips_image_set_progress(image, TRUE);
        m_handler =
            g_signal_connect(image, "eval", G_CALLBACK(&CancelWatch::onEval), const_cast<CancelCheck*>(&canceled));
    }
    ~CancelWatch() {
        if (m_handler) g_signal_handler_disconnect(m_image, m_handler);
    }
    CancelWatch(const CancelWatch&) = delete;
    CancelWatch& operator=(const CancelWatch&) = delete;

private:
    static void onEval(VipsImage*, VipsProgress* progress, const CancelCheck* canceled) {
        if ((*canceled)()) vips_image_set_kill(progress->im, TRUE);
    }
    VipsImage* m_image;
    gulong m_handler = 0;
};

/// `image` computed into memory (as `inMemory`, into the decoded slot); once `canceled` says so, the computation
/// stops at its next batch of tiles and throws.
vips::VImage decodedUnlessCanceled(const vips::VImage& image, const CancelCheck& canceled, ImageBuffers* buffers) {
    constexpr auto slot = ImageBuffers::Slot::decoded;
    if (!canceled) return inMemory(image, buffers, slot);
    const vips::VImage watched = image.copy();
    const CancelWatch watch(watched.get_image(), canceled);
    return inMemory(watched, buffers, slot);
}

bool isMetadataField(const char* name) {
    static constexpr const char* prefixes[] = {"exif-", "xmp-", "iptc-", "photoshop-"};
    for (const char* prefix : prefixes) {
        if (std::strncmp(name, prefix, std::strlen(prefix)) == 0) return true;
    }
    return std::strcmp(name, VIPS_META_ORIENTATION) == 0;
}

/// The fields every image has (its size, format and the like), as against its metadata.
bool isHeaderField(const char* name) {
    static constexpr const char* header[] = {"width",   "height",  "bands", "format", "coding",   "interpretation",
                                             "xoffset", "yoffset", "xres",  "yres",   "filename", "mode"};
    return std::any_of(std::begin(header), std::end(header),
                       [name](const char* field) { return std::strcmp(name, field) == 0; });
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

/// Where an encoder's bytes go: the encoded slot of a worker's buffers, or memory of their own.
class EncodedBytes {
public:
    explicit EncodedBytes(ImageBuffers* buffers) : m_buffers(buffers) {}

    /// False when no memory was left for them.
    bool append(const void* data, std::size_t length) {
        if (!m_buffers) {
            m_own.append(static_cast<const char*>(data), qsizetype(length));
            return true;
        }
        std::byte* bytes = m_buffers->data(kSlot);
        if (const std::size_t capacity = m_buffers->capacity(kSlot); m_size + length > capacity) {
            // Doubling, so a file costs a few copies at most, and none once the slot has held one as large;
            // what is written so far goes along.
            bytes = m_buffers->grow(kSlot, std::max(m_size + length, 2 * capacity), m_size);
            if (!bytes) return false;
        }
        std::memcpy(bytes + m_size, data, length);
        m_size += length;
        return true;
    }
    /// The bytes, without copying those in the buffers.
    QByteArray bytes() const {
        if (!m_buffers) return m_own;
        return QByteArray::fromRawData(reinterpret_cast<const char*>(m_buffers->data(kSlot)), qsizetype(m_size));
    }
    void removeMetadataSegments() {
        if (!m_buffers) return imaging::removeMetadataSegments(m_own);
        if (m_size > 0)
            m_size = std::size_t(
                imaging::removeMetadataSegments(reinterpret_cast<char*>(m_buffers->data(kSlot)), qsizetype(m_size)));
    }

private:
    static constexpr auto kSlot = ImageBuffers::Slot::encoded;
    ImageBuffers* m_buffers;
    std::size_t m_size = 0;
    QByteArray m_own;
};

/// Hands the bytes libvips writes to the EncodedBytes the signal was connected with.
gint64 appendWritten(VipsTargetCustom*, const void* data, gint64 length, gpointer encoded) {
    try {
        return static_cast<EncodedBytes*>(encoded)->append(data, std::size_t(length)) ? length : -1;
    } catch (const std::exception&) {
        return -1;  // no exception may cross libvips; the save fails
    }
}

/// `image` as a baseline JPEG at Q `q`, into `encoded`.
void encodeJpeg(const vips::VImage& image, int q, EncodedBytes& encoded) {
    VipsTargetCustom* custom = vips_target_custom_new();
    const vips::VTarget target(VIPS_TARGET(custom));
    g_signal_connect(custom, "write", G_CALLBACK(&appendWritten), &encoded);
    image.jpegsave_target(target, vips::VImage::option()->set("Q", q));
}

/// True for the pixels a JPEG of a camera or editor decodes to: 8-bit sRGB or grey, with no colour conversion
/// for the scaling step to make.
bool hasPlainPixels(const vips::VImage& image) {
    const VipsInterpretation space = image.interpretation();
    return image.format() == VIPS_FORMAT_UCHAR && image.coding() == VIPS_CODING_NONE &&
           ((image.bands() == 3 && space == VIPS_INTERPRETATION_sRGB) ||
            (image.bands() == 1 && space == VIPS_INTERPRETATION_B_W));
}

/// The slot of `buffers` that does not hold `image`.
ImageBuffers::Slot otherSlot(const vips::VImage& image, ImageBuffers* buffers) {
    const bool inFileSlot = buffers && image.data() == buffers->data(ImageBuffers::Slot::file);
    return inFileSlot ? ImageBuffers::Slot::decoded : ImageBuffers::Slot::file;
}

/// `image` turned upright, in memory (of `buffers` when given, in the slot it does not use).
vips::VImage upright(const vips::VImage& image, ImageBuffers* buffers) {
    if (vips_image_get_orientation(image.get_image()) == 1) return image;
    return inMemory(image.autorot(), buffers, otherSlot(image, buffers));
}

/// An empty image of `width` × `height` in memory (`slot` of `buffers` when given) with the bands, format,
/// colour space, resolution and metadata (the ICC profile and orientation among them) of `like`.
vips::VImage blankLike(const vips::VImage& like, int width, int height, ImageBuffers* buffers,
                       ImageBuffers::Slot slot) {
    VipsImage* blank = nullptr;
    const std::size_t size =
        std::size_t(width) * std::size_t(height) * std::size_t(VIPS_IMAGE_SIZEOF_PEL(like.get_image()));
    if (buffers) {
        std::byte* data = buffers->reserve(slot, size);
        if (!data) throw vips::VError("out of memory");
        blank = vips_image_new_from_memory(data, size, width, height, like.bands(), like.format());
    } else {
        blank = vips_image_new_memory();
    }
    if (!blank) throw vips::VError();
    vips::VImage out(blank);
    vips_image_init_fields(blank, width, height, like.bands(), like.format(), VIPS_CODING_NONE, like.interpretation(),
                           like.xres(), like.yres());
    if (!buffers && vips_image_write_prepare(blank) != 0) throw vips::VError();
    gchar** fields = vips_image_get_fields(like.get_image());
    for (gchar** field = fields; field && *field; ++field) {
        // The header fields are set above; the rest are the image's metadata.
        if (vips_image_get_typeof(like.get_image(), *field) == 0 || isHeaderField(*field)) continue;
        GValue value = G_VALUE_INIT;
        if (vips_image_get(like.get_image(), *field, &value) == 0) {
            vips_image_set(blank, *field, &value);
            g_value_unset(&value);
        }
    }
    g_strfreev(fields);
    return out;
}

/// `image` with its columns reduced to `height` pixels by libvips' Lanczos 3 kernel (vector code), lazily.
vips::VImage reducedColumns(const vips::VImage& image, int height) {
    if (image.height() <= height) return image;
    return image.reducev(double(image.height()) / height,
                         vips::VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3)->set("gap", 0.0));
}

/// The `count` rows of `rows` from row `top` on.
PixelRows rowsOf(const PixelRows& rows, int top, int count) {
    return {rows.data + std::size_t(top) * rows.stride, rows.width, count, rows.bands, rows.stride};
}

/// `image` (plain pixels) computed with its rows reduced to `width` pixels by the same kernel, by a RowReducer,
/// into the decoded slot of `buffers` (memory of its own without them): each band of rows as soon as it is
/// computed, on libvips' writing thread while the next rows are decoded, so that the reduction takes no time
/// of its own and the image is never held at its decoded width. Stops and throws as decodedUnlessCanceled
/// does.
vips::VImage rowsReducedAsDecoded(const vips::VImage& image, int width, const CancelCheck& canceled,
                                  ImageBuffers* buffers) {
    if (image.width() <= width) return decodedUnlessCanceled(image, canceled, buffers);
    const vips::VImage rows = blankLike(image, width, image.height(), buffers, ImageBuffers::Slot::decoded);
    struct Target {
        RowReducer reducer;
        PixelRows out;
    } target{RowReducer(image.width(), width, image.bands()),
             PixelRows{static_cast<std::uint8_t*>(const_cast<void*>(rows.data())), width, image.height(), image.bands(),
                       std::size_t(width) * std::size_t(image.bands())}};
    // Called for each band of rows in turn, top to bottom, on one thread.
    const VipsRegionWrite write = [](VipsRegion* region, VipsRect* area, void* data) {
        auto* target = static_cast<Target*>(data);
        const PixelRows in{static_cast<std::uint8_t*>(VIPS_REGION_ADDR(region, area->left, area->top)), area->width,
                           area->height, region->im->Bands, std::size_t(VIPS_REGION_LSKIP(region))};
        return target->reducer.reduce(in, rowsOf(target->out, area->top, area->height)) ? 0 : -1;
    };
    const vips::VImage watched = image.copy();
    const CancelWatch watch(watched.get_image(), canceled);
    if (vips_sink_disc(watched.get_image(), write, &target) != 0) throw vips::VError();
    return rows;
}

std::expected<vips::VImage, PhotoError> readUprightIn(const QString& path, int maxPixel, const CancelCheck& canceled,
                                                      std::int64_t pixelLimit, ImageBuffers* buffers,
                                                      DecoderScaling scaling) {
    if (maxPixel < 1 || !startVips()) return std::unexpected(PhotoError::notImage);
    startVectorCode();
    // Only regular files: opening a pipe that happens to be named "x.jpg" would wait for a writer forever.
    if (!platform::isRegularFile(path)) return std::unexpected(PhotoError::notFile);
    Source source{path};
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return std::unexpected(PhotoError::unreadable);
        if (buffers) readWhole(file, *buffers, source);
    }
    // The header alone says how large the image is; refuse a decompression bomb before decoding it.
    auto header = readHeader(source);
    if (!header && source.bytes) {
        // A format libvips reads only from a named file.
        source.bytes = nullptr;
        header = readHeader(source);
    }
    if (!header) return std::unexpected(PhotoError::notImage);
    if (std::int64_t{header->width()} * header->height() > pixelLimit) return std::unexpected(PhotoError::tooLarge);
    if (!isCompleteIfJpeg(source)) return std::unexpected(PhotoError::damaged);
    if (canceled && canceled()) return std::unexpected(PhotoError::damaged);
    const auto shrink =
        scaling == DecoderScaling::asFarAsItGoes ? decoderShrink(*header, maxPixel) : std::optional<DecoderShrink>{};
    header.reset();
    const DecoderShrink decoding = shrink.value_or(DecoderShrink{});
    const PipelineShare share;
    try {
        std::optional<vips::VImage> sized;
        bool plain = false;
        {
            vips::VImage pipeline;
            if (shrink) {
                const vips::VImage loaded = vips::VImage::new_from_source(source.open(), "",
                                                                          vips::VImage::option()
                                                                              ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                                                              ->set("fail_on", kFailOn)
                                                                              ->set("shrink", decoding.shrink));
                // The columns are reduced by libvips as they are decoded; the rows of plain pixels by our own
                // reduction (faster than libvips'), as they leave the pipeline.
                plain = hasPlainPixels(loaded);
                pipeline = plain ? reducedColumns(loaded, decoding.height)
                                 : loaded.thumbnail_image(decoding.width, vips::VImage::option()
                                                                              ->set("height", decoding.height)
                                                                              ->set("size", VIPS_SIZE_FORCE)
                                                                              ->set("no_rotate", true));
            } else {
                pipeline = vips::VImage::thumbnail_source(source.open(), maxPixel,
                                                          vips::VImage::option()
                                                              ->set("height", maxPixel)
                                                              ->set("size", VIPS_SIZE_DOWN)
                                                              ->set("no_rotate", true)
                                                              ->set("fail_on", kFailOn));
            }
            // Turned upright only once decoded (below), not by the thumbnail step, which would decode a turned
            // photo into memory before returning, out of reach of a cancel.
            sized = plain ? rowsReducedAsDecoded(pipeline, decoding.width, canceled, buffers)
                          : decodedUnlessCanceled(pipeline, canceled, buffers);
        }
        // The decoding pipeline is gone: nothing reads the file's bytes any more, so their slot is free.
        return upright(*sized, buffers);
    } catch (const std::exception&) {
        return std::unexpected(PhotoError::damaged);
    }
}

}  // namespace

void prepareVips() {
    // The same name libvips is started with below, so that the guess is the one it would make itself.
    vips_guess_prefix(kProgramName, "VIPSHOME");
}

bool startVips() {
    static const bool started = [] {
        if (vips_init(kProgramName) != 0) {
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
        // libvips's vector code (the column half of every photo's reduction among others) is safe only while its
        // compiling and freeing go through the lock of VectorCode.cpp: off until startVectorCode has seen that they do
        // (the plain C paths give the same pixels meanwhile).
        holdVectorCode();
        return true;
    }();
    return started;
}

std::expected<vips::VImage, PhotoError> readUpright(const QString& path, int maxPixel, const CancelCheck& canceled,
                                                    std::int64_t pixelLimit, DecoderScaling scaling) {
    return readUprightIn(path, maxPixel, canceled, pixelLimit, nullptr, scaling);
}

std::expected<vips::VImage, PhotoError> readUpright(const QString& path, int maxPixel, ImageBuffers& buffers,
                                                    const CancelCheck& canceled, DecoderScaling scaling) {
    return readUprightIn(path, maxPixel, canceled, kMaxSourcePixels, &buffers, scaling);
}

std::optional<vips::VImage> scaledToFit(const vips::VImage& image, int maxPixel) {
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    const std::int64_t longSide = std::max(width, height);
    if (maxPixel < 1 || longSide < 1) return std::nullopt;
    if (longSide <= maxPixel) return image;
    startVectorCode();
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

std::optional<QSize> writeJpeg(const vips::VImage& image, const QString& path, double quality, ImageBuffers* buffers) {
    if (!startVips()) return std::nullopt;
    const PipelineShare share;
    try {
        const vips::VImage out = withoutSourceMetadata(image);
        EncodedBytes encoded(buffers);
        encodeJpeg(out, jpegQ(quality), encoded);
        // libvips writes a fresh EXIF block of its own even when the image has none.
        encoded.removeMetadataSegments();

        if (!store::writeFileAtomically(path, encoded.bytes())) return std::nullopt;
        return QSize(out.width(), out.height());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

QByteArray withoutMetadataSegments(const QByteArray& jpeg) {
    QByteArray out = jpeg;
    removeMetadataSegments(out);
    return out;
}

void removeMetadataSegments(QByteArray& jpeg) {
    if (!jpeg.isEmpty()) jpeg.truncate(removeMetadataSegments(jpeg.data(), jpeg.size()));
}

qsizetype removeMetadataSegments(char* jpeg, qsizetype size) {
    const auto byteAt = [jpeg](qsizetype i) { return static_cast<unsigned char>(jpeg[i]); };
    if (size < 4 || byteAt(0) != 0xFF || byteAt(1) != 0xD8) return size;
    qsizetype pos = 2;
    // Marker segments up to the start of the scan; the compressed data after it stays untouched.
    while (pos + 4 <= size && byteAt(pos) == 0xFF && byteAt(pos + 1) != 0xDA) {
        const unsigned char marker = byteAt(pos + 1);
        const qsizetype length = (qsizetype(byteAt(pos + 2)) << 8) | byteAt(pos + 3);
        if (length < 2 || pos + 2 + length > size) break;
        if (marker == 0xE1 || marker == 0xED) {
            std::memmove(jpeg + pos, jpeg + pos + 2 + length, std::size_t(size - pos - 2 - length));
            size -= 2 + length;
        } else {
            pos += 2 + length;
        }
    }
    return size;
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
