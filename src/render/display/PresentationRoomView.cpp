/*
 * Paints a room photograph with designs hung on it at the photograph's own scale. The widget
 * stores its content and repaints it through a static paint, which works out one points-per-inch
 * value for each pass and sizes every design with it. Positions are computed apart from that
 * scale, as shares of the area.
 */
#include "render/display/PresentationRoomView.h"

#include "render/PaintSupport.h"
#include "render/display/DisplayPaint.h"
#include "store/photos/ImageCache.h"

#include <QPainter>

#include <cmath>

namespace corvane::display {

PresentationRoomView::PresentationRoomView(const QString& roomPath, double roomPixelsPerInch,
                                           std::optional<WallItem> product, std::vector<WallItem> pinned,
                                           QWidget* parent)
    : PresentationRoomView(
          Content{ImageCache::shared().image(roomPath), roomPixelsPerInch, std::move(product), std::move(pinned)},
          parent) {}

PresentationRoomView::PresentationRoomView(Content content, QWidget* parent)
    : QWidget(parent), m_content(std::move(content)) {}

double PresentationRoomView::pointsPerInch(QSizeF area, const Content& content) {
    if (content.room.isNull() || area.isEmpty()) return 0;
    // This is the ratio fittedRect draws the photo at; if the two differed, the designs would no
    // longer match the wall. A 4000 × 2000 photo on 1000 × 1000 fits at 0.25, so 40 pixels per
    // inch become 10 points per inch.
    const double fit = std::min(area.width() / content.room.width(), area.height() / content.room.height());
    const double p = content.roomPixelsPerInch * fit;
    return std::isfinite(p) && p > 0 ? p : 0;
}

QRectF PresentationRoomView::itemBox(const QRectF& area, double pointsPerInch, const WallItem& item) {
    // With a scale of 0 the box is still 1 × 1 point; an empty box would make fittedRect return
    // nothing to draw in.
    const QSizeF size(std::max(pointsPerInch * item.inches.width(), 1.0),
                      std::max(pointsPerInch * item.inches.height(), 1.0));
    // An offset of 0.25 on an area 1000 points wide moves the centre 250 points right, whatever
    // the scale.
    const QPointF centre = area.center() + QPointF(item.offsetFraction.width() * area.width(),
                                                   item.offsetFraction.height() * area.height());
    return centredRect(centre, size);
}

void PresentationRoomView::paint(QPainter& painter, const QRectF& area, const Content& content) {
    painter.save();
    // A design near the edge can reach past the area; the clip cuts it and its shadow there.
    painter.setClipRect(area);
    painter.fillRect(area, Qt::black);
    if (!content.room.isNull()) {
        paintFittedPicture(painter, content.room, area, Shadow{});
        const double p = pointsPerInch(area.size(), content);
        const Shadow shadow{blackAt(0.45), 16, QPointF(0, 8)};
        for (const WallItem& item : content.pinned)
            paintFittedPicture(painter, item.image, itemBox(area, p, item), shadow);
        if (content.product)
            paintFittedPicture(painter, content.product->image, itemBox(area, p, *content.product), shadow);
    }
    painter.restore();
}

void PresentationRoomView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_content);
}

}  // namespace corvane::display
