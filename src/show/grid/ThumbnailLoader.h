#pragma once
// Hands a grid its cells' pictures: each photo's thumbnail from the shared image cache, cropped and scaled to
// fill the cell once, off the main thread, and kept at cell size (some 96 MB of them), so a scroll draws
// pictures without scaling any. A cell whose picture is not ready gets none for now (its placeholder), a load
// or a fit is started once, and loaded() asks the grid to repaint when it is done. A thumbnail file that cannot
// be read is rebuilt from the photo's display copy; when that fails too the cell keeps its placeholder until
// its thumbnail path changes. Only the cells being painted ask, so a long grid loads what scrolls into view.
// Owned by its grid; main thread (the fitting runs on the loader's own threads).
// The pictures are fitted by fillPicture() of the thumbnail cell.

#include <QCache>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>

namespace corvane {
class ImageCache;
}

namespace corvane::show {

class ThumbnailLoader : public QObject {
    Q_OBJECT
public:
    /// `cache` must outlive the loader; thumbnails are asked for at `maxPixel`.
    ThumbnailLoader(ImageCache& cache, int maxPixel, QObject* parent = nullptr);
    /// Waits for the fits still running.
    ~ThumbnailLoader() override;

    /// The picture of `thumbnailPath` filling `pixels` (its device pixel ratio `ratio`, its corners cut round at
    /// `cornerRadius` points) when it is ready; else null, while it is loaded or fitted (or when it could not be
    /// made).
    QImage picture(const QString& thumbnailPath, const QString& displayPath, QSize pixels, qreal ratio,
                   double cornerRadius = 0);
    /// Loads or fits are under way (the grid turns its spinners meanwhile).
    bool isLoading() const { return !m_loading.isEmpty() || !m_fitting.isEmpty(); }

Q_SIGNALS:
    /// A picture is ready, or a load gave up.
    void loaded();

private:
    void arrived(const QString& thumbnailPath, const QString& displayPath, const QImage& image);
    void settle(const QString& thumbnailPath, bool failed);
    void fit(const QString& key, const QImage& source, QSize pixels, qreal ratio, double cornerRadius);

    ImageCache& m_cache;
    int m_maxPixel;
    QCache<QString, QImage> m_fitted;
    QSet<QString> m_loading;  ///< thumbnail paths
    QSet<QString> m_fitting;  ///< fitted keys
    QSet<QString> m_failed;   ///< thumbnail paths
    QThreadPool m_pool;       // declared last: waited for before the rest goes
};

}  // namespace corvane::show
