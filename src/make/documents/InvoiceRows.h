#pragma once
// The rows of an order PDF page: the column header and one row per block (a line with its thumbnail and
// texts, a group heading, six cells of thumbnails, a group's notes), laid out as strips so that a row taller
// than a page is drawn in parts. Any thread.

#include "make/documents/OrderBlocks.h"
#include "make/documents/PdfPaint.h"
#include "make/documents/RowStrips.h"
#include "model/AppSettings.h"

#include <QSizeF>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class QPainter;

namespace corvane::make::pdf {

/// The "Item  Description  Qty  Unit  Total" labels and the rule under them, from `top` across `width`
/// starting at `left`; drawn when `painter` is set. Returns its height.
double paintColumnHeader(QPainter* painter, double left, double top, double width);

/// The thumbnails the rows of `blocks` draw, with the box each is fitted into, on a page `width` wide.
std::vector<std::pair<QString, QSizeF>> thumbnailsOf(const std::vector<PDFBlock>& blocks, double width);

/// The row of `block` on a page `width` wide, whole (the block's part is the caller's to draw). Its pictures
/// come from `thumbnails` (a line's picture is looked up when the row is drawn); without them the row is
/// measured as tall as its pictures can make it.
RowLayout blockRow(const PDFBlock& block, const AppSettings& settings, const ThumbnailSource* thumbnails, double width);

/// The rows of one order's blocks on pages `width` wide, each laid out once for the whole document: a row that
/// runs over many pages (long notes, a long title) is not set again for every page it reaches, so a document
/// takes time in proportion to its text. A row of cells, whose height follows its pictures, is laid out when
/// its page is drawn. Lives as long as the rows it hands out are drawn; one thread at a time.
class DocumentRows {
public:
    /// `blocks` are the order's blocks as orderBlocks gives them; `settings` must outlive this.
    DocumentRows(const std::vector<PDFBlock>& blocks, const AppSettings& settings, double width);
    DocumentRows(const DocumentRows&) = delete;
    DocumentRows& operator=(const DocumentRows&) = delete;

    /// The extent of the row of `block` (one of the blocks given, or a part of one) for the page split; a row
    /// of cells as tall as its pictures can make it.
    RowExtent extent(const PDFBlock& block) const;
    /// Reads the pictures of the page that holds `blocks`, ahead of drawing it.
    void readAhead(const std::vector<PDFBlock>& blocks);
    /// Draws the part of its row that `block` names, from `top`; returns the part's height.
    double paint(QPainter& painter, const PDFBlock& block, double left, double top) const;

private:
    /// The document's layout of the row of `block`; null for a row of cells.
    const RowLayout* laidOut(const PDFBlock& block) const;

    const AppSettings& m_settings;
    double m_width = 0;
    ThumbnailSource m_thumbnails;
    std::vector<std::optional<RowLayout>> m_rows;  ///< by block index
};

}  // namespace corvane::make::pdf
