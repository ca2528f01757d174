/*
 * Keeps one scaled picture per path and decides when it must be made again. imageSize() fills
 * m_sizes, which picture() later consults to see whether a picture already has full resolution.
 * The first picture of a path is made in the call itself; later ones run through startMaking() on
 * the pool and come back as a queued call. Workers touch the cache and their own copies, while the
 * hashes are changed on the object's thread, so they need no lock.
 */
#include "choose/compare/ComparePictures.h"

#include "render/Monochrome.h"
#include "store/photos/ImageCache.h"

#include <QCoreApplication>
#include <QImageReader>

namespace corvane::choose {

ComparePictures::ComparePictures(ImageCache& cache, QObject* parent) : QObject(parent), m_cache(cache) {
    m_pool.setMaxThreadCount(2);
}

// The workers use `this` and m_cache, so they must end first. Results still queued are dropped
// with the object.
ComparePictures::~ComparePictures() { m_pool.waitForDone(); }

QSizeF ComparePictures::imageSize(const QString& path) {
    if (path.isEmpty()) return {};
    if (const auto known = m_sizes.constFind(path); known != m_sizes.constEnd()) return *known;
    // A prefetched image gives its size without touching the file; otherwise the file's header gives the
    // upright size without decoding the pixels, and the picture decodes them once.
    QSize upright = m_cache.cachedImage(path).size();
    if (upright.isEmpty()) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        upright = reader.canRead() ? reader.size() : QSize();
        // QImageReader::size() reports the stored size before the transformation, so a quarter
        // turn has to be applied here: 6000 × 4000 becomes 4000 × 6000. The flag is also set in
        // the 270° and the mirrored quarter turns.
        if (reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)) upright.transpose();
    }
    if (upright.width() <= 0 || upright.height() <= 0) return {};
    const QSizeF size(upright);
    m_sizes.insert(path, size);
    return size;
}

QImage ComparePictures::make(const QImage& source, const Wanted& wanted) {
    if (source.isNull()) return {};
    // In the screen's own 32-bit format: scaling a 24-bit photo smoothly takes some thirty times as long, and
    // every frame would convert its pixels again.
    const QImage fast =
        source.convertToFormat(source.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    // A request that reaches the source on either side gets the source itself: 3000 × 2000 asked
    // for at 4500 × 3000 stays 3000 × 2000.
    QImage scaled = wanted.pixels.width() >= fast.width() || wanted.pixels.height() >= fast.height()
                        ? fast
                        : fast.scaled(wanted.pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Grey comes after scaling, so the conversion runs over the smaller picture.
    return wanted.grey ? blackAndWhite(scaled, wanted.contrast) : scaled;
}

QImage ComparePictures::picture(const QString& path, QSize pixels, bool grey, double contrast) {
    if (path.isEmpty() || pixels.isEmpty()) return {};
    const Wanted wanted{pixels, grey, contrast};
    auto entry = m_entries.find(path);
    if (entry == m_entries.end()) {
        Entry made;
        made.made = wanted;
        made.image = make(m_cache.image(path), wanted);
        if (made.image.isNull()) return {};
        entry = m_entries.insert(path, made);
        return entry->image;
    }
    // A picture as large as the display image serves every larger size too.
    const QSize full = m_sizes.value(path).toSize();
    const bool coversAll = !full.isEmpty() && entry->image.size() == full && entry->made.grey == grey &&
                           entry->made.contrast == contrast &&
                           (pixels.width() >= full.width() || pixels.height() >= full.height());
    if (entry->made == wanted || coversAll) return entry->image;
    // One job runs per path. A later request overwrites `next`, so of several sizes asked for
    // meanwhile just the last is made.
    if (entry->making)
        entry->next = wanted;
    else
        startMaking(path, wanted);
    return entry->image;
}

void ComparePictures::startMaking(const QString& path, Wanted wanted) {
    Entry& entry = m_entries[path];
    entry.making = true;
    entry.next.reset();
    m_pool.start([this, path, wanted] {
        QImage made = make(m_cache.image(path), wanted);
        QMetaObject::invokeMethod(
            this,
            [this, path, wanted, made = std::move(made)] {
                auto entry = m_entries.find(path);
                if (entry == m_entries.end()) return;
                entry->making = false;
                if (!made.isNull()) {
                    entry->made = wanted;
                    entry->image = made;
                }
                if (entry->next && !(*entry->next == wanted)) startMaking(path, *entry->next);
                Q_EMIT ready();
            },
            Qt::QueuedConnection);
    });
}

void ComparePictures::keepOnly(const QSet<QString>& paths) {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry with a job running stays, so its result still finds a place; a later call can
        // drop it.
        if (!paths.contains(it.key()) && !it->making)
            it = m_entries.erase(it);
        else
            ++it;
    }
    for (const QString& path : paths)
        if (!m_entries.contains(path)) m_cache.prefetch(path);
}

void ComparePictures::waitForScaling() {
    const auto busy = [this] {
        for (const Entry& entry : std::as_const(m_entries))
            if (entry.making) return true;
        return false;
    };
    // Waiting for the pool is not enough: `making` is cleared by the queued call, which
    // sendPostedEvents() delivers here. That call may start the `next` size, hence the loop.
    while (busy()) {
        m_pool.waitForDone();
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

}  // namespace corvane::choose
