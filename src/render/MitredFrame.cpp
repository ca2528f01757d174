#include "render/MitredFrame.h"

#include "render/PaintSupport.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane {
namespace {

// Neighbouring tiles overlap by this much (half on each side), which hides hairline seams between them.
constexpr double tileOverlap = 1.5;

struct Side {
    double angle;   // radians, clockwise in the drawing's y-down space
    QPointF start;  // the corner the side starts from
    double length;
};

void paintSide(QPainter& painter, const MitredFrame& frame, const Side& side, double b, double t, bool mirror) {
    if (side.length <= 0) return;
    const double length = side.length;
    painter.save();
    painter.translate(side.start);
    painter.rotate(side.angle * 180 / std::numbers::pi);
    // Local x runs clockwise along the side, local y into the frame: 0 is the outer edge, b the inner one.
    QPainterPath trapezoid;
    trapezoid.setFillRule(Qt::WindingFill);
    trapezoid.moveTo(0, 0);
    trapezoid.lineTo(length, 0);
    trapezoid.lineTo(length - b, b);
    trapezoid.lineTo(b, b);
    trapezoid.closeSubpath();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipPath(trapezoid, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    const QRectF tileRect(0, 0, t + tileOverlap, b);
    for (int i = 0; i * t < length; ++i) {
        const double x = i * t;
        painter.save();
        // Flipped vertically so the swatch's top edge lies on the inner edge; odd tiles also left to right.
        if (mirror && i % 2 == 1) {
            painter.translate(x - tileOverlap / 2 + t + tileOverlap, b);
            painter.scale(-1, -1);
        } else {
            painter.translate(x - tileOverlap / 2, b);
            painter.scale(1, -1);
        }
        painter.drawImage(tileRect, frame.swatch);
        painter.restore();
    }
    painter.restore();
}

}  // namespace

double MitredFrame::drawnBorder() const { return std::max(borderWidth, 1.0); }

double MitredFrame::tileLength() const {
    const QSizeF size = swatch.deviceIndependentSize();
    const double shorter = std::min(size.width(), size.height());
    const double longer = std::max(size.width(), size.height());
    if (!(shorter > 0)) return 0;
    return drawnBorder() * longer / shorter;
}

int MitredFrame::tileCount(double length) const {
    const double t = tileLength();
    if (!(t > 0) || !(length > 0)) return 0;
    int count = 0;
    while (count * t < length) ++count;
    return count;
}

void paintMitredFrame(QPainter& painter, const QRectF& target, const MitredFrame& frame, const RenderContext& context) {
    const double t = frame.tileLength();
    if (frame.swatch.isNull() || !(t > 0)) return;
    const double b = frame.drawnBorder();
    const QRectF r = centredIn(target, frame.outerSize);
    const Side sides[] = {
        {0, r.topLeft(), r.width()},
        {std::numbers::pi / 2, r.topRight(), r.height()},
        {std::numbers::pi, r.bottomRight(), r.width()},
        {3 * std::numbers::pi / 2, r.bottomLeft(), r.height()},
    };
    for (const Side& side : sides) paintSide(painter, frame, side, b, t, context.frameMirrorTiles);
}

}  // namespace corvane
