/*
 * Draws a picture into an image, encodes it as PNG in memory, and only then writes to the disk, so
 * a failed write still has the bytes to hand back. writeCartThumbnail adds the margin around the
 * same steps and turns both kinds of failure, an error text or an unwritten picture, into one log
 * line.
 */
#include "render/CartPicture.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/core/AtomicFile.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace corvane {

std::expected<store::CartPictureFile, QString> writeCartPicture(QSizeF size,
                                                                const std::function<void(QPainter&)>& paint) {
    constexpr qreal dpr = 2;
    // Rounded up so that a fraction of a pixel at the edge is kept: 10.2 points give 21 pixels,
    // not 20.
    const QSize pixels(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
    if (!size.isValid() || pixels.isEmpty()) return std::unexpected(QStringLiteral("empty picture"));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return std::unexpected(QStringLiteral("picture too large"));
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        // The painter lives in its own block because it must have finished with the image before
        // the image is saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        paint(painter);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return std::unexpected(QStringLiteral("PNG encoding failed"));

    const QString name = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png");
    const QString path = QDir(platform::DataFolders::cartFolder()).filePath(name);
    // The drawing cannot be made again once the design has moved on: a write that fails keeps its bytes.
    if (auto written = store::writeFileAtomically(path, png); !written)
        return store::CartPictureFile{path, png, written.error()};
    return store::CartPictureFile{path, {}, {}};
}

store::CartPictureFile writeCartThumbnail(QSizeF size, const std::function<void(QPainter&, const QRectF&)>& paint) {
    constexpr qreal margin = 2;
    // An invalid size goes on unpadded so that writeCartPicture refuses it; the 4 points would
    // turn a side of -1 into 3.
    const QSizeF padded = size.isValid() ? size + QSizeF(2 * margin, 2 * margin) : size;
    auto drawn =
        writeCartPicture(padded, [&](QPainter& painter) { paint(painter, QRectF(QPointF(margin, margin), size)); });
    const QString failure = drawn ? drawn->failure : drawn.error();
    if (!failure.isEmpty()) platform::logLine(QStringLiteral("Corvane: writeCartThumbnail failed: ") + failure);
    return drawn.value_or(store::CartPictureFile{});
}

double cartThumbnailPointsPerInch(QSizeF outerInches) {
    // A product of 20 by 30 inches gives 760 / 30, about 25.3.
    return 760 / std::max({outerInches.width(), outerInches.height(), 1.0});
}

}  // namespace corvane
