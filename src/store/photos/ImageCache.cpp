/*
 * Serves whole images and thumbnails from a memory cache bounded by count and cost, reading files
 * on a miss. Calls that return an image load on the caller's thread; those that take a handler,
 * and prefetch, load on a private pool. A cache hit runs the handler before the method returns,
 * while a pool load delivers through a relay made for the context object. Loads end in loadKept or
 * healed, which keep what they read through store.
 */
#include "store/photos/ImageCache.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "jobs/ContextRelay.h"
#include "store/photos/Vips.h"

#include <algorithm>

namespace corvane {

ImageCache& ImageCache::shared() {
    static ImageCache cache;
    return cache;
}

ImageCache::ImageCache(int countLimit, std::int64_t costLimit, ImageFiles files)
    : m_files(std::move(files)), m_memory(countLimit, costLimit) {
    m_pool.setObjectName(QStringLiteral("imagecache"));
}

// Queued loads capture this, so they must finish before the members are destroyed.
ImageCache::~ImageCache() { m_pool.waitForDone(); }

QImage ImageCache::image(const QString& path) { return loadWhole(path); }

QImage ImageCache::cachedImage(const QString& path) { return m_memory.find(path).value_or(QImage()); }

void ImageCache::displayImage(const QString& path, QObject* context, ImageHandler done) {
    if (auto cached = m_memory.find(path)) {
        done(*cached);
        return;
    }
    loadThenDeliver(context, std::move(done), [this, path] { return loadWhole(path); });
}

void ImageCache::prefetch(const QString& path) {
    if (m_memory.find(path)) return;
    {
        // Culling key by key asks for the same neighbours again while they are still being read.
        std::lock_guard lock(m_prefetchMutex);
        if (m_prefetching.contains(path)) return;
        m_prefetching.insert(path);
    }
    m_pool.start([this, path] {
        loadWhole(path);
        // The mark goes only after the load has stored its image, so a repeated request finds one
        // or the other; a failed read leaves neither and can be tried again.
        std::lock_guard lock(m_prefetchMutex);
        m_prefetching.remove(path);
    });
}

void ImageCache::thumbnail(const QString& path, int maxPixel, QObject* context, ImageHandler done) {
    if (auto cached = m_memory.find(thumbnailKey(path, maxPixel))) {
        done(*cached);
        return;
    }
    loadThenDeliver(context, std::move(done), [this, path, maxPixel] { return thumbnailImage(path, maxPixel); });
}

QImage ImageCache::thumbnailImage(const QString& path, int maxPixel) {
    return loadKept(thumbnailKey(path, maxPixel), path, maxPixel);
}

QImage ImageCache::healedThumbnail(const QString& thumbPath, const QString& sourcePath, int maxPixel) {
    return m_files.exists(sourcePath) ? healed(thumbPath, sourcePath, maxPixel) : QImage();
}

void ImageCache::healThumbnail(const QString& thumbPath, const QString& sourcePath, int maxPixel, QObject* context,
                               ImageHandler done) {
    // With no source to heal from, the handler gets a null image at once, on the caller's thread.
    if (!m_files.exists(sourcePath)) {
        done(QImage());
        return;
    }
    loadThenDeliver(context, std::move(done),
                    [this, thumbPath, sourcePath, maxPixel] { return healed(thumbPath, sourcePath, maxPixel); });
}

std::int64_t ImageCache::memoryCost(const QImage& image) {
    // Four bytes a pixel: 480 × 320 is 153,600 pixels and costs 614,400. The product is taken in
    // 64 bits, and a null image counts as one pixel, costing 4.
    const std::int64_t pixels = std::int64_t{image.width()} * image.height();
    return std::max<std::int64_t>(1, pixels) * 4;
}

// Each size is an entry of its own: "a.jpg" at 480 becomes "a.jpg#480", while whole images use the
// bare path.
QString ImageCache::thumbnailKey(const QString& path, int maxPixel) { return path + u'#' + QString::number(maxPixel); }

int ImageCache::count() const { return m_memory.count(); }

std::int64_t ImageCache::totalCost() const { return m_memory.totalCost(); }

void ImageCache::waitForLoads() { m_pool.waitForDone(); }

QImage ImageCache::loadWhole(const QString& path) { return loadKept(path, path, imaging::kWholeImage); }

QImage ImageCache::loadKept(const QString& key, const QString& path, int maxPixel) {
    if (auto cached = m_memory.find(key)) return *cached;  // another load may have finished meanwhile
    QImage image = m_files.read(path, maxPixel);
    store(key, image);
    return image;
}

QImage ImageCache::healed(const QString& thumbPath, const QString& sourcePath, int maxPixel) {
    // The thumbnail path comes from stored data: it is rewritten only where derived files live.
    if (platform::isInsideFolder(thumbPath, platform::DataFolders::cacheFolder())) {
        m_files.writeThumbnail(sourcePath, thumbPath);
    }
    QImage image = m_files.read(thumbPath, maxPixel);
    // If the thumbnail still cannot be read, the source stands in, kept under the thumbnail's key
    // so that later thumbnail() calls of this size can find it.
    if (image.isNull()) image = m_files.read(sourcePath, maxPixel);
    store(thumbnailKey(thumbPath, maxPixel), image);
    return image;
}

void ImageCache::store(const QString& key, const QImage& image) {
    // Weighed by the bytes it really holds where they pass the nominal cost, so no pixel format can take the
    // cache past its budget.
    if (!image.isNull()) m_memory.insert(key, image, std::max(memoryCost(image), std::int64_t{image.sizeInBytes()}));
}

void ImageCache::loadThenDeliver(QObject* context, ImageHandler done, std::function<QImage()> load) {
    // Without a context the request is dropped: nothing is loaded and the handler never runs.
    if (!context) return;
    auto relay = std::make_shared<jobs::ContextRelay>(context);
    m_pool.start([relay, done = std::move(done), load = std::move(load)] {
        const QImage image = load();
        relay->post([done, image] { done(image); });
    });
}

}  // namespace corvane
