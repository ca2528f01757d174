#pragma once
// The pictures of the soak's items, made alike by the computers that import them and by the driver that checks
// every copy at the end: a moulding's small swatch, and a room photograph of several hundred kilobytes, its noise
// drawn from the file's own name, so that a copy cut short, or another room's picture, never passes for it.

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>
#include <QRandomGenerator>
#include <QString>

namespace corvane::test::soak {

/// `image` encoded as `format`, alike in every program: the resolution it records is fixed, not the screen's.
inline QByteArray encoded(QImage image, const char* format, int quality = -1) {
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return buffer.data();
}

/// A moulding's swatch: a small real picture (downloaded swatches must read as pictures).
inline QByteArray framePicture() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return encoded(image, "PNG");
}

/// The room photograph kept as `fileName` ("Room-12.jpg"): noise does not compress, so it stays larger than the
/// room the soak leaves on a nearly full disk.
inline QByteArray roomPicture(const QString& fileName) {
    const QByteArray digest = QCryptographicHash::hash(fileName.toUtf8(), QCryptographicHash::Sha256);
    QRandomGenerator random(quint32(uchar(digest[0])) | quint32(uchar(digest[1])) << 8 |
                            quint32(uchar(digest[2])) << 16 | quint32(uchar(digest[3])) << 24);
    QImage image(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random.generate() | 0xFF000000u);
    return encoded(image, "JPEG", 95);
}

}  // namespace corvane::test::soak
