#pragma once
// Thumbnails for the painted photo cells: a cell asks while it is painted, and only then is the picture
// loaded, off the main thread through the shared image cache; `loaded` asks the views to repaint. What a
// cell draws is a tile made once per picture and size: cut to a square, scaled, rounded and, for a photo
// marked so, in grey; so scrolling only copies tiles. Owned by the Choose page; main thread.

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

namespace corvane {
class ImageCache;
}

namespace corvane::choose {

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailLoader(ImageCache& cache, QObject* parent = nullptr);

    /// The tile of `path` for a square of `side` points with corners of `radius` points at `dpr` device
    /// pixels a point, in grey when `blackAndWhite`; null while the picture loads (the load starts now) or
    /// when the file cannot be read.
    const QImage* tile(const QString& path, double side, double radius, qreal dpr, bool blackAndWhite);
    /// The size class to ask for a square of `pixels` device pixels.
    static int sizeClass(double pixels);
    /// `picture` cut to its centred square, scaled to `pixels`, with corners of `radiusPixels`.
    static QImage makeTile(const QImage& picture, int pixels, double radiusPixels, bool blackAndWhite);

Q_SIGNALS:
    /// A thumbnail arrived.
    void loaded();

private:
    /// The picture of `key`, or null while it loads or when it failed (starting the load).
    const QImage* picture(const QString& path, int maxPixel, const QString& key);

    ImageCache& m_cache;
    QCache<QString, QImage> m_images;
    QCache<QString, QImage> m_tiles;
    QSet<QString> m_pending;
    QSet<QString> m_failed;
    bool m_requesting = false;
};

}  // namespace corvane::choose
