#pragma once
// What the sync tests share: the local backend's stand-in key and a small real image for swatches.

#include <QBuffer>
#include <QImage>

namespace corvane::test {

inline constexpr const char* kLocalBackendKey = "cv_publishable_localbackend_standin_0123456789";

/// A 4 × 4 PNG: passes the image check a downloaded swatch must pass.
inline QByteArray swatchPng() {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

}  // namespace corvane::test
