#pragma once
// The closing parts of an order PDF page: the last page's order notes, totals with tax and payments, and
// footer text; and the footer line of every page. Each returns its height and draws only when given a
// painter, so the page can place the closing section before drawing it. Any thread.

#include "make/documents/InvoicePage.h"

#include <limits>

class QPainter;

namespace corvane::make::pdf {

/// The order-notes box, the totals stack and the studio's footer text of `page`, the notes cut short when
/// the whole would be taller than `room`.
double paintClosing(QPainter* painter, const InvoicePage& page, double left, double top, double width,
                    double room = std::numeric_limits<double>::infinity());

/// "Thank you. Prices in …" and "Page n of m".
double paintPageFooter(QPainter* painter, const InvoicePage& page, double left, double top, double width);

/// The name of the tax in labels: the settings' label, or "VAT" when it is empty.
QString taxWord(const AppSettings& settings);

}  // namespace corvane::make::pdf
