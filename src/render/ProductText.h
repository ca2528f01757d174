#pragma once
// Plain text laid out for product drawings: wording, engraving, watermarks. Text is never read as markup.
// Layouts are made once against a fixed 72-dots-per-inch reference, with unhinted design metrics, so a font
// of size s is s points of the drawing wide and high on a screen, in a PNG at any pixel ratio and on a PDF
// page alike; drawing hands the laid-out glyphs to the painter. Plain values; safe on any thread.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace corvane {

/// Laid-out lines of plain text, placed from the block's top-left corner (0, 0).
struct TextBlock {
    struct Line {
        QString text;             ///< what the line shows (after eliding)
        double fontSize = 0;      ///< the size the line is set at, after any shrinking
        QRectF rect;              ///< the line's box: its advance width by its line height
        QList<QGlyphRun> glyphs;  ///< the glyphs, set larger than drawn (draw() scales them down)

        void translate(QPointF delta);
    };
    std::vector<Line> lines;
    QSizeF size;  ///< width of the widest line by the height of all lines

    bool isEmpty() const { return lines.empty(); }
    /// Moves every line by `delta` (the size stays).
    void translate(QPointF delta);
    /// Draws the block with its top-left corner at `topLeft`, in `color`.
    void draw(QPainter& painter, QPointF topLeft, const QColor& color) const;
};

enum class LineAlignment { leading, center, trailing };

namespace productText {

/// Advance width of `text` on one line in `font` (points of the drawing).
double lineWidth(const QString& text, const QFont& font);

/// One line of `text` set in `font` shrunk, as little as needed, so that it is at most `maxWidth` wide, but
/// not below `minimumScale` of its size; a line still too wide at that size is cut with "…" at its end.
TextBlock::Line fittedLine(const QString& text, const QFont& font, double maxWidth, double minimumScale);

/// `text` wrapped at word boundaries (inside a word only when a word is wider than the block) into at most
/// `maxLines` lines of at most `width`, each aligned within `width`; line breaks in the text start new lines.
/// When the text needs more lines at the font's size it is shrunk, as little as needed, down to
/// `minimumScale` of that size; what still does not fit is cut with "…" at the end of the last line.
TextBlock wrapped(const QString& text, const QFont& font, double width, int maxLines, double minimumScale,
                  LineAlignment alignment);

/// A stretch of a paragraph set in one font.
struct TextRun {
    QString text;
    QFont font;
};

/// `runs` set one after another as one paragraph, wrapped at word boundaries into lines of at most `width`;
/// line breaks in the text start new lines. A word wider than the block starts a line of its own and breaks
/// inside, whatever its length (its last part goes on with the text after it), and so does a single character
/// cluster wider than the block (between its code points), so no line is ever wider than `width`. Nothing is
/// shrunk or cut. Lines are aligned to the leading edge; the block is `width` wide.
TextBlock wrappedRuns(const std::vector<TextRun>& runs, double width);

/// Lines stacked top to bottom with `spacing` between them, each placed within the widest line's width after
/// `alignment`; lines keep their own fonts.
TextBlock stacked(std::vector<TextBlock::Line> lines, double spacing, LineAlignment alignment);

}  // namespace productText
}  // namespace corvane
