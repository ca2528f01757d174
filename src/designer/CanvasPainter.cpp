/*
 * Paints a product layout for editing: the paper on a dark ground, its photo boxes, its sample
 * texts, and the handles for resizing boxes and canvas. paintCanvas is the entry point; it works
 * out one PaperPlacement for the area and passes it to every step, so all of them share the same
 * mapping from layout to view. The rectangle functions at the end are separate from the painting
 * and are used by it, so code that calls them with the same placement gets exactly the drawn
 * positions. Nothing is kept between calls; the selection, layout and settings are read from the
 * scene each time.
 */
#include "designer/CanvasPainter.h"

#include "model/Colour.h"
#include "model/SettingsTypes.h"
#include "platform/ShownText.h"
#include "render/ProductFonts.h"
#include "render/SymbolRegistry.h"
#include "ui/Tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace corvane::designer {

namespace {

QColor grey(double white, double opacity = 1) { return QColor::fromRgbF(white, white, white, opacity); }

QFont numberFont() { return ui::textFont(ui::TextStyle::Caption, QFont::Bold); }
QFont sizeLabelFont() { return ui::systemFont(9, QFont::Medium); }

/// The label column's second row: the number's line, then 1 point.
QRectF sizeLabelAt(const QRectF& view, const QString& text) {
    const QFontMetricsF number(numberFont());
    const QFontMetricsF label(sizeLabelFont());
    // With the text centred, the added 6 and 2 leave 3 points at each side and 1 above and below.
    return {view.left() + 4, view.top() + 4 + number.height() + 1, label.horizontalAdvance(text) + 6,
            label.height() + 2};
}

// Draws with the painter's current pen and brush, so the caller sets both first.
void paintShape(QPainter& p, const QRectF& r, CellShape shape) {
    switch (shape) {
        case CellShape::rectangle: {
            // Square corners are drawn on the pixel grid without smoothing: smoothing every edge of every
            // box was most of a frame while a box is dragged over a full layout.
            const QPainter::RenderHints hints = p.renderHints();
            p.setRenderHint(QPainter::Antialiasing, false);
            p.drawRect(r);
            // setRenderHints only switches hints on, which is enough here because the one change
            // made was switching antialiasing off.
            p.setRenderHints(hints);
            return;
        }
        case CellShape::rounded: {
            // The radius follows the shorter side: a 200 by 100 box gets corners of 12.
            const double radius = 0.12 * std::min(r.width(), r.height());
            p.drawRoundedRect(r, radius, radius);
            return;
        }
        // Both fill the rectangle with an ellipse, so a circle looks round only when its box is
        // square in the view.
        case CellShape::oval:
        case CellShape::circle:
            p.drawEllipse(r);
            return;
    }
}

void paintHandles(QPainter& p, const QRectF& view, const QColor& colour) {
    for (const CellHandle handle : kCellHandles) {
        const QRectF r = boxHandleRect(view, handle);
        if (isCorner(handle)) {
            p.fillRect(r, colour);
            continue;
        }
        // An edge handle is a coloured pill with a white core: at 22 by 8 the radius is 4, and the
        // core 2 points in is 18 by 4 with radius 2.
        const double radius = std::min(r.width(), r.height()) / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(r, radius, radius);
        p.setBrush(Qt::white);
        p.drawRoundedRect(r.adjusted(2, 2, -2, -2), radius - 2, radius - 2);
    }
}

// `index` must be a valid cell index; it is not checked here. The pen, brush and font are left
// changed, so each step sets what it needs, and paintCanvas restores the painter at the end.
void paintCell(QPainter& p, const CanvasScene& scene, const PaperPlacement& paper, std::size_t index) {
    const LayoutCell& cell = scene.layout.cells[index];
    const bool selected = scene.selected == cell.id;
    const QRectF view = boxViewRect(paper, cell.rect());
    const QColor accent = ui::colors::accent();
    p.setBrush(ui::colors::withOpacity(accent, selected ? 0.35 : 0.20));
    p.setPen(selected ? QPen(accent, 2) : QPen(grey(1, 0.7), 1));
    paintShape(p, view, cell.shape);

    // The number follows the first box with this id.
    std::size_t number = 1;
    // Boxes sharing an id share a number: if the second and fourth have the same one, both show 2.
    // Selection also compares ids, so both would be drawn as selected.
    for (std::size_t i = 0; i < scene.layout.cells.size(); ++i)
        if (scene.layout.cells[i].id == cell.id) {
            number = i + 1;
            break;
        }
    p.setFont(numberFont());
    p.setPen(Qt::white);
    const QFontMetricsF metrics(numberFont());
    p.drawText(QPointF(view.left() + 4, view.top() + 4 + metrics.ascent()), QString::number(number));
    if (const auto label = sizeLabelRect(scene, paper, index)) {
        p.setPen(Qt::NoPen);
        p.setBrush(grey(0, 0.4));
        p.drawRoundedRect(*label, 3, 3);
        p.setPen(Qt::white);
        p.setFont(sizeLabelFont());
        p.drawText(*label, Qt::AlignCenter, sizeLabelText(scene.layout, cell, scene.settings));
    }
    if (selected) paintHandles(p, view, accent);
}

/// Padding between a text box's edge and its sample text, and the gap between its lines, in points.
constexpr double kTextPadding = 4;
constexpr double kLineGap = 1;

/// One line of a text box's sample text, in its font at its own size.
struct SampleLine {
    QString text;
    QFont font;
    double opacity;
};

/// The sample text of `text` on a paper displayed as `paper`: its placeholder ("Text" when empty), then
/// "Line 2" when it has two lines or more.
std::vector<SampleLine> sampleLines(const LayoutText& text, const PaperPlacement& paper) {
    // Sizes are fractions of the paper's displayed height, so the sample grows and shrinks with
    // the canvas, but not below 6: a fraction of 0.01 on a paper 500 high gives 5 and is raised to
    // 6.
    const auto font = [&](double fraction) {
        return productFonts::font(text.fontName, std::max(paper.dispH * fraction, 6.0), text.bold, text.italic);
    };
    std::vector<SampleLine> lines{
        {text.placeholder.isEmpty() ? QStringLiteral("Text") : text.placeholder, font(text.sizeFraction), 1.0}};
    if (text.lines >= 2) lines.push_back({QStringLiteral("Line 2"), font(text.sizeFraction2), 0.6});
    return lines;
}

/// Shrinks the fonts of `lines`, each down to 30 % of its own size at most, so that every line fits the width of
/// `inner` and the column of lines, kLineGap apart, its height; lines that fit keep their size.
void fitLines(const LayoutText& text, std::vector<SampleLine>& lines, QSizeF inner) {
    // `lines` must not be empty, since size() - 1 is unsigned; sampleLines gives at least one
    // line.
    std::vector<double> scales;
    double height = 0;
    for (const SampleLine& line : lines) {
        const QFontMetricsF metrics(line.font);
        const double advance = metrics.horizontalAdvance(line.text);
        // Each line is first scaled for width alone: an advance of 125 in a width of 100 gives
        // 0.8. The height is summed after that scaling, so the column factor below only has to
        // make up what is still too tall.
        scales.push_back(advance > inner.width() && advance > 0 ? inner.width() / advance : 1.0);
        height += metrics.height() * scales.back();
    }
    const double gaps = double(lines.size() - 1) * kLineGap;
    // The gaps do not shrink, so they come off the available height first: two lines of 20 with a
    // gap of 1 in a height of 31 give (31 - 1) / 40 = 0.75.
    const double column =
        height > 0 && height + gaps > inner.height() ? std::max(inner.height() - gaps, 0.0) / height : 1.0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The floor applies to the product of both factors, so 0.5 × 0.4 = 0.2 becomes 0.3. Such
        // text can still be larger than the box, and paintText clips it.
        const double scale = std::max(scales[i] * column, 0.3);
        if (scale < 1)
            lines[i].font = productFonts::font(text.fontName, std::max(lines[i].font.pointSizeF() * scale, 1.0),
                                               text.bold, text.italic);
    }
}

void paintText(QPainter& p, const CanvasScene& scene, const PaperPlacement& paper, const LayoutText& text) {
    const bool selected = scene.selected == text.id;
    const QRectF view = boxViewRect(paper, text.rect());
    p.setPen(Qt::NoPen);
    p.setBrush(grey(1, 0.06));
    p.drawRoundedRect(view, 3, 3);
    const QColor orange = ui::colors::orange();
    QPen border(selected ? orange : ui::colors::withOpacity(orange, 0.55), selected ? 2 : 1);
    // Qt measures dash patterns in pen widths, so dividing by the width keeps dashes and gaps 4
    // points long for both the thin and the selected border.
    border.setDashPattern({4.0 / border.widthF(), 4.0 / border.widthF()});
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path; moving the path in by half its width keeps the whole border
    // inside the box.
    const double inset = border.widthF() / 2;
    p.drawRoundedRect(view.adjusted(inset, inset, -inset, -inset), 3, 3);

    // boxViewRect gives at least 8 points each way, so with 4 of padding at each side the inner
    // size can reach zero but not go below it.
    const QRectF inner = view.adjusted(kTextPadding, kTextPadding, -kTextPadding, -kTextPadding);
    std::vector<SampleLine> lines = sampleLines(text, paper);
    fitLines(text, lines, inner.size());
    double total = 0;
    for (const SampleLine& line : lines) total += QFontMetricsF(line.font).height();
    total += double(lines.size() - 1) * kLineGap;
    const Qt::Alignment horizontal = text.alignment == TextAlign::leading  ? Qt::AlignLeft
                                     : text.alignment == TextAlign::center ? Qt::AlignHCenter
                                                                           : Qt::AlignRight;
    const QColor colour = parseHexColour(text.colorHex);
    p.save();
    p.setClipRect(view);
    // The column is centred on the box, so text that is still too tall runs over equally at top
    // and bottom.
    double y = inner.center().y() - total / 2;
    for (const SampleLine& line : lines) {
        const double height = QFontMetricsF(line.font).height();
        QColor c = colour;
        c.setAlphaF(line.opacity);
        p.setPen(c);
        p.setFont(line.font);
        // TextDontClip lets glyphs reach past their line's rectangle; the clip set above still
        // stops them at the box's edge.
        p.drawText(QRectF(inner.left(), y, inner.width(), height),
                   int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip,
                   platform::lineShown(line.text));
        y += height + kLineGap;
    }
    // The clip has to be lifted before the handles are drawn, because they reach outside the box.
    p.restore();
    if (selected) paintHandles(p, view, orange);
}

void paintCanvasHandle(QPainter& p, const PaperPlacement& paper, CanvasEdge edge) {
    const QRectF r = canvasHandleRect(paper, edge);
    const double radius = std::min(r.width(), r.height()) / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(grey(0.75));
    p.drawRoundedRect(r, radius, radius);
    const bool vertical = edge == CanvasEdge::top || edge == CanvasEdge::bottom;
    const QRectF symbol(r.center().x() - 4, r.center().y() - 4, 8, 8);
    SymbolRegistry::instance().paint(
        p, symbol, vertical ? QStringLiteral("arrow.up.and.down") : QStringLiteral("arrow.left.and.right"), grey(0.35));
}

}  // namespace

// Maps a layout box to the view and widens it to at least 8 points each way about its centre, so
// tiny boxes stay visible: one 3 wide centred at x = 100 runs from 96 to 104. Boxes, texts, size
// labels and handles are all placed from this rectangle, not from the raw mapped one.
QRectF boxViewRect(const PaperPlacement& paper, const QRectF& box) {
    const QRectF r = paper.map(box);
    const double w = std::max(r.width(), 8.0);
    const double h = std::max(r.height(), 8.0);
    return {r.center().x() - w / 2, r.center().y() - h / 2, w, h};
}

// Takes the rectangle from boxViewRect. Corner handles are centred on the corner, 6 points each
// way; edge handles sit at the middle of the side, 5 points outside the box and 3 inside.
QRectF boxHandleRect(const QRectF& view, CellHandle handle) {
    if (isCorner(handle)) {
        const double x = movesLeft(handle) ? view.left() : view.right();
        const double y = movesTop(handle) ? view.top() : view.bottom();
        return {x - 6, y - 6, 12, 12};
    }
    switch (handle) {
        case CellHandle::top:
            return {view.center().x() - 11, view.top() - 5, 22, 8};
        case CellHandle::bottom:
            return {view.center().x() - 11, view.bottom() - 3, 22, 8};
        case CellHandle::left:
            return {view.left() - 5, view.center().y() - 11, 8, 22};
        default:
            return {view.right() - 3, view.center().y() - 11, 8, 22};
    }
}

QRectF canvasHandleRect(const PaperPlacement& paper, CanvasEdge edge) {
    // A handle covers 40 % of its side but at least 36 points: a paper 300 wide gives 120, while
    // one 60 wide gives 24, raised to 36.
    const double across = std::max(0.4 * paper.dispW, 36.0);
    const double down = std::max(0.4 * paper.dispH, 36.0);
    // Handles are centred 7 points outside the paper and are 10 thick, so they cover the band from
    // 2 to 12 points out and do not touch the paper.
    const double left = paper.offX - 7, right = paper.offX + paper.dispW + 7;
    const double top = paper.offY - 7, bottom = paper.offY + paper.dispH + 7;
    const double midX = paper.offX + paper.dispW / 2, midY = paper.offY + paper.dispH / 2;
    switch (edge) {
        case CanvasEdge::top:
            return {midX - across / 2, top - 5, across, 10};
        case CanvasEdge::bottom:
            return {midX - across / 2, bottom - 5, across, 10};
        case CanvasEdge::left:
            return {left - 5, midY - down / 2, 10, down};
        case CanvasEdge::right:
            return {right - 5, midY - down / 2, 10, down};
        default: {
            const double x = movesLeft(edge) ? left : right;
            const double y = movesTop(edge) ? top : bottom;
            return {x - 5, y - 5, 10, 10};
        }
    }
}

QString sizeLabelText(const CustomLayout& layout, const LayoutCell& cell, const AppSettings& settings) {
    // Cell sizes are fractions of the locked size: a width of 0.5 on a layout locked at 10 inches
    // passes 5 inches to the formatter. The number and suffix both come from the same settings, so
    // they must stay paired.
    return settings.formatLengthNumber(cell.w * layout.lockedWidthInches) + QStringLiteral(" × ") +
           settings.formatLengthNumber(cell.h * layout.lockedHeightInches) + lengthSuffix(settings.units);
}

std::optional<QRectF> sizeLabelRect(const CanvasScene& scene, const PaperPlacement& paper, std::size_t index) {
    // There is no label unless the layout's size is locked, and an index past the end gives none
    // either; paintCell relies on this to skip the label.
    if (!scene.layout.lockSize || index >= scene.layout.cells.size()) return std::nullopt;
    const LayoutCell& cell = scene.layout.cells[index];
    return sizeLabelAt(boxViewRect(paper, cell.rect()), sizeLabelText(scene.layout, cell, scene.settings));
}

void paintCanvas(QPainter& painter, const QSizeF& area, const CanvasScene& scene) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), area), grey(0.16));
    const PaperPlacement paper = placePaper(area, scene.layout);
    painter.fillRect(paper.rect(), grey(scene.layout.kind == ProductKind::cluster ? 0.22 : 0.92));
    painter.setPen(QPen(ui::colors::withOpacity(ui::colors::secondaryLabel(), 0.4), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-point inset keeps the 1-point outline wholly inside the paper.
    painter.drawRect(paper.rect().adjusted(0.5, 0.5, -0.5, -0.5));
    // Later items cover earlier ones: texts lie over all photo boxes, and the canvas handles over
    // both. A selected box's handles are drawn with the box, so boxes after it in the list can
    // cover them.
    for (std::size_t i = 0; i < scene.layout.cells.size(); ++i) paintCell(painter, scene, paper, i);
    for (const LayoutText& text : scene.layout.texts) paintText(painter, scene, paper, text);
    for (const CanvasEdge edge : kCanvasHandles) paintCanvasHandle(painter, paper, edge);
    painter.restore();
}

}  // namespace corvane::designer
