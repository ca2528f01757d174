#include "make/documents/InvoiceRows.h"

#include "make/documents/PdfPaint.h"
#include "platform/Format.h"
#include "platform/Text.h"

#include <QPainter>

#include <algorithm>

namespace corvane::make::pdf {
namespace {

constexpr double kGap = 10;
constexpr double kItemWidth = 42;
constexpr double kQtyWidth = 30;
constexpr double kUnitWidth = 64;
constexpr double kTotalWidth = 68;
constexpr double kCellGap = 6;
constexpr double kCellPictureHeight = 50;

/// The x of each column and the description's width.
struct Columns {
    double item, description, descriptionWidth, qty, unit, total;
};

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

/// `text` right-aligned in a column of `width`, one line.
double rightAligned(QPainter* painter, const QString& text, const QFont& font, double x, double top, double width,
                    const QColor& colour = kPrimary) {
    return place(painter, textBlock(text, font, width, 1, LineAlignment::trailing), QPointF(x, top), colour);
}

double paintLineRow(QPainter& painter, const CartItem& line, const ThumbnailSource& thumbnails,
                    const AppSettings& settings, double left, double top, double width, double bottom) {
    const Columns c = columnsOf(left, width);
    const double y = top + 4;
    const QRectF box(c.item, y, kItemWidth, kItemWidth);
    paintThumbnail(painter, line, thumbnails.image(line.thumbnailPath, box.size()), box, 13.44);

    // The description: title, subtitle, detail and the note, 1 pt apart.
    double textY = y;
    textY += place(&painter, textBlock(line.title, font(10.5, QFont::Medium), c.descriptionWidth),
                   QPointF(c.description, textY), kPrimary);
    if (!line.subtitle.isEmpty())
        textY += 1 + place(&painter, textBlock(line.subtitle, font(8), c.descriptionWidth, 1),
                           QPointF(c.description, textY + 1), kSecondary);
    if (!line.detail.isEmpty())
        textY += 1 + place(&painter, textBlock(line.detail, font(8), c.descriptionWidth, 2),
                           QPointF(c.description, textY + 1), kSecondary);
    const QString notes = trimmedNotes(line);
    if (!notes.isEmpty()) {
        const double noteTop = textY + 1 + 1;
        noteSymbol(painter, QRectF(c.description, noteTop + 1, 7, 7), false);
        // A note longer than the page is cut with "…" where the page ends instead of running off the paper.
        const QFont noteFont = font(8, QFont::Normal, true);
        const int lines = std::max(1, int((bottom - noteTop) / lineHeight(noteFont)));
        textY = noteTop + place(&painter, textBlock(notes, noteFont, c.descriptionWidth - 10, lines),
                                QPointF(c.description + 10, noteTop), QColor(0, 0, 0, 191));
    }

    rightAligned(&painter, platform::format::lld(line.quantity), font(10), c.qty, y, kQtyWidth);
    rightAligned(&painter, settings.formatCurrency(line.price), font(10), c.unit, y, kUnitWidth);
    rightAligned(&painter, settings.formatCurrency(line.price * double(line.quantity)), font(10, QFont::Medium),
                 c.total, y, kTotalWidth);

    const double rowBottom = std::max(y + kItemWidth, textY) + 4;
    rule(&painter, left, rowBottom, width);
    return rowBottom - top;
}

double paintGroupHeader(QPainter& painter, const PDFBlock& block, const AppSettings& settings, double left, double top,
                        double width) {
    const QString title = block.kind == PDFBlock::Kind::printHeader ? QStringLiteral("Prints · ") + block.size
                                                                    : QStringLiteral("Digital images");
    const QFont titleFont = font(11, QFont::DemiBold);
    const QFont countFont = font(10);
    const QFont totalFont = font(11, QFont::Medium);
    const double height = std::max({lineHeight(titleFont), lineHeight(countFont), lineHeight(totalFont)});
    const double y = top + 8;
    const auto centred = [&](const QFont& f) { return y + (height - lineHeight(f)) / 2; };
    const double titleWidth = productText::lineWidth(title, titleFont);
    place(&painter, textBlock(title, titleFont, titleWidth + 1, 1), QPointF(left, centred(titleFont)), kPrimary);
    const QString count = QStringLiteral("× ") + platform::format::lld(block.count);
    place(&painter, textBlock(count, countFont, width / 2, 1), QPointF(left + titleWidth + 6, centred(countFont)),
          kSecondary);
    rightAligned(&painter, settings.formatCurrency(block.total), totalFont, left + width / 2, centred(totalFont),
                 width / 2);
    return 8 + height + 3;
}

double cellWidth(double width) { return (width - 5 * kCellGap) / 6; }

double paintCellRow(QPainter& painter, const PDFBlock& block, const ThumbnailSource& thumbnails, double left,
                    double top, double width) {
    const double share = cellWidth(width);
    const QFont captionFont = font(7.5);
    const double y = top + 3;
    double rowHeight = 0;
    for (std::size_t i = 0; i < block.lines.size() && i < 6; ++i) {
        const CartItem& line = block.lines[i];
        const double x = left + double(i) * (share + kCellGap);
        const QRectF box(x, y, share, kCellPictureHeight);
        const QImage image = thumbnails.image(line.thumbnailPath, box.size());
        // The picture keeps its own height inside the 50 pt band; the caption follows right under it.
        QRectF picture = fittedRect(image, box);
        picture.moveTop(y);
        paintThumbnail(painter, line, image, QRectF(x, y, share, picture.height()), 13);
        const QString detail = platform::trimmedBy(line.detail, [](QChar c) { return c == u' ' || c == u'\t'; });
        const QString caption = detail.isEmpty() ? line.title : detail;
        TextBlock text = middleCutLine(caption, captionFont, share);
        const double captionX = x + (share - text.size.width()) / 2;
        const double captionHeight = place(&painter, text, QPointF(captionX, picture.bottom() + 2), kSecondary);
        rowHeight = std::max(rowHeight, picture.height() + 2 + captionHeight);
    }
    return 3 + rowHeight + 3;
}

double paintNotes(QPainter& painter, const PDFBlock& block, double left, double top, double width) {
    double y = top + 4;
    const QColor colour(0, 0, 0, 204);
    for (std::size_t i = 0; i < block.notes.size(); ++i) {
        if (i > 0) y += 2;
        const NoteRef& note = block.notes[i];
        noteSymbol(painter, QRectF(left, y + 1, 7, 7), false);
        y += place(&painter, textBlock(note.reference + QStringLiteral(" — ") + note.note, font(8), width - 11),
                   QPointF(left + 11, y), colour);
    }
    return y - top;
}

}  // namespace

double paintColumnHeader(QPainter& painter, double left, double top, double width) {
    const Columns c = columnsOf(left, width);
    const QFont labelFont = font(10, QFont::DemiBold);
    const double height = lineHeight(labelFont);
    place(&painter, textBlock(QStringLiteral("Item"), labelFont, kItemWidth, 1), QPointF(c.item, top), kPrimary);
    place(&painter, textBlock(QStringLiteral("Description"), labelFont, c.descriptionWidth, 1),
          QPointF(c.description, top), kPrimary);
    rightAligned(&painter, QStringLiteral("Qty"), labelFont, c.qty, top, kQtyWidth);
    rightAligned(&painter, QStringLiteral("Unit"), labelFont, c.unit, top, kUnitWidth);
    rightAligned(&painter, QStringLiteral("Total"), labelFont, c.total, top, kTotalWidth);
    rule(&painter, left, top + height + 4, width);
    return height + 4 + 1;
}

std::vector<std::pair<QString, QSizeF>> thumbnailsOf(const std::vector<PDFBlock>& blocks, double width) {
    std::vector<std::pair<QString, QSizeF>> wanted;
    for (const PDFBlock& block : blocks) {
        const bool row = block.kind == PDFBlock::Kind::line;
        const bool cells = block.kind == PDFBlock::Kind::printRow || block.kind == PDFBlock::Kind::digitalRow;
        if (!row && !cells) continue;
        const QSizeF box = row ? QSizeF(kItemWidth, kItemWidth) : QSizeF(cellWidth(width), kCellPictureHeight);
        for (const CartItem& line : block.lines) wanted.emplace_back(line.thumbnailPath, box);
    }
    return wanted;
}

double paintBlockRow(QPainter& painter, const PDFBlock& block, const ThumbnailSource& thumbnails,
                     const AppSettings& settings, double left, double top, double width, double bottom) {
    switch (block.kind) {
        case PDFBlock::Kind::line:
            return block.lines.empty()
                       ? 0
                       : paintLineRow(painter, block.lines.front(), thumbnails, settings, left, top, width, bottom);
        case PDFBlock::Kind::digitalHeader:
        case PDFBlock::Kind::printHeader:
            return paintGroupHeader(painter, block, settings, left, top, width);
        case PDFBlock::Kind::digitalRow:
        case PDFBlock::Kind::printRow:
            return paintCellRow(painter, block, thumbnails, left, top, width);
        case PDFBlock::Kind::digitalNotes:
            return paintNotes(painter, block, left, top, width);
    }
    return 0;
}

}  // namespace corvane::make::pdf
