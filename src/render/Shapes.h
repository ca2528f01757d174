#pragma once
// Shape helpers shared by every painted building block: rounded rectangles with continuous corners,
// capsules and the soft shadows they cast. Plain functions on a QPainter, used by the widgets and the product
// drawings alike; safe on any thread (the shadow cache is locked).

#include <QColor>
#include <QMarginsF>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace corvane {

/// A rounded rectangle with continuous corners: the straight edges run into the corners without the
/// visible joint of a circular arc. A radius too large for the rectangle gives a capsule.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

/// A capsule (semicircular ends) filling `rect`, with an optional stroke drawn inside its edge.
void paintCapsule(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& stroke = {},
                  qreal strokeWidth = 1);

/// A shape's soft shadow: colour (its alpha is the opacity), blur radius and offset.
struct Shadow {
    QColor color = Qt::transparent;
    qreal radius = 0;
    QPointF offset;

    bool isNone() const { return color.alpha() == 0; }
};

/// Space a shape needs on each side so that `shadow` is not clipped.
QMarginsF shadowMargins(const Shadow& shadow);

/// Paints the shadow that a rounded rectangle `rect` with continuous corners of `cornerRadius` casts.
/// Large shapes stretch one small blurred tile per (radius, blur, colour); small ones are blurred whole.
/// Both are cached, so repainting a control blurs nothing. The blur is made at `pixelScale` pixels per unit
/// of the painter (2 for a drawing at device pixel ratio 2), so shadows stay as fine as what casts them.
void paintShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius, const Shadow& shadow, qreal pixelScale = 1);

}  // namespace corvane
