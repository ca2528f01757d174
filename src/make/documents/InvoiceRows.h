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
/// come from `thumbnails`; without them the row is measured as tall as its pictures can make it.
RowLayout blockRow(const PDFBlock& block, const AppSettings& settings, const ThumbnailSource* thumbnails, double width);

}  // namespace corvane::make::pdf
