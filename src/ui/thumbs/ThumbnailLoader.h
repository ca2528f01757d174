#pragma once
// Hands a grid of painted photo cells their pictures: each photo's thumbnail from the shared image cache,
// cropped and scaled to fill the cell once (rounded, in grey for a black-and-white photo if asked), off the
// main thread, and kept at cell size (some 96 MB of them), so a scroll draws pictures without scaling any. A
// cell whose picture is not ready gets none for now (its placeholder), a load or a fit is started once, and
// loaded() asks the grid to repaint when it is done. A thumbnail file that cannot be read is rebuilt from the
// photo's display copy; when that fails too the cell keeps its placeholder until its thumbnail path changes.
// Only the cells being painted ask, so a long grid loads what scrolls into view.
// Owned by its grid or page; main thread (the fitting runs on the loader's own threads).

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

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
    /// Waits for the fits still running.
    ~ThumbnailLoader() override;

    /// The picture of `thumbnailPath` filling `pixels` (its device pixel ratio `ratio`, made as `look` says)
    /// when it is ready; else null, while it is loaded or fitted (or when it could not be made).
    QImage picture(const QString& thumbnailPath, const QString& displayPath, QSize pixels, qreal ratio,
                   ThumbnailLook look = {});
    /// Loads or fits are under way (a grid turns its spinners meanwhile).
    bool isLoading() const { return !m_loading.isEmpty() || !m_fitting.isEmpty(); }

Q_SIGNALS:
    /// A picture is ready, or a load gave up.
    void loaded();

private:
    void arrived(const QString& loadKey, const QString& thumbnailPath, const QString& displayPath, int maxPixel,
                 const QImage& image);
    void settle(const QString& loadKey, bool failed);
    void fit(const QString& key, const QImage& source, QSize pixels, qreal ratio, ThumbnailLook look);

    ImageCache& m_cache;
    std::vector<int> m_maxPixels;
    QCache<QString, QImage> m_fitted;
    QSet<QString> m_loading;  ///< thumbnail cache keys
    QSet<QString> m_fitting;  ///< fitted keys
    QSet<QString> m_failed;   ///< thumbnail cache keys
    QThreadPool m_pool;       // declared last: waited for before the rest goes
};

/// `image` scaled to cover `pixels`, cropped to it (centred), in grey when `grey`, its corners cut round at
/// `cornerRadius` pixels: a picture made for one cell size, drawn without resampling.
QImage fillPicture(const QImage& image, QSize pixels, double cornerRadius = 0, bool grey = false);

}  // namespace corvane::ui
