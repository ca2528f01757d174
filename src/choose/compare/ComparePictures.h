#pragma once
// The pictures of a comparison: each compared photo's display image from the shared image cache, scaled
// once to the pixel size its magnified frame is drawn at (in grey through the studio's contrast for a
// black-and-white photo), so that a pan copies pixels and scales none. A photo seen for the first time is
// read and scaled at once (the grid needs its size anyway); a new size after a zoom or a resize is made on the
// helper's own threads while the painter stretches the picture it has, and ready() asks for a repaint.
// One picture is kept per photo. Owned by its compare view; main thread (the scaling runs on its pool).

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QString>
#include <QThreadPool>

#include <optional>

namespace corvane {
class ImageCache;
}

namespace corvane::choose {

class ComparePictures : public QObject {
    Q_OBJECT
public:
    /// `cache` must outlive the helper.
    explicit ComparePictures(ImageCache& cache, QObject* parent = nullptr);
    /// Waits for the scaling still running.
    ~ComparePictures() override;

    /// The upright size of the display image of `path` in pixels, from the image in the shared cache or else
    /// from the file's header, and remembered; empty when the file cannot be read (asked again next time).
    QSizeF imageSize(const QString& path);

    /// The picture of `path` for `pixels` (device pixels; `grey` through `contrast`): the one made for that
    /// size when it is ready, else the last one made (for the painter to stretch) while the right one is
    /// made; read and made now when there is none. Null when the image cannot be read. Never larger than the
    /// display image itself.
    QImage picture(const QString& path, QSize pixels, bool grey, double contrast);

    /// Starts loading the display images of `paths` into the shared cache and forgets the pictures of every
    /// other path.
    void keepOnly(const QSet<QString>& paths);

    /// Waits until no picture is being made (tests and benchmarks).
    void waitForScaling();

Q_SIGNALS:
    /// A picture made in the background is ready.
    void ready();

private:
    struct Wanted {
        QSize pixels;
        bool grey = false;
        double contrast = 1;
        bool operator==(const Wanted&) const = default;
    };
    struct Entry {
        Wanted made;
        QImage image;
        bool making = false;
        std::optional<Wanted> next;  ///< asked for while a picture was being made
    };
    /// `source` scaled for `wanted` (at most its own size), in grey when asked.
    static QImage make(const QImage& source, const Wanted& wanted);
    /// `wanted` by value: it may be the entry's own `next`, which this clears.
    void startMaking(const QString& path, Wanted wanted);

    ImageCache& m_cache;
    QHash<QString, QSizeF> m_sizes;
    QHash<QString, Entry> m_entries;
    QThreadPool m_pool;  // declared last: waited for before the rest goes
};

}  // namespace corvane::choose
