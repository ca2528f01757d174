#include "render/ProductText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace corvane {
namespace {

// Text is laid out this many times larger than drawn: the layout engine sets glyphs at whole pixel sizes and
// places them in 1/64 pixel, so a 4.32-point line is laid out at 276.48 and keeps its size and width.
constexpr double layoutScale = 64;
// A line that is not to wrap is laid out this wide, in layout units (inside the layout's fixed-point range).
constexpr double unboundedWidth = 1e7;

// Point sizes are device pixels on a 72 dpi device; layouts are made there and drawn anywhere.
const QPaintDevice& reference() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(2835);  // 72 dots per inch, rounded as QImage reports it
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return device;
}

QFont scaled(const QFont& font, double scale) {
    QFont out = font;
    out.setPointSizeF(std::max(font.pointSizeF() * scale, 0.01));
    return out;
}

// The font as the layout engine sees it.
QFont layoutFont(const QFont& font) { return scaled(font, layoutScale); }

QTextOption plainOption(bool wrap) {
    QTextOption option;
    option.setUseDesignMetrics(true);
    option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    return option;
}

struct Layout {
    std::vector<TextBlock::Line> lines;
    bool overflow = false;  // the text needed more lines than allowed
};

// Lays `text` out in `font`; lines past `maxLines` are dropped and flagged.
Layout layOut(const QString& text, const QFont& font, double width, int maxLines) {
    QString plain = text;
    plain.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(plain, layoutFont(font), &reference());
    layout.setTextOption(plainOption(true));
    layout.beginLayout();
    Layout out;
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (int(out.lines.size()) == maxLines) {
            out.overflow = true;
            break;
        }
        line.setLineWidth(width * layoutScale);
        line.setPosition(QPointF(0, y));
        TextBlock::Line entry;
        entry.text = plain.mid(line.textStart(), line.textLength());
        entry.fontSize = font.pointSizeF();
        out.lines.push_back(entry);
        y += line.height();
    }
    layout.endLayout();
    return out;
}

// The glyphs of one line of `text` in `font`, with the line's top-left at the origin.
TextBlock::Line setLine(const QString& text, const QFont& font) {
    const QFont big = layoutFont(font);
    QTextLayout layout(text, big, &reference());
    layout.setTextOption(plainOption(false));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    TextBlock::Line out;
    out.text = text;
    out.fontSize = font.pointSizeF();
    out.rect = QRectF(0, 0, 0, QFontMetricsF(big, &reference()).height() / layoutScale);
    if (line.isValid()) {
        line.setLineWidth(unboundedWidth);
        line.setPosition(QPointF(0, 0));
        out.rect = QRectF(0, 0, line.naturalTextWidth() / layoutScale, line.height() / layoutScale);
    }
    layout.endLayout();
    out.glyphs = layout.glyphRuns();
    return out;
}

QString elided(const QString& text, const QFont& font, double width) {
    return QFontMetricsF(layoutFont(font), &reference()).elidedText(text, Qt::ElideRight, width * layoutScale);
}

double alignedX(double lineWidth, double width, LineAlignment alignment) {
    switch (alignment) {
        case LineAlignment::leading:
            return 0;
        case LineAlignment::center:
            return (width - lineWidth) / 2;
        case LineAlignment::trailing:
            return width - lineWidth;
    }
    return 0;
}

void moveLine(TextBlock::Line& line, QPointF to) { line.translate(to - line.rect.topLeft()); }

}  // namespace

void TextBlock::Line::translate(QPointF delta) {
    rect.translate(delta);
    for (QGlyphRun& run : glyphs) {
        QList<QPointF> positions = run.positions();
        for (QPointF& p : positions) p += delta * layoutScale;
        run.setPositions(positions);
    }
}

void TextBlock::translate(QPointF delta) {
    for (Line& line : lines) line.translate(delta);
}

void TextBlock::draw(QPainter& painter, QPointF topLeft, const QColor& color) const {
    painter.save();
    painter.setPen(color);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.translate(topLeft);
    painter.scale(1 / layoutScale, 1 / layoutScale);
    for (const Line& line : lines)
        for (const QGlyphRun& run : line.glyphs) painter.drawGlyphRun(QPointF(0, 0), run);
    painter.restore();
}

namespace productText {

double lineWidth(const QString& text, const QFont& font) { return setLine(text, font).rect.width(); }

TextBlock::Line fittedLine(const QString& text, const QFont& font, double maxWidth, double minimumScale) {
    const double natural = lineWidth(text, font);
    if (natural <= maxWidth || natural <= 0) return setLine(text, font);
    // Widths of unhinted text are nearly proportional to the size; glyph positions are rounded to 1/64 of a
    // point, so a second step takes up what the first division left over.
    double scale = std::max(maxWidth / natural, minimumScale);
    QFont small = scaled(font, scale);
    for (int step = 0; step < 3; ++step) {
        const double width = lineWidth(text, small);
        if (width <= maxWidth + 1e-6) return setLine(text, small);
        if (scale <= minimumScale) break;
        scale = std::max(scale * maxWidth / width * 0.999, minimumScale);
        small = scaled(font, scale);
    }
    return setLine(elided(text, small, std::max(maxWidth, 0.0)), small);
}

TextBlock wrapped(const QString& text, const QFont& font, double width, int maxLines, double minimumScale,
                  LineAlignment alignment) {
    maxLines = std::max(maxLines, 1);
    auto fits = [&](double scale) { return !layOut(text, scaled(font, scale), width, maxLines).overflow; };
    double scale = 1;
    if (!fits(1)) {
        // The number of lines only grows with the size, so the largest size that fits is found by halving.
        double low = minimumScale, high = 1;
        if (fits(low)) {
            for (int i = 0; i < 24 && high - low > 1e-4; ++i) {
                const double mid = (low + high) / 2;
                (fits(mid) ? low : high) = mid;
            }
        }
        scale = low;
    }
    const QFont used = scaled(font, scale);
    Layout layout = layOut(text, used, width, maxLines);
    std::vector<TextBlock::Line> lines;
    for (std::size_t i = 0; i < layout.lines.size(); ++i) {
        QString lineText = layout.lines[i].text;
        const bool last = i + 1 == layout.lines.size();
        if (last && layout.overflow) {
            // The rest of the text after the kept lines goes onto the last line, cut to the width.
            qsizetype start = 0;
            QString plain = text;
            plain.replace(QLatin1Char('\n'), QChar::LineSeparator);
            for (std::size_t j = 0; j < i; ++j) start += layout.lines[j].text.size();
            lineText = elided(plain.mid(start).replace(QChar::LineSeparator, QLatin1Char(' ')), used, width);
        }
        while (!lineText.isEmpty() && (lineText.back().isSpace() || lineText.back() == QChar::LineSeparator))
            lineText.chop(1);
        lines.push_back(setLine(lineText, used));
    }
    TextBlock block = stacked(std::move(lines), 0, alignment);
    // Wrapped lines align within the block's width, not only within the widest line.
    for (TextBlock::Line& line : block.lines)
        moveLine(line, QPointF(alignedX(line.rect.width(), width, alignment), line.rect.top()));
    block.size.setWidth(width);
    return block;
}

TextBlock stacked(std::vector<TextBlock::Line> lines, double spacing, LineAlignment alignment) {
    TextBlock block;
    double width = 0;
    for (const TextBlock::Line& line : lines) width = std::max(width, line.rect.width());
    double y = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) y += spacing;
        moveLine(lines[i], QPointF(alignedX(lines[i].rect.width(), width, alignment), y));
        y += lines[i].rect.height();
    }
    block.lines = std::move(lines);
    block.size = QSizeF(width, y);
    return block;
}

}  // namespace productText
}  // namespace corvane
