#include "choose/ThumbnailLoader.h"

#include "store/photos/ImageCache.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace corvane::choose {

namespace {
constexpr int kKept = 800;  // more than two screens of the smallest cells
}

ThumbnailLoader::ThumbnailLoader(ImageCache& cache, QObject* parent) : QObject(parent), m_cache(cache) {
    m_images.setMaxCost(kKept);
    m_tiles.setMaxCost(kKept);
}

int ThumbnailLoader::sizeClass(double pixels) {
    if (pixels <= 160) return 160;
    if (pixels <= 320) return 320;
    return 480;
}

QImage ThumbnailLoader::makeTile(const QImage& picture, int pixels, double radiusPixels, bool blackAndWhite) {
    const int side = std::min(picture.width(), picture.height());
    const QImage square = picture.copy((picture.width() - side) / 2, (picture.height() - side) / 2, side, side);
    QImage scaled = square.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (blackAndWhite) scaled = scaled.convertToFormat(QImage::Format_Grayscale8);
    QImage tile(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(0, 0, pixels, pixels), radiusPixels, radiusPixels);
    p.setClipPath(rounded);
    p.drawImage(0, 0, scaled);
    return tile;
}

const QImage* ThumbnailLoader::picture(const QString& path, int maxPixel, const QString& key) {
    if (const QImage* image = m_images.object(key)) return image;
    if (m_pending.contains(key) || m_failed.contains(key)) return nullptr;
    m_pending.insert(key);
    m_requesting = true;
    m_cache.thumbnail(path, maxPixel, this, [this, key](const QImage& image) {
        m_pending.remove(key);
        if (image.isNull())
            m_failed.insert(key);
        else
            m_images.insert(key, new QImage(image));
        // A picture already in memory arrives inside the call, for the cell being painted now.
        if (!m_requesting) Q_EMIT loaded();
    });
    m_requesting = false;
    return m_images.object(key);
}

const QImage* ThumbnailLoader::tile(const QString& path, double side, double radius, qreal dpr, bool blackAndWhite) {
    if (path.isEmpty()) return nullptr;
    const int pixels = int(std::lround(side * dpr));
    if (pixels <= 0) return nullptr;
    const QString key = ImageCache::thumbnailKey(path, sizeClass(pixels));
    const QString tileKey = key + QLatin1Char('@') + QString::number(pixels) + QLatin1Char('r') +
                            QString::number(radius * dpr) + (blackAndWhite ? QStringLiteral("bw") : QString());
    if (const QImage* ready = m_tiles.object(tileKey)) return ready;
    const QImage* source = picture(path, sizeClass(pixels), key);
    if (!source) return nullptr;
    auto* made = new QImage(makeTile(*source, pixels, radius * dpr, blackAndWhite));
    made->setDevicePixelRatio(dpr);
    m_tiles.insert(tileKey, made);
    return m_tiles.object(tileKey);
}

}  // namespace corvane::choose
