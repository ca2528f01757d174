#include "show/grid/ThumbnailLoader.h"

#include "show/grid/ThumbnailCell.h"
#include "store/photos/ImageCache.h"

#include <memory>

namespace corvane::show {

namespace {
constexpr int kFittedKilobytes = 96 * 1024;
constexpr int kFitThreads = 2;
}  // namespace

ThumbnailLoader::ThumbnailLoader(ImageCache& cache, int maxPixel, QObject* parent)
    : QObject(parent), m_cache(cache), m_maxPixel(maxPixel), m_fitted(kFittedKilobytes) {
    m_pool.setMaxThreadCount(kFitThreads);
}

ThumbnailLoader::~ThumbnailLoader() {
    m_pool.clear();
    m_pool.waitForDone();
}

QImage ThumbnailLoader::picture(const QString& thumbnailPath, const QString& displayPath, QSize pixels, qreal ratio,
                                double cornerRadius) {
    if (thumbnailPath.isEmpty() || pixels.isEmpty()) return {};
    const QString key = thumbnailPath + QLatin1Char('#') + QString::number(pixels.width()) + QLatin1Char('x') +
                        QString::number(pixels.height()) + QLatin1Char('r') + QString::number(cornerRadius);
    if (const QImage* kept = m_fitted.object(key)) return *kept;
    if (m_fitting.contains(key) || m_loading.contains(thumbnailPath) || m_failed.contains(thumbnailPath)) return {};

    // The cache answers before returning when it holds the thumbnail; anything later is a load that finished.
    struct Answer {
        bool during = true;
        bool given = false;
        QImage image;
    };
    const auto answer = std::make_shared<Answer>();
    m_cache.thumbnail(thumbnailPath, m_maxPixel, this, [this, answer, thumbnailPath, displayPath](const QImage& image) {
        if (answer->during) {
            answer->given = true;
            answer->image = image;
            return;
        }
        arrived(thumbnailPath, displayPath, image);
    });
    answer->during = false;
    if (answer->given && !answer->image.isNull()) {
        fit(key, answer->image, pixels, ratio, cornerRadius);
        return {};
    }
    m_loading.insert(thumbnailPath);
    if (answer->given) arrived(thumbnailPath, displayPath, answer->image);
    return {};
}

void ThumbnailLoader::fit(const QString& key, const QImage& source, QSize pixels, qreal ratio, double cornerRadius) {
    m_fitting.insert(key);
    // The pool is waited for before the loader goes, so the delivery always finds it.
    m_pool.start([this, key, source, pixels, ratio, cornerRadius] {
        QImage fitted = fillPicture(source, pixels, cornerRadius * ratio);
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

void ThumbnailLoader::arrived(const QString& thumbnailPath, const QString& displayPath, const QImage& image) {
    if (!image.isNull()) {
        settle(thumbnailPath, false);
        return;
    }
    m_cache.healThumbnail(thumbnailPath, displayPath, m_maxPixel, this,
                          [this, thumbnailPath](const QImage& healed) { settle(thumbnailPath, healed.isNull()); });
}

void ThumbnailLoader::settle(const QString& thumbnailPath, bool failed) {
    m_loading.remove(thumbnailPath);
    if (failed) m_failed.insert(thumbnailPath);
    Q_EMIT loaded();
}

}  // namespace corvane::show
