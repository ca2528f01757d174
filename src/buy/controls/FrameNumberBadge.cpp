/*
 * Paints the badge as fill, then ring, then number, and gives the painter back with its earlier
 * state.
 */
#include "buy/controls/FrameNumberBadge.h"

#include "ui/Tokens.h"

#include <QPainter>

namespace corvane::buy {

void paintFrameNumberBadge(QPainter& painter, QPointF centre, int number) {
    constexpr qreal diameter = 26, line = 1.5;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle(centre.x() - diameter / 2, centre.y() - diameter / 2, diameter, diameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::colors::accent());
    painter.drawEllipse(circle);
    painter.setPen(QPen(Qt::white, line));
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so insetting by half the line, 0.75, makes this ellipse 24.5
    // across and keeps the ring's outer edge on the 26-point circle.
    painter.drawEllipse(circle.adjusted(line / 2, line / 2, -line / 2, -line / 2));
    painter.setFont(ui::systemFont(15, QFont::Black));
    painter.drawText(circle, Qt::AlignCenter, QString::number(number));
    painter.restore();
}

}  // namespace corvane::buy
