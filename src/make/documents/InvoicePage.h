#pragma once
// One page of the order PDF: the record the page split fills for every page, and the paint function that
// draws it on an A4 page of 595 × 842 points, always dark on white. Drawing reads thumbnail files; the logo is
// read once per document by the writer and handed in. Any thread (the PDF job draws off the main thread).

#include "make/documents/OrderBlocks.h"
#include "make/documents/RowStrips.h"
#include "model/AppSettings.h"
#include "model/CustomerOrder.h"
#include "store/cart/OrderTotals.h"

#include <QImage>
#include <QString>

#include <vector>

class QPainter;

namespace corvane::make {

namespace pdf {
class DocumentRows;
}

struct InvoicePage {
    std::vector<PDFBlock> blocks;
    bool isFirst = false;     ///< carries the full header: logo or studio name, order number, date, customer
    bool showTotals = false;  ///< carries the closing section: order notes, totals, payments, footer text
    StripRange closingPart;   ///< the part of the closing section it carries: all of it, unless the section
                              ///< is taller than a page and begins on an earlier one
    std::int64_t pageIndex = 1;
    std::int64_t pageCount = 1;
    const AppSettings* settings = nullptr;
    store::OrderTotals totals;
    QString notes;  ///< the order notes on the pages that carry the closing section, empty elsewhere
    QString dateText;
    QString orderNumber;
    QString customerName;
    std::vector<Payment> payments;  ///< on the pages that carry the closing section only
};

/// The heights a page's own parts take as drawn: the first page's header and a later page's header, each with
/// the column header under it, and the footer line with the least space above it.
struct PageFrame {
    double firstHeader = 0;
    double laterHeader = 0;
    double footer = 0;
};

/// The frame of the pages of `page`'s document, `logo` in the first page's header when it is not null.
PageFrame pageFrame(const InvoicePage& page, const QImage& logo);

/// The studio logo of the order PDF: the file in `brandingFolder` named like the last part of `logoPath`, as
/// an image (a logo that is itself a PDF drawn from its first page); a null image when there is no path or
/// nothing loads from the file.
QImage loadOrderLogo(const AppSettings& settings, const QString& brandingFolder);

/// Draws `page` on the painter's A4 page (points, origin top-left), `logo` in the first page's header when
/// it is not null. Its rows come from the document's `rows` (which read the page's pictures first), its part of
/// the closing section from `closing`, the document's closing section laid out once.
void paintInvoicePage(QPainter& painter, const InvoicePage& page, const QImage& logo, pdf::DocumentRows& rows,
                      const RowLayout& closing);

}  // namespace corvane::make
