#pragma once
// The closing parts of an order PDF page: the last page's order notes, totals with tax and payments, and
// footer text, laid out as strips so that a closing section taller than a page is drawn in parts; and the
// footer line of every page. Any thread.

#include "make/documents/InvoicePage.h"
#include "make/documents/RowStrips.h"

class QPainter;

namespace corvane::make::pdf {

/// The order-notes box, the totals stack and the studio's footer text of `page`, `width` wide, with the least
/// space under it (8 points) as its bottom padding. Notes and footer text wrap onto as many lines as they
/// need; an amount or a label too long for its place is set smaller, never cut.
RowLayout closingSection(const InvoicePage& page, double width);

/// "Thank you. Prices in …" and "Page n of m"; drawn when `painter` is set. Returns its height.
double paintPageFooter(QPainter* painter, const InvoicePage& page, double left, double top, double width);

}  // namespace corvane::make::pdf
