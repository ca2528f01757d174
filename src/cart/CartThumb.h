#pragma once
// The picture of a cart line: its cart thumbnail fitted in the space the row gives it, or, while there is
// none (no path, a file that cannot be read, not loaded yet), the line's symbol on a faint rounded tile. The
// thumbnail is asked of the shared image cache at 200 pixels, once per path: setting the same path again
// (the row redrawn after an edit of its text or price) loads nothing. Owned by its row; main thread.

#include <QImage>
#include <QString>
#include <QWidget>

namespace corvane::cart {

class CartThumb : public QWidget {
    Q_OBJECT
public:
    /// `cornerRadius`: the corners the picture is clipped to.
    explicit CartThumb(qreal cornerRadius, QWidget* parent = nullptr);

    /// Shows the thumbnail at `path` (may be empty), `symbol` until it is there.
    void setSource(const QString& path, const QString& symbol);
    const QString& path() const { return m_path; }
    const QString& symbol() const { return m_symbol; }
    /// The loaded thumbnail; null while the symbol shows.
    const QImage& image() const { return m_image; }

    /// The largest pixel size asked of the image cache.
    static constexpr int maxPixel = 200;

Q_SIGNALS:
    /// The thumbnail of the current path arrived (or could not be read).
    void loaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qreal m_cornerRadius;
    QString m_path;
    QString m_symbol;
    QImage m_image;
};

}  // namespace corvane::cart
