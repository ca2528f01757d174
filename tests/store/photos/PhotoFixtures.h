#pragma once
// Small image files for the photo tests, made with libvips on the spot, and helpers to look at what the
// photo layer wrote.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

namespace corvane::test {

struct JpegSpec {
    int width = 64;
    int height = 48;
    /// EXIF orientation written into the file (1 = upright as stored).
    int orientation = 1;
    /// Embed the built-in sRGB ICC profile.
    bool withProfile = false;
    /// Attach an XMP packet (metadata a derived file must not carry on).
    bool withXmp = false;
    /// One grey channel (the red ramp) instead of three.
    bool grey = false;
    /// A PNG file, whatever `path` is called.
    bool png = false;
    /// Sensor-like grain over the gradient, so that the file and its copies are as large as a camera's.
    bool grain = false;
};

/// Writes a JPEG whose stored pixel (x, y) is red = 255·x/(width−1), green = 255·y/(height−1), blue = 128.
void writeGradientJpeg(const QString& path, const JpegSpec& spec);
/// The pixel size of an image file as stored (orientation not applied); empty when unreadable.
QSize storedSize(const QString& path);
/// The markers of the segments before the image data (0xE1 for APP1 and so on).
std::vector<int> jpegSegmentMarkers(const QByteArray& jpeg);
/// A copy of `jpeg` whose frame header claims `width` × `height` pixels.
QByteArray withClaimedSize(QByteArray jpeg, int width, int height);
/// True when every channel of `pixel` lies within `tolerance` of r, g, b.
bool colourNear(QRgb pixel, int r, int g, int b, int tolerance = 14);

}  // namespace corvane::test
