#pragma once
// The two customer-display views drawn at real-world scale: the product at its true physical size, so the
// client can judge how big a print or frame really is, and the calibration bar, 12 inches long when the
// screen's points per inch are right, which the photographer measures with a tape. Both take the screen's
// points per inch from their caller (ScreenScale). Static paint() draws the same picture into any painter.
// Main thread.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QWidget>

namespace corvane::display {

class PresentationActualSizeView : public QWidget {
    Q_OBJECT
public:
    struct Content {
        QImage image;          ///< the product picture, already of the product's aspect; may be null
        QSizeF productInches;  ///< real outer width and height
        double pointsPerInch = 0;
        QString sizeText;  ///< the size as the client reads it ("20 × 16 in")
    };

    explicit PresentationActualSizeView(Content content, QWidget* parent = nullptr);

    /// The product's box on `area`: its real size in points (at least 1 each way), centred.
    static QRectF productRect(const QRectF& area, const Content& content);
    /// "Actual size · " and the size, and " — larger than this screen, edges cropped" when the product is
    /// more than a point wider or higher than `area`.
    static QString caption(QSizeF area, const Content& content);
    static void paint(QPainter& painter, const QRectF& area, const Content& content);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Content m_content;
};

class CalibrationBarView : public QWidget {
    Q_OBJECT
public:
    explicit CalibrationBarView(double pointsPerInch, QWidget* parent = nullptr);

    /// The bar's length: 12 inches at `pointsPerInch`, at least 1 point.
    static double barLength(double pointsPerInch);
    /// The bar on `area`: barLength by 44, centred across, at the top of the centred column.
    static QRectF barRect(const QRectF& area, double pointsPerInch);
    static void paint(QPainter& painter, const QRectF& area, double pointsPerInch);

    double pointsPerInch() const { return m_pointsPerInch; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_pointsPerInch;
};

}  // namespace corvane::display
