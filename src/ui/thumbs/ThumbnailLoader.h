#pragma once
// Hands a grid of painted photo cells their pictures: each photo's thumbnail from the shared image cache,
// cropped and scaled to fill the cell once (rounded, in grey for a black-and-white photo if asked), off the
// main thread, and kept at cell size (some 96 MB of them), so a scroll draws pictures without scaling any.
// A cell whose picture is not ready gets none for now (its placeholder), and its picture is made once, by one
// job on the loader's own threads that reads the thumbnail (or takes it from the cache) and fits it. The
// newest asks are served first, so the cells in view come before those scrolled past, and asks beyond a few
// screens' worth are dropped, oldest first, to be asked again if their cells are painted again. Pictures that
// arrive within one frame are announced together by one loaded(), so a grid repaints once a frame however
// many arrive. A thumbnail file that cannot be read is rebuilt from the photo's display copy; when that fails
// too the cell keeps its placeholder until its thumbnail path changes. Painting never touches a file.
// Owned by its grid or page; main thread (the jobs run on the loader's threads).

#include <QCache>
#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <deque>
#include <mutex>
#include <vector>

namespace corvane {
class ImageCache;
}

namespace corvane::ui {

/// How a cell wants its picture made.
struct ThumbnailLook {
    double cornerRadius = 0;  ///< points; the corners are cut round
    bool grey = false;        ///< in grey, for a black-and-white photo
};

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    /// `cache` must outlive the loader. Thumbnails are asked for at the smallest of `maxPixels` (ascending)
    /// that covers a cell's longer side, else at the largest, so small cells decode small pictures.
    ThumbnailLoader(ImageCache& cache, std::vector<int> maxPixels, QObject* parent = nullptr);
    /// Drops the asks not started and waits for the jobs still running.
    ~ThumbnailLoader() override;

    /// The picture of `thumbnailPath` filling `pixels` (its device pixel ratio `ratio`, made as `look` says)
    /// when it is ready; else null, while it is being made (or when it could not be made). Touches no file.
    QImage picture(const QString& thumbnailPath, const QString& displayPath, QSize pixels, qreal ratio,
                   ThumbnailLook look = {});
    /// Pictures are asked for and not announced yet (a grid turns its spinners meanwhile).
    bool isLoading() const { return !m_asked.isEmpty(); }
    /// The pictures that could not be made are asked for again when their cells are next painted.
    void forgetFailures() { m_failed.clear(); }
    /// Waits until no job runs (tests and benchmarks); what they made is announced once events are processed.
    void waitForLoads();

Q_SIGNALS:
    /// Pictures are ready, or loads gave up: at most once a frame.
    void loaded();

private:
    /// One picture as a cell asks for it.
    struct Key {
        QString thumbnailPath;
        int maxPixel = 0;
        QSize pixels;
        qreal ratio = 1;
        double cornerRadius = 0;
        bool grey = false;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) {
        return qHashMulti(seed, key.thumbnailPath, key.maxPixel, key.pixels.width(), key.pixels.height(), key.ratio,
                          key.cornerRadius, key.grey);
    }
    struct Ask {
        Key key;
        QString displayPath;
    };
    struct Made {
        Key key;
        QImage picture;  ///< null: the thumbnail could not be had
    };

    void ask(Ask ask);
    /// A job: makes pictures, newest ask first, until none is left.
    void work();
    Made make(const Ask& ask) const;
    /// Something arrived: the frame's announcement is due at once, or when a frame has passed since the last.
    void arrivalPosted();
    /// Takes in every picture that arrived and announces them.
    void announce();

    ImageCache& m_cache;
    std::vector<int> m_maxPixels;
    QCache<Key, QImage> m_fitted;
    QSet<Key> m_asked;        ///< asked and not taken in yet
    QSet<QString> m_failed;   ///< thumbnail cache keys
    QTimer m_frame;           ///< the announcement of what arrived within a frame
    QElapsedTimer m_sinceAnnounced;

    std::mutex m_mutex;       ///< guards what the jobs share below
    std::deque<Ask> m_queue;  ///< newest at the back
    std::vector<Made> m_arrived;
    int m_jobs = 0;
    QThreadPool m_pool;       // declared last: waited for before the rest goes
};

/// `image` scaled to cover `pixels`, cropped to it (centred), in grey when `grey`, its corners cut round at
/// `cornerRadius` pixels: a picture made for one cell size, drawn without resampling.
QImage fillPicture(const QImage& image, QSize pixels, double cornerRadius = 0, bool grey = false);

}  // namespace corvane::ui
