#pragma once
// The rows of an order PDF page: the column header and one row per block (a line with its thumbnail and
// texts, a group heading, six cells of thumbnails, a group's notes). Each draws at the top of its space
// and returns the height it took. Any thread.

#include "make/documents/OrderBlocks.h"
#include "make/documents/PdfPaint.h"
#include "model/AppSettings.h"

#include <QSizeF>
#include <QString>

#include <utility>
#include <vector>

class QPainter;

namespace corvane::make::pdf {

/// The "Item  Description  Qty  Unit  Total" labels and the rule under them, from `top` across `width`
/// starting at `left`.
double paintColumnHeader(QPainter& painter, double left, double top, double width);

/// The thumbnails the rows of `blocks` draw, with the box each is fitted into, on a page `width` wide.
std::vector<std::pair<QString, QSizeF>> thumbnailsOf(const std::vector<PDFBlock>& blocks, double width);

/// The row of `block`, its pictures from `thumbnails`; a line's note is cut short where it would pass `bottom`.
double paintBlockRow(QPainter& painter, const PDFBlock& block, const ThumbnailSource& thumbnails,
                     const AppSettings& settings, double left, double top, double width, double bottom);

}  // namespace corvane::make::pdf
