/*
 * Turns what cells ask for into cell-sized pictures: picture() answers from m_fitted or passes the
 * ask to ask(), which queues it and starts a job if fewer than the pool's limit run. Jobs in
 * work() put results into m_arrived and wake arrivalPosted(), whose timer leads to announce(),
 * where results enter the cache and loaded() goes out. The main thread alone touches m_asked,
 * m_failed and m_fitted, without a lock; m_queue, m_arrived and m_jobs are shared and need
 * m_mutex.
 */
#include "ui/thumbs/ThumbnailLoader.h"

#include "store/photos/ImageCache.h"

#include <QPainter>
#include <QThread>

#include <algorithm>

namespace corvane::ui {

namespace {
constexpr int kFittedKilobytes = 96 * 1024;
/// What a grid shows in a few screens: older asks than these are for cells long scrolled past.
constexpr std::size_t kMaxQueued = 256;
/// One frame of a 60 Hz screen: what arrives within it is announced together.
constexpr qint64 kFrameMilliseconds = 16;

// Half the processor's threads, kept between 2 and 4: 2 threads give 2 jobs, 6 give 3, 16 give 4.
int jobThreads() { return std::clamp(QThread::idealThreadCount() / 2, 2, 4); }
}  // namespace

ThumbnailLoader::ThumbnailLoader(ImageCache& cache, std::vector<int> maxPixels, QObject* parent)
    : QObject(parent), m_cache(cache), m_maxPixels(std::move(maxPixels)), m_fitted(kFittedKilobytes) {
    Q_ASSERT(!m_maxPixels.empty() && std::ranges::is_sorted(m_maxPixels));
    m_pool.setMaxThreadCount(jobThreads());
    m_frame.setSingleShot(true);
    connect(&m_frame, &QTimer::timeout, this, &ThumbnailLoader::announce);
}

ThumbnailLoader::~ThumbnailLoader() {
    {
        // With the queue empty each job ends after the picture in hand. The lock must be released
        // before the wait below, as the jobs need it to finish.
        std::lock_guard lock(m_mutex);
        m_queue.clear();
    }
    m_pool.waitForDone();
}

QImage ThumbnailLoader::picture(const QString& thumbnailPath, const QString& displayPath, QSize pixels, qreal ratio,
                                ThumbnailLook look) {
    if (thumbnailPath.isEmpty() || pixels.isEmpty()) return {};
    const int longer = std::max(pixels.width(), pixels.height());
    // With sizes 200 and 400, a 150 by 260 cell takes 400; a cell 500 wide finds none that covers
    // it and takes 400 too.
    const auto covering = std::ranges::find_if(m_maxPixels, [longer](int size) { return size >= longer; });
    const int maxPixel = covering == m_maxPixels.end() ? m_maxPixels.back() : *covering;
    Key key{thumbnailPath, maxPixel, pixels, ratio, look.cornerRadius, look.grey};
    if (const QImage* kept = m_fitted.object(key)) return *kept;
    // Failures are kept by path and thumbnail size, not by the whole key, so one failure holds for
    // every cell size and look that needs that thumbnail.
    if (m_asked.contains(key) || m_failed.contains(ImageCache::thumbnailKey(thumbnailPath, maxPixel))) return {};
    ask({std::move(key), displayPath});
    return {};
}

void ThumbnailLoader::waitForLoads() { m_pool.waitForDone(); }

void ThumbnailLoader::ask(Ask ask) {
    m_asked.insert(ask.key);
    std::vector<Key> dropped;
    bool startJob = false;
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(ask));
        while (m_queue.size() > kMaxQueued) {
            dropped.push_back(std::move(m_queue.front().key));
            m_queue.pop_front();
        }
        if (m_jobs < m_pool.maxThreadCount()) {
            ++m_jobs;
            startJob = true;
        }
    }
    // A dropped key must leave m_asked too, or picture() would take it for still on its way and
    // never queue it again.
    for (const Key& key : dropped) m_asked.remove(key);
    // The pool is waited for before the loader goes, so a job always finds it.
    if (startJob) m_pool.start([this] { work(); });
}

void ThumbnailLoader::work() {
    while (true) {
        Ask next;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty()) {
                // Counted down under the lock that found the queue empty, so an ask queued a
                // moment later sees a free place and starts a new job instead of being stranded.
                --m_jobs;
                return;
            }
            next = std::move(m_queue.back());
            m_queue.pop_back();
        }
        Made made = make(next);
        bool first = false;
        {
            std::lock_guard lock(m_mutex);
            first = m_arrived.empty();
            m_arrived.push_back(std::move(made));
        }
        // Only the first arrival wakes the main thread: the others join it until it is taken in.
        if (first) QMetaObject::invokeMethod(this, &ThumbnailLoader::arrivalPosted, Qt::QueuedConnection);
    }
}

ThumbnailLoader::Made ThumbnailLoader::make(const Ask& ask) const {
    const Key& key = ask.key;
    QImage source = m_cache.thumbnailImage(key.thumbnailPath, key.maxPixel);
    if (source.isNull()) source = m_cache.healedThumbnail(key.thumbnailPath, ask.displayPath, key.maxPixel);
    if (source.isNull()) return {key, {}};
    // The radius comes in points and is cut in pixels: 8 points at ratio 2 are 16 pixels.
    QImage fitted = fillPicture(source, key.pixels, key.cornerRadius * key.ratio, key.grey);
    fitted.setDevicePixelRatio(key.ratio);
    return {key, std::move(fitted)};
}

void ThumbnailLoader::arrivalPosted() {
    if (m_frame.isActive()) return;
    // If the last announcement was 5 ms ago, the timer runs 11 ms; after 16 ms or more, or before
    // the first one, it runs 0 ms.
    const qint64 since = m_sinceAnnounced.isValid() ? m_sinceAnnounced.elapsed() : kFrameMilliseconds;
    m_frame.start(int(std::max<qint64>(0, kFrameMilliseconds - since)));
}

void ThumbnailLoader::announce() {
    std::vector<Made> arrived;
    {
        std::lock_guard lock(m_mutex);
        arrived.swap(m_arrived);
    }
    if (arrived.empty()) return;
    for (Made& made : arrived) {
        m_asked.remove(made.key);
        if (made.picture.isNull()) {
            m_failed.insert(ImageCache::thumbnailKey(made.key.thumbnailPath, made.key.maxPixel));
            continue;
        }
        // Costs are in kilobytes like the cache's limit, and at least 1 so that tiny pictures
        // count: 200 by 200 at 4 bytes a pixel costs 156.
        const qsizetype kilobytes = std::max<qsizetype>(1, made.picture.sizeInBytes() / 1024);
        m_fitted.insert(made.key, new QImage(std::move(made.picture)), kilobytes);
    }
    m_sinceAnnounced.start();
    Q_EMIT loaded();
}

QImage fillPicture(const QImage& image, QSize pixels, double cornerRadius, bool grey) {
    if (image.isNull() || pixels.isEmpty()) return {};
    const QImage scaled = image.scaled(pixels, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // A 600 by 400 image for a 100 by 100 cell is scaled to 150 by 100 and loses 25 pixels on the
    // left and on the right.
    const QRect middle(QPoint((scaled.width() - pixels.width()) / 2, (scaled.height() - pixels.height()) / 2), pixels);
    QImage filled = scaled.copy(middle);
    if (grey) filled = filled.convertToFormat(QImage::Format_Grayscale8);
    if (cornerRadius <= 0) return filled;
    QImage rounded(pixels, QImage::Format_ARGB32_Premultiplied);
    rounded.fill(Qt::transparent);
    QPainter painter(&rounded);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Painted as the brush of a rounded rectangle, the picture gets smooth corner edges; the
    // target has an alpha channel, so what lies outside them stays transparent.
    painter.setBrush(QBrush(filled));
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(pixels)), cornerRadius, cornerRadius);
    return rounded;
}

}  // namespace corvane::ui
