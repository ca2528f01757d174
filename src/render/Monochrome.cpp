#include "render/Monochrome.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>

namespace corvane {
namespace {

// Converted photos are kept up to this many bytes; a 2048-pixel display copy weighs about 11 MiB.
constexpr qsizetype cacheBytes = 192 * 1024 * 1024;

struct Key {
    qint64 image = 0;
    quint64 contrast = 0;
    bool operator==(const Key&) const = default;
};
size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.image, key.contrast); }

struct Cache {
    QMutex mutex;
    QCache<Key, QImage> images{int(cacheBytes / 1024)};  // cost in KiB
};

Cache& cache() {
    static Cache instance;
    return instance;
}

std::atomic<std::int64_t> conversions{0};

double usableContrast(double contrast) { return std::isfinite(contrast) ? contrast : 1.0; }

// Luminance weights in 1/65536: Rec. 709 (0.2126, 0.7152, 0.0722), summing to exactly 65536 so white stays white.
constexpr int weightRed = 13933, weightGreen = 46871, weightBlue = 4732;

int luminance(int red, int green, int blue) {
    return (weightRed * red + weightGreen * green + weightBlue * blue + 32768) >> 16;
}

std::array<uchar, 256> toneCurve(double contrast) {
    std::array<uchar, 256> curve{};
    for (int v = 0; v < 256; ++v) {
        const double out = ((v / 255.0) - 0.5) * contrast + 0.5;
        curve[v] = uchar(std::lround(std::clamp(out, 0.0, 1.0) * 255));
    }
    return curve;
}

QImage convert(const QImage& image, double contrast) {
    const bool opaque = !image.hasAlphaChannel();
    QImage out = image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    out.detach();
    const std::array<uchar, 256> curve = toneCurve(contrast);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            if (opaque || alpha == 255) {
                const int grey = curve[luminance(qRed(pixel), qGreen(pixel), qBlue(pixel))];
                line[x] = qRgba(grey, grey, grey, opaque ? 255 : alpha);
            } else if (alpha == 0) {
                line[x] = 0;
            } else {
                // The tone curve works on colour, so a translucent pixel is converted unpremultiplied.
                const QRgb plain = qUnpremultiply(pixel);
                const int grey = curve[luminance(qRed(plain), qGreen(plain), qBlue(plain))];
                line[x] = qPremultiply(qRgba(grey, grey, grey, alpha));
            }
        }
    }
    out.setDevicePixelRatio(image.devicePixelRatio());
    return out;
}

}  // namespace

int blackAndWhiteGrey(int red, int green, int blue, double contrast) {
    return toneCurve(usableContrast(contrast))[luminance(red, green, blue)];
}

QImage blackAndWhite(const QImage& image, double contrast) {
    if (image.isNull()) return {};
    contrast = usableContrast(contrast);
    const Key key{image.cacheKey(), std::bit_cast<quint64>(contrast)};
    Cache& shared = cache();
    {
        QMutexLocker lock(&shared.mutex);
        if (const QImage* hit = shared.images.object(key)) return *hit;
    }
    // Converted outside the lock: two threads asking for the same photo at once both convert, which is rare
    // and harmless, while a long conversion never holds up other photos.
    QImage out = convert(image, contrast);
    conversions.fetch_add(1, std::memory_order_relaxed);
    QMutexLocker lock(&shared.mutex);
    shared.images.insert(key, new QImage(out), int(std::max<qsizetype>(1, out.sizeInBytes() / 1024)));
    return out;
}

std::int64_t blackAndWhiteConversions() { return conversions.load(std::memory_order_relaxed); }

}  // namespace corvane
