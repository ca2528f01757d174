#pragma once
// Small pieces the product drawings share: placing a box, filling an area with a board or cover material,
// lines drawn inside a shape's edge, and the pixel scale of pieces drawn as pixels. Any thread.

#include "render/RenderContext.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;
class QPainterPath;

namespace corvane {

/// The box of `size` centred on `centre`.
QRectF centredRect(QPointF centre, QSizeF size);
/// The box of `size` centred in `target`: where a drawing of its own size goes in the rectangle it is given.
QRectF centredIn(const QRectF& target, QSizeF size);

/// A material surface: `texture` repeated at its own size in points from the area's top-left corner, or,
/// without a texture, the area filled with `colour`.
void fillMaterial(QPainter& painter, const QRectF& area, const QColor& colour, const QImage& texture);

/// The outline of a rounded rectangle with continuous corners, stroked `width` wide inside its edge.
void strokeInside(QPainter& painter, const QRectF& rect, double cornerRadius, double width, const QColor& colour);

/// Device pixels per point for pieces drawn as pixels: the context's scale when set, else the painter's
/// device transform; held to 1…8.
double rasterScale(const QPainter& painter, const RenderContext& context);

/// Black and white at `opacity` (0…1).
QColor blackAt(double opacity);
QColor whiteAt(double opacity);

/// `colour` with its opacity multiplied by `opacity`.
QColor withOpacity(QColor colour, double opacity);

}  // namespace corvane
