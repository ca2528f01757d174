#pragma once
// Small pieces the customer-display views share: a picture fitted into a box with the soft shadow it casts,
// and one line of text in the display's faces. The sizes of the platform text styles the views name are
// here too (the interface tokens live above this layer). Plain functions on a QPainter; main thread.

#include "render/PaintSupport.h"
#include "render/ProductText.h"
#include "render/Shapes.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace corvane::display {

/// "Callout" and "title 3" of the platform's text styles, in points.
inline constexpr double calloutTextSize = 12;
inline constexpr double title3TextSize = 15;

/// The largest box of `size`'s aspect inside `box`, centred in it; empty for an empty size or box.
QRectF fittedRect(QSizeF size, const QRectF& box);

/// Draws `image` stretched to `rect`, smoothly, over the shadow it casts (none when `shadow` is none).
void paintPicture(QPainter& painter, const QImage& image, const QRectF& rect, const Shadow& shadow);

/// Draws `image` fitted into `box` (aspect kept, centred) over its shadow; nothing for a null image.
void paintFittedPicture(QPainter& painter, const QImage& image, const QRectF& box, const Shadow& shadow);

/// One line of `text` in `font`, no wider than `maxWidth` (shrunk down to `minimumScale`, then cut).
TextBlock::Line displayLine(const QString& text, const QFont& font, double maxWidth = 1e9, double minimumScale = 1);
/// Draws `line` with its box's top-left corner at `topLeft`.
void paintLine(QPainter& painter, const TextBlock::Line& line, QPointF topLeft, const QColor& colour);

}  // namespace corvane::display
