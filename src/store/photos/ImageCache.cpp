#include "store/photos/ImageCache.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "jobs/ContextRelay.h"
#include "store/photos/PhotoDerivatives.h"
#include "store/photos/Vips.h"

#include <QFileInfo>

#include <algorithm>

namespace corvane {

ImageCache& ImageCache::shared() {
    static ImageCache cache;
    return cache;
}

ImageCache::ImageCache(int countLimit, std::int64_t costLimit) : m_memory(countLimit, costLimit) {
    m_pool.setObjectName(QStringLiteral("imagecache"));
}

ImageCache::~ImageCache() { m_pool.waitForDone(); }

QImage ImageCache::image(const QString& path) { return loadWhole(path); }

void ImageCache::displayImage(const QString& path, QObject* context, ImageHandler done) {
    if (auto cached = m_memory.find(path)) {
        done(*cached);
        return;
    }
    loadThenDeliver(context, std::move(done), [this, path] { return loadWhole(path); });
}

void ImageCache::prefetch(const QString& path) {
    if (m_memory.find(path)) return;
    m_pool.start([this, path] { loadWhole(path); });
}

void ImageCache::thumbnail(const QString& path, int maxPixel, QObject* context, ImageHandler done) {
    if (auto cached = m_memory.find(thumbnailKey(path, maxPixel))) {
        done(*cached);
        return;
    }
    loadThenDeliver(context, std::move(done),
                    [this, path, maxPixel] { return loadKept(thumbnailKey(path, maxPixel), path, maxPixel); });
}

void ImageCache::healThumbnail(const QString& thumbPath, const QString& sourcePath, int maxPixel, QObject* context,
                               ImageHandler done) {
    if (!QFileInfo::exists(sourcePath)) {
        done(QImage());
        return;
    }
    loadThenDeliver(context, std::move(done),
                    [this, thumbPath, sourcePath, maxPixel] { return healed(thumbPath, sourcePath, maxPixel); });
}

std::int64_t ImageCache::memoryCost(const QImage& image) {
    const std::int64_t pixels = std::int64_t{image.width()} * image.height();
    return std::max<std::int64_t>(1, pixels) * 4;
}

QString ImageCache::thumbnailKey(const QString& path, int maxPixel) { return path + u'#' + QString::number(maxPixel); }

int ImageCache::count() const { return m_memory.count(); }

std::int64_t ImageCache::totalCost() const { return m_memory.totalCost(); }

void ImageCache::waitForLoads() { m_pool.waitForDone(); }

QImage ImageCache::loadWhole(const QString& path) { return loadKept(path, path, imaging::kWholeImage); }

QImage ImageCache::loadKept(const QString& key, const QString& path, int maxPixel) {
    if (auto cached = m_memory.find(key)) return *cached;  // another load may have finished meanwhile
    QImage image = readImage(path, maxPixel);
    store(key, image);
    return image;
}

QImage ImageCache::readImage(const QString& path, int maxPixel) {
    const auto image = imaging::readUpright(path, maxPixel);
    return image ? imaging::toQImage(*image) : QImage();
}

QImage ImageCache::healed(const QString& thumbPath, const QString& sourcePath, int maxPixel) {
    // The thumbnail path comes from stored data: it is rewritten only where derived files live.
    if (platform::isInsideFolder(thumbPath, platform::DataFolders::cacheFolder())) {
        writeDownsampledJPEG(sourcePath, thumbPath, kThumbnailMaxPixel, kThumbnailQuality);
    }
    QImage image = readImage(thumbPath, maxPixel);
    if (image.isNull()) image = readImage(sourcePath, maxPixel);
    store(thumbnailKey(thumbPath, maxPixel), image);
    return image;
}

void ImageCache::store(const QString& key, const QImage& image) {
    // Weighed by the bytes it really holds where they pass the nominal cost, so no pixel format can take the
    // cache past its budget.
    if (!image.isNull()) m_memory.insert(key, image, std::max(memoryCost(image), std::int64_t{image.sizeInBytes()}));
}

void ImageCache::loadThenDeliver(QObject* context, ImageHandler done, std::function<QImage()> load) {
    if (!context) return;
    auto relay = std::make_shared<jobs::ContextRelay>(context);
    m_pool.start([relay, done = std::move(done), load = std::move(load)] {
        const QImage image = load();
        relay->post([done, image] { done(image); });
    });
}

}  // namespace corvane
