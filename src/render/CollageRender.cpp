/*
 * Lays out and paints a collage: a mount board with photos in its openings, wording, and a frame
 * around it all. The CollageRender methods turn inches and fractions of the area into points
 * measured from the collage's own top-left corner; paintCollage centres the collage in the target
 * and adds that origin when it draws. The board goes first, since the openings are painted onto
 * it, and the frame last, over whatever reaches its edge.
 */
#include "render/CollageRender.h"

#include "render/CroppedImage.h"
#include "render/MitredFrame.h"
#include "render/PaintSupport.h"
#include "render/ProductFonts.h"
#include "render/Shapes.h"

#include <QPainter>

#include <algorithm>

namespace corvane {
namespace {

constexpr double minimumTextScale = 0.3;

LineAlignment lineAlignment(TextAlign align) {
    switch (align) {
        case TextAlign::leading:
            return LineAlignment::leading;
        case TextAlign::center:
            return LineAlignment::center;
        case TextAlign::trailing:
            return LineAlignment::trailing;
    }
    return LineAlignment::center;
}

// Fractions count from the area inside mount and frame, so the inset is added to the position but
// not to the size. In an area 400 wide with an inset of 50, x = 0.5 lies at 250.
QRectF areaBox(const QRectF& fraction, QSizeF area, double inset) {
    return {inset + area.width() * fraction.x(), inset + area.height() * fraction.y(), area.width() * fraction.width(),
            area.height() * fraction.height()};
}

std::vector<TextBlock::Line> fitLines(const RenderedText& text, const QStringList& pieces, double areaHeight,
                                      double width, double scale) {
    std::vector<TextBlock::Line> lines;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        // The first line has its own size and all later lines share the second one. The floor of 4
        // points applies before the scale, so a shrunk line can be smaller.
        const double size = std::max(areaHeight * (i == 0 ? text.sizeFraction : text.sizeFraction2), 4.0);
        const QFont font = productFonts::font(text.fontName, size * scale, text.bold, text.italic);
        // The scale already applied is taken out of the limit for fitting the width, so both
        // shrinks together stop at 30 %: at a scale of 0.6 the line may shrink to 0.5 more, and
        // 0.6 × 0.5 = 0.3.
        lines.push_back(productText::fittedLine(pieces[i], font, width, minimumTextScale / scale));
    }
    return lines;
}

void paintOpening(QPainter& painter, const CollageRender& collage, std::size_t index, QPointF origin,
                  const RenderContext& context) {
    const RenderedCell& cell = collage.cells[index];
    const QRectF box = collage.openingRect(index).translated(origin);
    if (box.isEmpty()) return;
    const QPainterPath shape = collage.openingShape(index).translated(origin);
    const bool rectangular = cell.shape == CellShape::rectangle;
    const QPointF centre = box.center();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // What lies under the photo, and shows where the photo is clear or leaves part of the opening
    // bare.
    if (rectangular)
        MountReveal{box.size(), collage.mountStyle, collage.pointsPerInch}.paint(painter, centre);
    else
        painter.fillPath(shape, QColor::fromRgbF(0, 0, 0, 0.06f));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);  // the opening's edge is soft, whatever its shape
    painter.setClipPath(shape, Qt::IntersectClip);
    paintCroppedImage(painter, box, cell.image, cell.placement, context);
    painter.restore();

    if (rectangular) {
        OpeningInnerShadow{box.size(), collage.bevelShadowDepth()}.paint(painter, centre);
        MountKeyline{box.size(), collage.mountStyle, collage.pointsPerInch}.paint(painter, centre);
    } else {
        // Stroked after the photo's clip is gone: the pen is centred on the outline, and the clip
        // would hide its outer half.
        QPen pen(collage.mountStyle.keyline.value_or(QColor::fromRgbF(0, 0, 0, 0.18f)), collage.outlineWidth());
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    painter.restore();
}

}  // namespace

QSizeF CollageRender::areaSize() const { return areaInches * pointsPerInch; }

// The distance from the collage's outer edge to the area, on each side: a 2 inch mount and a 1
// inch frame at 40 points per inch give 120.
double CollageRender::inset() const { return (mountInches + frameWidthInches) * pointsPerInch; }

QSizeF CollageRender::size() const {
    const double border = 2 * inset();
    return areaSize() + QSizeF(border, border);
}

QRectF CollageRender::openingRect(std::size_t index) const {
    return areaBox(cells.at(index).rect, areaSize(), inset());
}

QPainterPath CollageRender::openingShape(std::size_t index) const {
    const QRectF box = openingRect(index);
    QPainterPath path;
    switch (cells.at(index).shape) {
        case CellShape::rectangle:
            path.addRect(box);
            break;
        case CellShape::rounded:
            path = continuousRoundedRect(box, roundedCornerRadius(index));
            break;
        case CellShape::oval:
        case CellShape::circle:
            // The ellipse fills the box, so a circle is round only if its box is square.
            path.addEllipse(box);
            break;
    }
    return path;
}

double CollageRender::roundedCornerRadius(std::size_t index) const {
    const QRectF box = openingRect(index);
    return 0.12 * std::min(box.width(), box.height());
}

// The minimum here and the one in bevelShadowDepth both take over below about 16.7 points per
// inch, so small previews keep a visible line and shadow.
double CollageRender::outlineWidth() const { return std::max(0.03 * pointsPerInch, 0.5); }

double CollageRender::bevelShadowDepth() const { return std::max(0.06 * pointsPerInch, 1.0); }

QRectF CollageRender::textRect(std::size_t index) const { return areaBox(texts.at(index).rect, areaSize(), inset()); }

// Gives the lines placed relative to the top-left of textRect(index), which paintCollage adds when
// drawing.
TextBlock CollageRender::wording(std::size_t index) const {
    const RenderedText& text = texts.at(index);
    const QRectF box = textRect(index);
    const double areaHeight = areaSize().height();
    // Lines beyond text.lines are dropped, but one is kept even if that count is 0 or less.
    const QStringList pieces = text.text.split(QLatin1Char('\n')).mid(0, std::max(text.lines, 1));
    const double spacing = std::max(areaHeight * 0.004, 1.0);
    const LineAlignment alignment = lineAlignment(text.alignment);

    TextBlock block = productText::stacked(fitLines(text, pieces, areaHeight, box.width(), 1), spacing, alignment);
    if (block.size.height() > box.height() && block.size.height() > 0) {
        // Too tall for its box: every line shrinks further, each still not below 30 % of its own size.
        const double scale = std::max(box.height() / block.size.height(), minimumTextScale);
        block = productText::stacked(fitLines(text, pieces, areaHeight, box.width(), scale), spacing, alignment);
    }
    double x = 0;
    const double spare = box.width() - block.size.width();
    if (alignment == LineAlignment::center) x = spare / 2;
    if (alignment == LineAlignment::trailing) x = spare;
    // If the block is still taller than its box at the smallest scale, this offset is negative and
    // the block overhangs equally above and below.
    block.translate(QPointF(x, (box.height() - block.size.height()) / 2));
    return block;
}

void paintCollage(QPainter& painter, const QRectF& target, const CollageRender& collage, const RenderContext& context) {
    const QRectF whole = centredIn(target, collage.size());
    const QPointF origin = whole.topLeft();
    const double frame = collage.frameWidthInches * collage.pointsPerInch;
    const double mount = collage.mountInches * collage.pointsPerInch;

    const QSizeF board = collage.areaSize() + QSizeF(2 * mount, 2 * mount);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Covers the area and the mount, starting inside the frame's width; nothing is filled beneath
    // the frame.
    painter.fillRect(QRectF(origin + QPointF(frame, frame), board), collage.mountStyle.fill);
    painter.restore();

    for (std::size_t i = 0; i < collage.cells.size(); ++i) paintOpening(painter, collage, i, origin, context);
    for (std::size_t i = 0; i < collage.texts.size(); ++i)
        collage.wording(i).draw(painter, origin + collage.textRect(i).topLeft(), collage.texts[i].color);
    // Without a swatch no frame is drawn, but its width still counts in size(), so an empty border
    // of that width remains.
    if (!collage.frameSwatch.isNull())
        paintMitredFrame(painter, whole, MitredFrame{collage.frameSwatch, collage.size(), frame}, context);
}

}  // namespace corvane
