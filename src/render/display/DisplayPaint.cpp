/*
 * Draws pictures and single text lines for the customer-display views on a painter the caller
 * supplies. A fitted picture goes from its pixel size to a rectangle in the box, then to a shadow
 * with the scaled image over it. A text line is laid out first, so the caller can measure and
 * place it before it is painted.
 */
#include "render/display/DisplayPaint.h"

#include "render/PaintSupport.h"

#include <QPainter>

#include <algorithm>

namespace corvane::display {


QRectF fittedRect(QSizeF size, const QRectF& box) {
    if (size.isEmpty() || box.isEmpty()) return {};
    // The smaller ratio keeps both sides inside the box: 400 × 200 in 100 × 100 takes min(0.25,
    // 0.5) and gives 100 × 50.
    const double scale = std::min(box.width() / size.width(), box.height() / size.height());
    return centredIn(box, size * scale);
}

void paintPicture(QPainter& painter, const QImage& image, const QRectF& rect, const Shadow& shadow) {
    if (image.isNull() || rect.isEmpty()) return;
    if (!shadow.isNone()) paintShadow(painter, rect, 0, shadow, rasterScale(painter, RenderContext{}));
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, image);
    painter.restore();
}

void paintFittedPicture(QPainter& painter, const QImage& image, const QRectF& box, const Shadow& shadow) {
    if (image.isNull()) return;
    paintPicture(painter, image, fittedRect(QSizeF(image.size()), box), shadow);
}

TextBlock::Line displayLine(const QString& text, const QFont& font, double maxWidth, double minimumScale) {
    return productText::fittedLine(text, font, maxWidth, minimumScale);
}

void paintLine(QPainter& painter, const TextBlock::Line& line, QPointF topLeft, const QColor& colour) {
    TextBlock block;
    block.lines.push_back(line);
    block.size = line.rect.size();
    // Cancels the line's own origin, so that topLeft is where the corner of its box lands.
    block.translate(-line.rect.topLeft());
    block.draw(painter, topLeft, colour);
}

}  // namespace corvane::display
