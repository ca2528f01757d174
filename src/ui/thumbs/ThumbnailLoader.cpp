#include "ui/thumbs/ThumbnailLoader.h"

#include "store/photos/ImageCache.h"

#include <QPainter>

#include <algorithm>
#include <memory>

namespace corvane::ui {

namespace {
constexpr int kFittedKilobytes = 96 * 1024;
constexpr int kFitThreads = 2;
}  // namespace

ThumbnailLoader::ThumbnailLoader(ImageCache& cache, std::vector<int> maxPixels, QObject* parent)
    : QObject(parent), m_cache(cache), m_maxPixels(std::move(maxPixels)), m_fitted(kFittedKilobytes) {
    Q_ASSERT(!m_maxPixels.empty() && std::ranges::is_sorted(m_maxPixels));
    m_pool.setMaxThreadCount(kFitThreads);
}

ThumbnailLoader::~ThumbnailLoader() {
    m_pool.clear();
    m_pool.waitForDone();
}

QImage ThumbnailLoader::picture(const QString& thumbnailPath, const QString& displayPath, QSize pixels, qreal ratio,
                                ThumbnailLook look) {
    if (thumbnailPath.isEmpty() || pixels.isEmpty()) return {};
    const int longer = std::max(pixels.width(), pixels.height());
    const auto covering = std::ranges::find_if(m_maxPixels, [longer](int size) { return size >= longer; });
    const int maxPixel = covering == m_maxPixels.end() ? m_maxPixels.back() : *covering;
    const QString loadKey = ImageCache::thumbnailKey(thumbnailPath, maxPixel);
    const QString key = loadKey + QLatin1Char('#') + QString::number(pixels.width()) + QLatin1Char('x') +
                        QString::number(pixels.height()) + QLatin1Char('r') + QString::number(look.cornerRadius) +
                        (look.grey ? QStringLiteral("g") : QString());
    if (const QImage* kept = m_fitted.object(key)) return *kept;
    if (m_fitting.contains(key) || m_loading.contains(loadKey) || m_failed.contains(loadKey)) return {};

    // The cache answers before returning when it holds the thumbnail; anything later is a load that finished.
    struct Answer {
        bool during = true;
        bool given = false;
        QImage image;
    };
    const auto answer = std::make_shared<Answer>();
    m_cache.thumbnail(thumbnailPath, maxPixel, this,
                      [this, answer, loadKey, thumbnailPath, displayPath, maxPixel](const QImage& image) {
                          if (answer->during) {
                              answer->given = true;
                              answer->image = image;
                              return;
                          }
                          arrived(loadKey, thumbnailPath, displayPath, maxPixel, image);
                      });
    answer->during = false;
    if (answer->given && !answer->image.isNull()) {
        fit(key, answer->image, pixels, ratio, look);
        return {};
    }
    m_loading.insert(loadKey);
    if (answer->given) arrived(loadKey, thumbnailPath, displayPath, maxPixel, answer->image);
    return {};
}

void ThumbnailLoader::fit(const QString& key, const QImage& source, QSize pixels, qreal ratio, ThumbnailLook look) {
    m_fitting.insert(key);
    // The pool is waited for before the loader goes, so the delivery always finds it.
    m_pool.start([this, key, source, pixels, ratio, look] {
        QImage fitted = fillPicture(source, pixels, look.cornerRadius * ratio, look.grey);
        fitted.setDevicePixelRatio(ratio);
        QMetaObject::invokeMethod(
            this,
            [this, key, fitted = std::move(fitted)] {
                m_fitting.remove(key);
                m_fitted.insert(key, new QImage(fitted), std::max<qsizetype>(1, fitted.sizeInBytes() / 1024));
                Q_EMIT loaded();
            },
            Qt::QueuedConnection);
    });
}

void ThumbnailLoader::arrived(const QString& loadKey, const QString& thumbnailPath, const QString& displayPath,
                              int maxPixel, const QImage& image) {
    if (!image.isNull()) {
        settle(loadKey, false);
        return;
    }
    m_cache.healThumbnail(thumbnailPath, displayPath, maxPixel, this,
                          [this, loadKey](const QImage& healed) { settle(loadKey, healed.isNull()); });
}

void ThumbnailLoader::settle(const QString& loadKey, bool failed) {
    m_loading.remove(loadKey);
    if (failed) m_failed.insert(loadKey);
    Q_EMIT loaded();
}

QImage fillPicture(const QImage& image, QSize pixels, double cornerRadius, bool grey) {
    if (image.isNull() || pixels.isEmpty()) return {};
    const QImage scaled = image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect middle(QPoint((scaled.width() - pixels.width()) / 2, (scaled.height() - pixels.height()) / 2), pixels);
    QImage filled = scaled.copy(middle);
    if (grey) filled = filled.convertToFormat(QImage::Format_Grayscale8);
    if (cornerRadius <= 0) return filled;
    QImage rounded(pixels, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QBrush(filled));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), cornerRadius, cornerRadius);
    return rounded;
}

}  // namespace corvane::ui
