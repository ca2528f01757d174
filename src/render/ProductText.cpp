#include "render/ProductText.h"

#include "platform/ShownText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextBoundaryFinder>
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

// The glyphs of one line of `text` in `font` (stretches of it in the fonts of `formats`), with the line's
// top-left at the origin.
TextBlock::Line setLine(const QString& text, const QFont& font, const QList<QTextLayout::FormatRange>& formats = {}) {
    const QFont big = layoutFont(font);
    QTextLayout layout(text, big, &reference());
    layout.setTextOption(plainOption(false));
    layout.setFormats(formats);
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
    return platform::elidedText(QFontMetricsF(layoutFont(font), &reference()), text, Qt::ElideRight,
                                width * layoutScale);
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

// A paragraph of runs: their texts joined (line breaks as line separators) and the format of each run.
struct Paragraph {
    QString text;
    QList<QTextLayout::FormatRange> formats;
};

Paragraph paragraphOf(const std::vector<productText::TextRun>& runs) {
    Paragraph out;
    for (const productText::TextRun& run : runs) {
        if (run.text.isEmpty()) continue;
        QTextLayout::FormatRange range;
        range.start = int(out.text.size());
        range.length = int(run.text.size());
        range.format.setFont(layoutFont(run.font));
        out.formats.append(range);
        out.text += run.text;
    }
    out.text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return out;
}

// The paragraph's text from `start`, `length` units long, as a paragraph of its own.
Paragraph slice(const Paragraph& paragraph, int start, int length) {
    Paragraph out;
    out.text = paragraph.text.mid(start, length);
    for (const QTextLayout::FormatRange& range : paragraph.formats) {
        const int from = std::max(range.start, start);
        const int to = std::min(range.start + range.length, start + length);
        if (from >= to) continue;
        QTextLayout::FormatRange piece = range;
        piece.start = from - start;
        piece.length = to - from;
        out.formats.append(piece);
    }
    return out;
}

// The paragraph's text from `start`, `length` units long, set on one line of its own with its glyphs placed
// from the origin.
TextBlock::Line paragraphLine(const Paragraph& paragraph, int start, int length, const QFont& base) {
    const Paragraph part = slice(paragraph, start, length);
    return setLine(part.text, base, part.formats);
}

// The paragraph's text from `start`, `length` units long, which holds a character cluster wider than `width`,
// cut between code points into lines of at most `width` (a single code point wider than that stays whole).
std::vector<TextBlock::Line> splitCluster(const Paragraph& paragraph, int start, int length, const QFont& base,
                                          double width) {
    std::vector<int> cuts;  // the code point boundaries after `start`
    for (int i = start + 1; i <= start + length; ++i)
        if (i == start + length || !paragraph.text[i].isLowSurrogate()) cuts.push_back(i);
    std::vector<TextBlock::Line> lines;
    std::size_t first = 0;
    int from = start;
    while (first < cuts.size()) {
        // The most code points that fit, found by halving: at least one.
        std::size_t low = first, high = cuts.size() - 1;
        while (low < high) {
            const std::size_t mid = (low + high + 1) / 2;
            if (paragraphLine(paragraph, from, cuts[mid] - from, base).rect.width() <= width)
                low = mid;
            else
                high = mid - 1;
        }
        lines.push_back(paragraphLine(paragraph, from, cuts[low] - from, base));
        from = cuts[low];
        first = low + 1;
    }
    return lines;
}

// A word longer than this many code units is wider than any line it is set in. The layout engine's
// coordinates run out on a word some tens of thousands of characters long (it is then measured as narrow as
// nothing and left unbroken), so such a word is broken here, a stretch of this length at a time.
constexpr int kLongWord = 2048;

// The words of `text` longer than kLongWord, in order: where each begins and where its last character ends
// (spaces and line breaks after it not counted).
std::vector<std::pair<int, int>> longWords(const QString& text) {
    std::vector<std::pair<int, int>> words;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    int start = 0;
    for (qsizetype at = breaks.toNextBoundary(); at > 0; at = breaks.toNextBoundary()) {
        int end = int(at);
        while (end > start && (text[end - 1].isSpace() || text[end - 1] == QChar::LineSeparator)) --end;
        if (end - start > kLongWord) words.emplace_back(start, end);
        start = int(at);
    }
    return words;
}

// The end of the stretch of a long word that begins at `from`: kLongWord code units on, moved back to the start
// of the character there; `end` when the word ends sooner (or no character starts in between).
int stretchEnd(const QString& text, int from, int end) {
    if (end - from <= kLongWord) return end;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(from + kLongWord);
    if (graphemes.isAtBoundary()) return from + kLongWord;
    const qsizetype before = graphemes.toPreviousBoundary();
    return before > from ? int(before) : end;
}

// One line as laid out: its pieces (more than one when a character cluster was wider than the line) and where
// it begins in the paragraph.
struct LaidLine {
    int start = 0;
    std::vector<TextBlock::Line> pieces;
};

// The paragraph's text from `start`, `length` units long, wrapped with `mode` into lines of at most `width`.
std::vector<LaidLine> layOutStretch(const Paragraph& paragraph, int start, int length, const QFont& base, double width,
                                    QTextOption::WrapMode mode) {
    if (length <= 0) return {};
    const Paragraph part = slice(paragraph, start, length);
    const double limit = std::max(width, 0.0) * layoutScale;
    QTextOption option = plainOption(true);
    option.setWrapMode(mode);
    QTextLayout layout(part.text, layoutFont(base), &reference());
    layout.setTextOption(option);
    layout.setFormats(part.formats);
    layout.beginLayout();
    double layoutY = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(limit);
        // Glyph positions are rounded, which can leave a line broken inside a word a hair wider than asked:
        // such a line is laid out again as much narrower as it came out too wide.
        const double over = line.naturalTextWidth() - limit;
        if (over > 0) line.setLineWidth(std::max(limit - over - 1, 1.0));
        line.setPosition(QPointF(0, layoutY));
        layoutY += line.height();
    }
    layout.endLayout();

    std::vector<LaidLine> lines;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        LaidLine laid{.start = start + line.textStart()};
        if (line.naturalTextWidth() > limit) {
            // Only a character cluster wider than the whole line is left too wide.
            laid.pieces = splitCluster(paragraph, laid.start, line.textLength(), base, width);
        } else {
            TextBlock::Line entry;
            entry.text = part.text.mid(line.textStart(), line.textLength());
            while (!entry.text.isEmpty() && entry.text.back().isSpace()) entry.text.chop(1);
            entry.fontSize = base.pointSizeF();
            entry.rect =
                QRectF(0, line.y() / layoutScale, line.naturalTextWidth() / layoutScale, line.height() / layoutScale);
            entry.glyphs = line.glyphRuns();
            laid.pieces.push_back(std::move(entry));
        }
        lines.push_back(std::move(laid));
    }
    return lines;
}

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

TextBlock wrappedRuns(const std::vector<TextRun>& runs, double width) {
    const Paragraph paragraph = paragraphOf(runs);
    if (paragraph.text.isEmpty()) return {};
    const QFont& base = runs.front().font;
    TextBlock block;
    double y = 0;
    const auto append = [&](const LaidLine& laid) {
        for (TextBlock::Line line : laid.pieces) {
            line.translate(QPointF(0, y - line.rect.top()));
            y += line.rect.height();
            block.lines.push_back(std::move(line));
        }
    };
    // A long word begins a line of its own and fills whole lines, broken anywhere; the rest of it, which fits
    // on a line, goes on with the text after it.
    const int size = int(paragraph.text.size());
    int from = 0;
    for (const auto& [wordStart, wordEnd] : longWords(paragraph.text)) {
        for (const LaidLine& laid :
             layOutStretch(paragraph, from, wordStart - from, base, width, QTextOption::WrapAtWordBoundaryOrAnywhere))
            append(laid);
        from = wordStart;
        while (from < wordEnd) {
            const int end = stretchEnd(paragraph.text, from, wordEnd);
            std::vector<LaidLine> lines =
                layOutStretch(paragraph, from, end - from, base, width, QTextOption::WrapAnywhere);
            if (lines.empty()) break;
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) append(lines[i]);
            const int rest = lines.back().start;
            if (end == wordEnd) {
                from = rest;
                break;
            }
            // A stretch that makes a single line (characters that take no room) is taken whole, so that the
            // word moves on.
            if (rest == from) append(lines.back());
            from = rest == from ? end : rest;
        }
    }
    for (const LaidLine& laid :
         layOutStretch(paragraph, from, size - from, base, width, QTextOption::WrapAtWordBoundaryOrAnywhere))
        append(laid);
    block.size = QSizeF(std::max(width, 0.0), y);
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
