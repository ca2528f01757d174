#pragma once
// The order PDF's drawing vocabulary: its fonts, colours, texts laid out at a given width, rules and the
// line thumbnails with their note mark. Each piece returns the height it takes, and draws only when given a
// painter, so a page is measured and drawn by the same code. Any thread.

#include "make/documents/RowStrips.h"
#include "model/CustomerOrder.h"
#include "render/ProductText.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QString>

#include <map>
#include <utility>
#include <vector>

class QPainter;

namespace corvane::make::pdf {

inline const QColor kPrimary{0, 0, 0};
inline const QColor kSecondary{128, 128, 128};
inline const QColor kRule{214, 214, 214};
inline const QColor kOrange{255, 149, 0};
inline const QColor kPlaceholder{230, 230, 230};  // white level 0.9
inline constexpr double kDefaultGap = 8;          // between a row's pieces where no gap is given

/// The system font at `size` points, set without ligatures so that every word reads back as typed.
QFont font(double size, QFont::Weight weight = QFont::Normal, bool italic = false);

/// `text` wrapped into as many lines of `width` as it needs, breaking inside words wider than that: what an
/// order says is never cut.
TextBlock paragraph(const QString& text, const QFont& font, double width);
/// `runs` as one paragraph, wrapped as `paragraph` wraps.
TextBlock paragraph(const std::vector<productText::TextRun>& runs, double width);
/// `text` wrapped into at most `maxLines` lines of `width`, cut with "…" at the end when longer: for labels
/// and headings, never for what was ordered. No line is wider than `width`.
TextBlock textBlock(const QString& text, const QFont& font, double width, int maxLines = 1,
                    LineAlignment alignment = LineAlignment::leading);
/// `text` on one line of `width`, set as much smaller as it needs to fit whole: amounts and quantities.
TextBlock fittedText(const QString& text, const QFont& font, double width,
                     LineAlignment alignment = LineAlignment::trailing);
/// One line of `text`, cut in the middle with "…" when wider than `width`.
TextBlock middleCutLine(const QString& text, const QFont& font, double width);
/// The height of one line of `font`.
double lineHeight(const QFont& font);

/// Draws `block` at `topLeft` when `painter` is set; returns its height.
double place(QPainter* painter, const TextBlock& block, QPointF topLeft, const QColor& colour);

/// Adds each line of `block` to `row` as a strip of its own, drawn `x` points right of the row's left edge in
/// `colour`, the first line `above` points under the strip before; `withFirst`, when set, is drawn with the
/// first line, from the same top-left corner.
void addTextStrips(RowLayout& row, const TextBlock& block, double x, const QColor& colour, double above,
                   const RowLayout::Paint& withFirst = {});

/// A thin rule from `left` to `left + width` at `y`.
void rule(QPainter* painter, double left, double y, double width);

/// The warning symbol of a line with notes, `size` points high, its box at `rect`.
void noteSymbol(QPainter& painter, const QRectF& rect, bool halo);

/// A line's thumbnail read from `path` and fitted into `box` pixels' worth of points at `pixelsPerPoint`,
/// flattened on white; null when the file is missing or not an image.
QImage thumbnail(const QString& path, QSizeF box, double pixelsPerPoint);

/// The thumbnails of one page, read ahead side by side on the jobs area's helper pool (reading the files is
/// most of a page's work) and handed out while the page is drawn; one not read ahead is read when asked for.
/// Used by one thread at a time.
class ThumbnailSource {
public:
    /// Reads the thumbnails at `wanted` (path, box in points), replacing those read for an earlier page.
    void readAhead(const std::vector<std::pair<QString, QSizeF>>& wanted);
    /// The thumbnail of `path` for `box`, as `thumbnail` reads it.
    QImage image(const QString& path, QSizeF box) const;

private:
    static QString keyOf(const QString& path, QSizeF box);
    std::map<QString, QImage> m_images;
};

/// Where `image` goes when fitted into `box` and centred; the whole box for a null image (the placeholder).
QRectF fittedRect(const QImage& image, const QRectF& box);
/// A line's thumbnail `image` in `box` (fittedRect), or the grey placeholder filling the box when it is
/// null; the note mark on the picture's top-right corner when the line has notes.
void paintThumbnail(QPainter& painter, const CartItem& line, const QImage& image, const QRectF& box, double markSize);

/// The line's notes trimmed; empty when it has none.
QString trimmedNotes(const CartItem& line);

}  // namespace corvane::make::pdf
