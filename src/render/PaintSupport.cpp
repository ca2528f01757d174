/*
 * Places boxes, fills them with a material, strokes them just inside their edge and picks the
 * pixel scale for pieces drawn as pixels. The painting functions restore whatever painter state
 * they change, so a caller's pen, brush and hints survive them.
 */
#include "render/PaintSupport.h"

#include "render/Shapes.h"

#include <QBrush>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvane {

QColor blackAt(double opacity) { return QColor::fromRgbF(0, 0, 0, float(opacity)); }
QColor whiteAt(double opacity) { return QColor::fromRgbF(1, 1, 1, float(opacity)); }

QRectF centredRect(QPointF centre, QSizeF size) {
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

QRectF centredIn(const QRectF& target, QSizeF size) { return centredRect(target.center(), size); }

void fillMaterial(QPainter& painter, const QRectF& area, const QColor& colour, const QImage& texture) {
    if (area.isEmpty()) return;
    if (texture.isNull() || texture.width() == 0 || texture.height() == 0) {
        painter.fillRect(area, colour);
        return;
    }
    // A brush tiles from its origin; the image's own pixel ratio sets its size in points.
    QBrush brush(texture);
    const double ratio = texture.devicePixelRatio() > 0 ? texture.devicePixelRatio() : 1.0;
    // The scale acts on the texture's own coordinates before the move, so the area's corner is not
    // divided by the ratio.
    QTransform tile;
    tile.translate(area.left(), area.top());
    tile.scale(1 / ratio, 1 / ratio);
    brush.setTransform(tile);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(area, brush);
    painter.restore();
}

void strokeInside(QPainter& painter, const QRectF& rect, double cornerRadius, double width, const QColor& colour) {
    if (width <= 0 || rect.isEmpty()) return;
    const double half = width / 2;
    // A pen straddles its path, so the path moves in by half the width: a 2-point line on a box
    // starting at x = 0 runs along x = 1 and covers 0 to 2. The corner radius shrinks by the same
    // half.
    const QRectF inner = rect.adjusted(half, half, -half, -half);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(continuousRoundedRect(inner, std::max(cornerRadius - half, 0.0)));
    painter.restore();
}

double rasterScale(const QPainter& painter, const RenderContext& context) {
    double scale = context.scale;
    // Written as a negation so that a scale that is not a number also falls back to the painter's
    // transform.
    if (!(scale > 0)) {
        const QTransform device = painter.deviceTransform();
        // The length of each transformed axis is unaffected by rotation, and the larger one wins
        // so that neither axis comes out too coarse.
        scale = std::max(std::hypot(device.m11(), device.m12()), std::hypot(device.m21(), device.m22()));
    }
    // An infinite scale becomes 1 here, not 8.
    return std::clamp(std::isfinite(scale) ? scale : 1.0, 1.0, 8.0);
}

QColor withOpacity(QColor colour, double opacity) {
    colour.setAlphaF(float(std::clamp(colour.alphaF() * opacity, 0.0, 1.0)));
    return colour;
}

}  // namespace corvane
