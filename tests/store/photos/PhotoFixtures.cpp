/*
 * Builds gradient images with libvips and saves them as JPEG or PNG, reads sizes back, and walks
 * raw JPEG bytes. Both byte walkers skip the two-byte start marker, then step from segment to
 * segment by the big-endian length stored in each.
 */
#include "PhotoFixtures.h"

#include "store/photos/Vips.h"

#include <QFile>

#include <gtest/gtest.h>
#include <vips/vips8>

#include <algorithm>
#include <cstdlib>

namespace corvane::test {

void writeGradientJpeg(const QString& path, const JpegSpec& spec) {
    ASSERT_TRUE(imaging::startVips());
    const vips::VImage xy = vips::VImage::xyz(spec.width, spec.height);
    // The last column must reach 255: at width 64 the factor is 255/63, so x = 63 gives 255. The
    // max keeps a one-pixel side from dividing by zero.
    const vips::VImage red = xy[0] * (255.0 / std::max(1, spec.width - 1));
    const vips::VImage green = xy[1] * (255.0 / std::max(1, spec.height - 1));
    const vips::VImage blue = red * 0 + 128;
    vips::VImage colour = red.bandjoin(green).bandjoin(blue);
    if (spec.grain)
        colour = colour + vips::VImage::gaussnoise(spec.width, spec.height,
                                                   vips::VImage::option()->set("sigma", 24.0)->set("mean", 0.0));
    // Grain can push values outside 0-255; the cast clips them instead of wrapping round.
    vips::VImage image =
        colour.cast(VIPS_FORMAT_UCHAR).copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (spec.orientation != 1) image.set(VIPS_META_ORIENTATION, spec.orientation);
    if (spec.withXmp) {
        static const char xmp[] = "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><secret>location</secret></x:xmpmeta>";
        // No free function is passed because the static array outlives the image; the length
        // leaves out the closing NUL.
        image.set(VIPS_META_XMP_NAME, nullptr, const_cast<char*>(xmp), sizeof xmp - 1);
    }
    if (spec.grey) image = image[0].copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_B_W));
    // Returns before the JPEG options are built, so withProfile has no effect on a PNG.
    if (spec.png) {
        image.pngsave(QFile::encodeName(path).constData());
        return;
    }
    auto* options = vips::VImage::option()->set("Q", 95);
    if (spec.withProfile) options->set("profile", "srgb");
    image.jpegsave(QFile::encodeName(path).constData(), options);
}

QSize storedSize(const QString& path) {
    try {
        const vips::VImage image = vips::VImage::new_from_file(QFile::encodeName(path).constData());
        return {image.width(), image.height()};
    } catch (const vips::VError&) {
        return {};
    }
}

std::vector<int> jpegSegmentMarkers(const QByteArray& jpeg) {
    std::vector<int> markers;
    const auto at = [&jpeg](qsizetype i) { return static_cast<unsigned char>(jpeg[i]); };
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size() && at(pos) == 0xFF && at(pos + 1) != 0xDA) {
        markers.push_back(at(pos + 1));
        // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
        // followed by one at 2 + 2 + 16 = 20.
        pos += 2 + ((qsizetype(at(pos + 2)) << 8) | at(pos + 3));
    }
    return markers;
}

QByteArray withClaimedSize(QByteArray jpeg, int width, int height) {
    const auto at = [&jpeg](qsizetype i) { return static_cast<unsigned char>(jpeg[i]); };
    qsizetype pos = 2;
    while (pos + 9 <= jpeg.size() && at(pos) == 0xFF) {
        const int marker = at(pos + 1);
        if (marker == 0xC0 || marker == 0xC2) {  // frame header: precision, height, width
            // Big-endian: 65000 (0xFDE8) is stored as 0xFD, 0xE8. The compressed data stays as it
            // was.
            jpeg[pos + 5] = char(height >> 8);
            jpeg[pos + 6] = char(height & 0xFF);
            jpeg[pos + 7] = char(width >> 8);
            jpeg[pos + 8] = char(width & 0xFF);
            break;
        }
        pos += 2 + ((qsizetype(at(pos + 2)) << 8) | at(pos + 3));
    }
    return jpeg;
}

bool colourNear(QRgb pixel, int r, int g, int b, int tolerance) {
    return std::abs(qRed(pixel) - r) <= tolerance && std::abs(qGreen(pixel) - g) <= tolerance &&
           std::abs(qBlue(pixel) - b) <= tolerance;
}

}  // namespace corvane::test
