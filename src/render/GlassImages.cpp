/*
 * Paints the two glass pictures once each and keeps them for the rest of the run. Each starts as a
 * plain square from canvas, and paintAngledGradient lays translucent white bands over it.
 * Rectangles and angles are given y-up; angledGradientAxis flips the axis to Qt's y-down
 * coordinates and paintAngledGradient flips the rectangle.
 */
#include "render/GlassImages.h"

#include "render/PaintSupport.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane {
namespace {


QImage canvas(int side, const QColor& fill) {
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

QImage makeReflection() {
    QImage image = canvas(256, QColor::fromRgbF(0.12f, 0.12f, 0.12f, 1));
    const QGradientStops bar{{0, whiteAt(0)}, {0.5, whiteAt(0.85)}, {1, whiteAt(0)}};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // In y-down terms this bar runs from 256 - 60 - 260 = -64 to 196, so the image edge cuts off
    // its top.
    paintAngledGradient(painter, QRectF(20, 60, 90, 260), 65, bar, 256);
    paintAngledGradient(painter, QRectF(150, 0, 55, 240), 65, bar, 256);
    return image;
}

QImage makeSheen() {
    QImage image = canvas(512, Qt::black);
    const QRectF whole(0, 0, 512, 512);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paintAngledGradient(painter, whole, 55,
                        {{0, whiteAt(0)}, {0.3, whiteAt(0)}, {0.45, whiteAt(0.3)}, {0.6, whiteAt(0)}, {1, whiteAt(0)}},
                        512);
    // Transparent outside 0.66 to 0.78, so the first streak, which ends at 0.6, shows through
    // unchanged.
    paintAngledGradient(
        painter, whole, 55,
        {{0, whiteAt(0)}, {0.66, whiteAt(0)}, {0.72, whiteAt(0.16)}, {0.78, whiteAt(0)}, {1, whiteAt(0)}}, 512);
    return image;
}

}  // namespace

QLineF angledGradientAxis(const QRectF& rectYUp, double angleDegrees, double canvasHeight) {
    const double radians = angleDegrees * std::numbers::pi / 180;
    const QPointF direction(std::cos(radians), std::sin(radians));
    // In y-up terms topLeft(), with the smallest y, is the lower left corner, so it starts the
    // gradient for angles between 0 and 90.
    const QPointF corners[] = {rectYUp.topLeft(), rectYUp.topRight(), rectYUp.bottomLeft(), rectYUp.bottomRight()};
    // Measured y-up: the corner with the least projection starts the gradient, the greatest ends it.
    auto along = [&](QPointF p) { return p.x() * direction.x() + p.y() * direction.y(); };
    const auto [first, last] = std::minmax_element(std::begin(corners), std::end(corners),
                                                   [&](QPointF a, QPointF b) { return along(a) < along(b); });
    const QPointF start = *first;
    // For the 512 square at 55 degrees the axis is 512 × (0.574 + 0.819), about 713 long.
    const QPointF end = start + direction * (along(*last) - along(*first));
    auto flipped = [&](QPointF p) { return QPointF(p.x(), canvasHeight - p.y()); };
    return QLineF(flipped(start), flipped(end));
}

void paintAngledGradient(QPainter& painter, const QRectF& rectYUp, double angleDegrees, const QGradientStops& stops,
                         double canvasHeight) {
    const QLineF axis = angledGradientAxis(rectYUp, angleDegrees, canvasHeight);
    QLinearGradient gradient(axis.p1(), axis.p2());
    gradient.setStops(stops);
    gradient.setSpread(QGradient::PadSpread);
    const QRectF rect(rectYUp.x(), canvasHeight - rectYUp.y() - rectYUp.height(), rectYUp.width(), rectYUp.height());
    painter.fillRect(rect, gradient);
}

const QImage& reflectionImage() {
    // A local static is initialised once even when several threads make the first request
    // together.
    static const QImage image = makeReflection();
    return image;
}

const QImage& sheenImage() {
    static const QImage image = makeSheen();
    return image;
}

}  // namespace corvane
