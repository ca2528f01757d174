#pragma once
// The shared cache of decoded photo images (display copies, thumbnails, any image file) that grids, previews
// and the slideshow draw from: at most 500 images and 400 MiB of pixels (each weighed by memoryCost() or its
// real size in bytes, whichever is larger), loaded on its own thread pool. Files are reached through
// ImageFiles, the disk's unless a test gives its own.
// One object for the whole run (ImageCache::shared()); every method may be called from any thread, and
// asynchronous results arrive on the thread of the caller's context object.

#include "store/photos/ImageFiles.h"
#include "store/photos/ImageMemoryCache.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <mutex>

class QObject;

namespace corvane {

class ImageCache {
public:
    static constexpr int kCountLimit = 500;
    static constexpr std::int64_t kCostLimit = 419430400;  // 400 MiB

    /// Receives the image, or a null image when it could not be read.
    using ImageHandler = std::function<void(const QImage& image)>;

    /// The one cache of the application, made on first use.
    static ImageCache& shared();

    explicit ImageCache(int countLimit = kCountLimit, std::int64_t costLimit = kCostLimit,
                        ImageFiles files = ImageFiles::disk());
    /// Waits for the loads still running.
    ~ImageCache();
    ImageCache(const ImageCache&) = delete;
    ImageCache& operator=(const ImageCache&) = delete;

    /// The whole image of `path`, upright: from memory, else read now on the calling thread and kept.
    /// Null when the file cannot be read (nothing is kept, so a later call tries again).
    QImage image(const QString& path);

    /// The whole image of `path` when it is in memory; null otherwise. Touches no file.
    QImage cachedImage(const QString& path);

    /// The whole image of `path` for `done`: at once, before returning, when it is in memory; otherwise read
    /// and decoded on the cache's pool, kept, and handed to `done` on `context`'s thread (queued; dropped if
    /// `context` is destroyed first).
    void displayImage(const QString& path, QObject* context, ImageHandler done);

    /// Reads and keeps the whole image of `path` on the pool when it is neither in memory nor being prefetched
    /// already; returns at once.
    void prefetch(const QString& path);

    /// A thumbnail of `path`, decoded straight at a long side of at most `maxPixel`, kept under
    /// thumbnailKey(); delivered like displayImage().
    void thumbnail(const QString& path, int maxPixel, QObject* context, ImageHandler done);

    /// The thumbnail that thumbnail() delivers, made on the calling thread: from memory, else read now and kept.
    /// Null when the file cannot be read. For workers that make more of it; never on the main thread.
    QImage thumbnailImage(const QString& path, int maxPixel);

    /// What healThumbnail() delivers, made on the calling thread: null at once, writing nothing, when the
    /// source is missing. For workers; never on the main thread.
    QImage healedThumbnail(const QString& thumbPath, const QString& sourcePath, int maxPixel);

    /// Rebuilds a missing or unreadable thumbnail: writes `thumbPath` again from `sourcePath` (the display
    /// copy) at 480 pixels, quality 0.8, then loads the thumbnail at `maxPixel` from it, or else from the
    /// source, keeps it under the thumbnail's key and delivers it like displayImage(). A missing source gives a
    /// null image at once and writes nothing. The thumbnail file is written only inside the cache folder.
    void healThumbnail(const QString& thumbPath, const QString& sourcePath, int maxPixel, QObject* context,
                       ImageHandler done);

    /// Bytes an image weighs in a cache: 4 a pixel (at least one pixel).
    static std::int64_t memoryCost(const QImage& image);
    /// The key of a thumbnail: the path, "#" and the maximum in decimal.
    static QString thumbnailKey(const QString& path, int maxPixel);

    /// Images held and their total cost.
    int count() const;
    std::int64_t totalCost() const;
    /// Waits until no load runs on the pool (tests and shutdown).
    void waitForLoads();

private:
    QImage loadWhole(const QString& path);
    /// The image under `key` from memory, else `path` read at `maxPixel` and kept under `key`.
    QImage loadKept(const QString& key, const QString& path, int maxPixel);
    QImage healed(const QString& thumbPath, const QString& sourcePath, int maxPixel);
    void store(const QString& key, const QImage& image);
    /// Runs `load` on the pool and hands its image to `done` on `context`'s thread.
    void loadThenDeliver(QObject* context, ImageHandler done, std::function<QImage()> load);

    const ImageFiles m_files;
    ImageMemoryCache m_memory;
    std::mutex m_prefetchMutex;
    QSet<QString> m_prefetching;  ///< paths whose prefetch is queued or running
    QThreadPool m_pool;  // declared last: destroyed (and waited for) before the memory its loads fill
};

}  // namespace corvane
