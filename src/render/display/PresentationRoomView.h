#pragma once
// The room view on the customer display: a calibrated photograph of a room with the product being designed
// hanging on its wall at true scale, beside the designs the photographer pinned to the same wall. The room
// photo is fitted to the screen; its calibration (photo pixels per real inch) times that fit gives the
// points per inch every design is drawn at, so a product keeps its true size whatever the screen, while its
// position keeps its share of the screen. Main thread.

#include <QImage>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace corvane::display {

class PresentationRoomView : public QWidget {
    Q_OBJECT
public:
    /// A design on the wall.
    struct WallItem {
        QImage image;           ///< its picture (fitted into its box, never stretched)
        QSizeF inches;          ///< real outer width and height
        QSizeF offsetFraction;  ///< its centre from the view's centre, in fractions of the view's width and height
    };
    struct Content {
        QImage room;                   ///< the room photograph; null when it could not be read
        double roomPixelsPerInch = 0;  ///< photo pixels per real inch of wall
        std::optional<WallItem> product;
        std::vector<WallItem> pinned;  ///< drawn in order, beneath the product
    };

    /// Reads the room photograph at `roomPath` through the shared image cache now.
    PresentationRoomView(const QString& roomPath, double roomPixelsPerInch, std::optional<WallItem> product,
                         std::vector<WallItem> pinned, QWidget* parent = nullptr);
    explicit PresentationRoomView(Content content, QWidget* parent = nullptr);

    /// Points per real inch on `area`: the calibration times the room photo's fit (by its pixels); 0 when
    /// there is no room photo or the calibration is not a finite positive number.
    static double pointsPerInch(QSizeF area, const Content& content);
    /// The box `item` is drawn fitted into: its real size (at least 1 point each way), centred on the view's
    /// centre moved by its offset.
    static QRectF itemBox(const QRectF& area, double pointsPerInch, const WallItem& item);
    /// Black, the room fitted and centred, the pinned designs, then the product; plain black without a room.
    static void paint(QPainter& painter, const QRectF& area, const Content& content);

    const Content& content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Content m_content;
};

}  // namespace corvane::display
