/*
 * Turns the blocks of an order into rows and draws the column labels above them. blockRow picks
 * the builder for a block's kind; the builder sets the texts and stores drawing functions in a
 * RowLayout, which run later with the position on the page. DocumentRows keeps the finished
 * layouts by block index, apart from cell rows, which are built on demand because their height
 * follows their pictures. The page split asks for extents first; then, page by page, readAhead
 * loads the pictures and paint draws the rows.
 */
#include "make/documents/InvoiceRows.h"

#include "make/documents/PdfPaint.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <QPainter>

#include <algorithm>

namespace corvane::make::pdf {
namespace {

constexpr double kGap = 10;
// Also the side of the square thumbnail box, and so the head height of a line row.
constexpr double kItemWidth = 42;
constexpr double kQtyWidth = 30;
constexpr double kUnitWidth = 64;
constexpr double kTotalWidth = 68;
constexpr double kCellGap = 6;
// An upper limit: a picture that fits into less height makes its cell shorter.
constexpr double kCellPictureHeight = 50;

/// The x of each column and the description's width.
struct Columns {
    double item, description, descriptionWidth, qty, unit, total;
};

// The description takes what the fixed columns leave. For left 0 and width 515 it gets 515 − 204 −
// 40 = 271 points from x 52; the amounts then start at 333, 373 and 447, and the last ends at 515.
// The fixed parts need 244 points, so `width` must be larger.
Columns columnsOf(double left, double width) {
    Columns c{};
    c.item = left;
    c.description = left + kItemWidth + kGap;
    c.descriptionWidth = width - kItemWidth - kQtyWidth - kUnitWidth - kTotalWidth - 4 * kGap;
    c.qty = c.description + c.descriptionWidth + kGap;
    c.unit = c.qty + kQtyWidth + kGap;
    c.total = c.unit + kUnitWidth + kGap;
    return c;
}

/// A column label right-aligned in its column of `width`.
double rightAligned(QPainter* painter, const QString& text, const QFont& font, double x, double top, double width) {
    return place(painter, textBlock(text, font, width, 1, LineAlignment::trailing), QPointF(x, top), kPrimary);
}

// Columns are computed from 0, and the drawing functions add the page's left edge, so one layout
// serves wherever the row lands.
RowLayout lineRow(const CartItem& line, const ThumbnailSource* thumbnails, const AppSettings& settings, double width) {
    const Columns c = columnsOf(0, width);
    RowLayout row;
    row.extent = {.padTop = 4, .padBottom = 4, .head = kItemWidth};

    // Beside the description: the thumbnail, and the amounts, which shrink rather than lose a digit. The picture
    // is looked up when drawn: the row may be laid out before its page's pictures are read.
    const TextBlock qty = fittedText(platform::format::lld(line.quantity), font(10), kQtyWidth);
    const TextBlock unit = fittedText(settings.formatCurrency(line.price), font(10), kUnitWidth);
    const TextBlock total =
        fittedText(settings.formatCurrency(line.price * double(line.quantity)), font(10, QFont::Medium), kTotalWidth);
    // Captures by value, since this runs long after the call: the line, the set amounts and the
    // columns are copied. `thumbnails` is copied as a pointer, so its source must outlive the row.
    row.head = [=](QPainter& painter, double left, double top) {
        const QSizeF box(kItemWidth, kItemWidth);
        const QImage image = thumbnails ? thumbnails->image(line.thumbnailPath, box) : QImage();
        paintThumbnail(painter, line, image, QRectF(QPointF(left + c.item, top), box), 13.44);
        qty.draw(painter, QPointF(left + c.qty, top), kPrimary);
        unit.draw(painter, QPointF(left + c.unit, top), kPrimary);
        total.draw(painter, QPointF(left + c.total, top), kPrimary);
    };

    // The description: title, subtitle, detail and note, 1 pt apart, each wrapped onto as many lines as it
    // needs: the row is the lab's and the framer's instruction.
    addTextStrips(row, paragraph(line.title, font(10.5, QFont::Medium), c.descriptionWidth), c.description, kPrimary,
                  0);
    // An empty text adds neither a strip nor its 1 point gap.
    if (!line.subtitle.isEmpty())
        addTextStrips(row, paragraph(line.subtitle, font(8), c.descriptionWidth), c.description, kSecondary, 1);
    if (!line.detail.isEmpty())
        addTextStrips(row, paragraph(line.detail, font(8), c.descriptionWidth), c.description, kSecondary, 1);
    const QString notes = trimmedNotes(line);
    if (!notes.isEmpty()) {
        const auto mark = [x = c.description](QPainter& painter, double left, double top) {
            noteSymbol(painter, QRectF(left + x, top + 1, 7, 7), false);
        };
        // The note moves 10 points right to clear the 7 point symbol and gets 10 points less
        // width, so its right edge stays in line with the texts above.
        addTextStrips(row, paragraph(notes, font(8, QFont::Normal, true), c.descriptionWidth - 10), c.description + 10,
                      QColor(0, 0, 0, 191), 2, mark);
    }
    row.end = [width](QPainter& painter, double left, double bottom) { rule(&painter, left, bottom, width); };
    return row;
}

RowLayout groupHeader(const PDFBlock& block, const AppSettings& settings, double width) {
    const QString title = block.kind == PDFBlock::Kind::printHeader ? QStringLiteral("Prints · ") + block.size
                                                                    : QStringLiteral("Digital images");
    const QFont titleFont = font(11, QFont::DemiBold);
    const QFont countFont = font(10);
    const QFont totalFont = font(11, QFont::Medium);
    // The full-size fonts fix the height, so it stays the same when a text has to shrink.
    const double height = std::max({lineHeight(titleFont), lineHeight(countFont), lineHeight(totalFont)});
    // The total keeps the right half at most; the count and then the title shrink to fit what is left.
    const TextBlock total = fittedText(settings.formatCurrency(block.total), totalFont, width / 2);
    // Takes the total's drawn width, not its half-page box, so a short total leaves more room for
    // the title.
    const double free = width - (total.isEmpty() ? 0 : total.lines.front().rect.width()) - kDefaultGap;
    const QString countText = QStringLiteral("× ") + platform::format::lld(block.count);
    // The count is settled before the title and may use a third of the free width. With 400 free
    // and a count 30 wide, it keeps its 30 and the title may take 400 − 6 − 30 = 364.
    const TextBlock count = fittedText(
        countText, countFont, std::min(productText::lineWidth(countText, countFont), free / 3), LineAlignment::leading);
    const TextBlock heading =
        fittedText(title, titleFont, std::min(productText::lineWidth(title, titleFont), free - 6 - count.size.width()),
                   LineAlignment::leading);

    RowLayout row;
    row.extent.padTop = 8;
    row.extent.padBottom = 3;
    row.addStrip({.height = height}, [=](QPainter& painter, double left, double top) {
        // Centres a text that was set smaller: one 10 points high in a strip of 14 starts 2 points
        // down.
        const auto centred = [&](const TextBlock& text) { return top + (height - text.size.height()) / 2; };
        heading.draw(painter, QPointF(left, centred(heading)), kPrimary);
        count.draw(painter, QPointF(left + heading.size.width() + 6, centred(count)), kSecondary);
        total.draw(painter, QPointF(left + width / 2, centred(total)), kPrimary);
    });
    return row;
}

// Six cells with five gaps between them: a width of 515 gives (515 − 30) / 6, about 80.8 points.
double cellWidth(double width) { return (width - 5 * kCellGap) / 6; }

// Unlike lineRow, this looks up the pictures while laying out, because the row's height depends on
// them. The layout holds the images itself and no longer needs `thumbnails` when it is drawn.
RowLayout cellRow(const PDFBlock& block, const ThumbnailSource* thumbnails, double width) {
    struct Cell {
        CartItem line;
        QImage image;
        QRectF picture;  // from the cell's top-left corner
        TextBlock caption;
    };
    const double share = cellWidth(width);
    const QFont captionFont = font(7.5);
    std::vector<Cell> cells;
    double height = 0;
    // Six cells fill the width, so a block is expected to carry six lines at most.
    for (std::size_t i = 0; i < block.lines.size() && i < 6; ++i) {
        Cell cell{.line = block.lines[i]};
        const QRectF box(0, 0, share, kCellPictureHeight);
        if (thumbnails) cell.image = thumbnails->image(cell.line.thumbnailPath, box.size());
        // The picture keeps its own height inside the 50 pt band; the caption follows right under it.
        cell.picture = fittedRect(cell.image, box);
        // The picture is moved to the top of its band so that the caption can follow at its bottom
        // edge.
        cell.picture.moveTop(0);
        const QString detail = platform::trimmedBy(cell.line.detail, [](QChar c) { return c == u' ' || c == u'\t'; });
        // A detail of nothing but spaces and tabs counts as empty, and the title is shown instead.
        cell.caption = middleCutLine(detail.isEmpty() ? cell.line.title : detail, captionFont, share);
        // The tallest cell sets the row: a picture 40 high with a caption of 9 needs 40 + 2 + 9 =
        // 51 points.
        height = std::max(height, cell.picture.height() + 2 + cell.caption.size.height());
        cells.push_back(std::move(cell));
    }

    RowLayout row;
    row.extent.padTop = 3;
    row.extent.padBottom = 3;
    row.addStrip({.height = height}, [cells = std::move(cells), share](QPainter& painter, double left, double top) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const Cell& cell = cells[i];
            const double x = left + double(i) * (share + kCellGap);
            paintThumbnail(painter, cell.line, cell.image, QRectF(x, top, share, cell.picture.height()), 13);
            const double captionX = x + (share - cell.caption.size.width()) / 2;
            cell.caption.draw(painter, QPointF(captionX, top + cell.picture.bottom() + 2), kSecondary);
        }
    });
    return row;
}

// Sets each note as one paragraph, its reference in a heavier weight, so that both wrap together.
// The text starts 11 points in, beside a 7 point symbol, and is 11 points narrower to match.
RowLayout notesRow(const PDFBlock& block, double width) {
    RowLayout row;
    row.extent.padTop = 4;
    const auto mark = [](QPainter& painter, double left, double top) {
        noteSymbol(painter, QRectF(left, top + 1, 7, 7), false);
    };
    for (std::size_t i = 0; i < block.notes.size(); ++i) {
        const NoteRef& note = block.notes[i];
        const TextBlock text = paragraph(
            {{note.reference + QStringLiteral(" — "), font(8, QFont::Medium)}, {note.note, font(8)}}, width - 11);
        // The 2 point gap goes before every note but the first, which follows the row's top
        // padding directly.
        addTextStrips(row, text, 11, QColor(0, 0, 0, 204), i > 0 ? 2 : 0, mark);
    }
    return row;
}

}  // namespace

// Uses the same columnsOf as lineRow, which keeps the labels above their values when a width
// changes. The returned height counts 4 points of space and 1 for the rule.
double paintColumnHeader(QPainter* painter, double left, double top, double width) {
    const Columns c = columnsOf(left, width);
    const QFont labelFont = font(10, QFont::DemiBold);
    const double height = lineHeight(labelFont);
    place(painter, textBlock(QStringLiteral("Item"), labelFont, kItemWidth), QPointF(c.item, top), kPrimary);
    place(painter, textBlock(QStringLiteral("Description"), labelFont, c.descriptionWidth), QPointF(c.description, top),
          kPrimary);
    rightAligned(painter, QStringLiteral("Qty"), labelFont, c.qty, top, kQtyWidth);
    rightAligned(painter, QStringLiteral("Unit"), labelFont, c.unit, top, kUnitWidth);
    rightAligned(painter, QStringLiteral("Total"), labelFont, c.total, top, kTotalWidth);
    rule(painter, left, top + height + 4, width);
    return height + 4 + 1;
}

std::vector<std::pair<QString, QSizeF>> thumbnailsOf(const std::vector<PDFBlock>& blocks, double width) {
    std::vector<std::pair<QString, QSizeF>> wanted;
    for (const PDFBlock& block : blocks) {
        // The thumbnail belongs to the start of a line's row; a part continued on a later page
        // draws none, so no picture is read for it.
        const bool row = block.kind == PDFBlock::Kind::line && block.part.first == 0;
        const bool cells = block.kind == PDFBlock::Kind::printRow || block.kind == PDFBlock::Kind::digitalRow;
        if (!row && !cells) continue;
        // These must stay the boxes that lineRow and cellRow pass to image(), so that the pictures
        // read ahead are those asked for when drawing.
        const QSizeF box = row ? QSizeF(kItemWidth, kItemWidth) : QSizeF(cellWidth(width), kCellPictureHeight);
        for (const CartItem& line : block.lines) wanted.emplace_back(line.thumbnailPath, box);
    }
    return wanted;
}

RowLayout blockRow(const PDFBlock& block, const AppSettings& settings, const ThumbnailSource* thumbnails,
                   double width) {
    switch (block.kind) {
        case PDFBlock::Kind::line:
            // A line block without lines gives an empty row; front() on an empty vector would be
            // undefined.
            return block.lines.empty() ? RowLayout{} : lineRow(block.lines.front(), thumbnails, settings, width);
        case PDFBlock::Kind::digitalHeader:
        case PDFBlock::Kind::printHeader:
            return groupHeader(block, settings, width);
        case PDFBlock::Kind::digitalRow:
        case PDFBlock::Kind::printRow:
            return cellRow(block, thumbnails, width);
        case PDFBlock::Kind::digitalNotes:
            return notesRow(block, width);
    }
    return {};
}

namespace {

bool isCellRow(const PDFBlock& block) {
    return block.kind == PDFBlock::Kind::printRow || block.kind == PDFBlock::Kind::digitalRow;
}

}  // namespace

// Lays out the text rows at once, storing each under its block's index, which is how a part of a
// block finds its row later. No picture is looked up here. The rows keep a pointer to
// m_thumbnails, which is one reason the object must not be copied.
DocumentRows::DocumentRows(const std::vector<PDFBlock>& blocks, const AppSettings& settings, double width)
    : m_settings(settings), m_width(width) {
    m_rows.resize(blocks.size());
    for (const PDFBlock& block : blocks)
        if (block.index < m_rows.size() && !isCellRow(block))
            m_rows[block.index] = blockRow(block, m_settings, &m_thumbnails, m_width);
}

// Also null for an index outside the order's blocks; callers then lay the row out on the spot.
const RowLayout* DocumentRows::laidOut(const PDFBlock& block) const {
    if (block.index >= m_rows.size() || !m_rows[block.index]) return nullptr;
    return &*m_rows[block.index];
}

RowExtent DocumentRows::extent(const PDFBlock& block) const {
    if (const RowLayout* row = laidOut(block)) return row->extent;
    // Without thumbnails no picture file is read, and the page split plans for the tallest the
    // cells can be.
    return blockRow(block, m_settings, nullptr, m_width).extent;
}

void DocumentRows::readAhead(const std::vector<PDFBlock>& blocks) {
    m_thumbnails.readAhead(thumbnailsOf(blocks, m_width));
}

// A cell row is built again here, now with its pictures, and may come out lower than extent()
// said. The caller advances by the returned height, so the rows below move up.
double DocumentRows::paint(QPainter& painter, const PDFBlock& block, double left, double top) const {
    if (const RowLayout* row = laidOut(block)) return row->paint(&painter, block.part, left, top);
    return blockRow(block, m_settings, &m_thumbnails, m_width).paint(&painter, block.part, left, top);
}

}  // namespace corvane::make::pdf
