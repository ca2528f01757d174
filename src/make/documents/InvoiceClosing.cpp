/*
 * Lays out the end of an invoice and paints the line at the foot of a page. closingSection gathers
 * strips in a RowLayout, in the order notes, totals, footer text; totalsRows decides which figures
 * appear and addTotals turns them into strips. The totals are measured at once but drawn later, by
 * callbacks that receive their position. paintPageFooter draws immediately and returns the height
 * of its one line.
 */
#include "make/documents/InvoiceClosing.h"

#include "make/documents/PdfPaint.h"
#include "model/TaxText.h"
#include "platform/Format.h"

#include <QPainter>

namespace corvane::make::pdf {
namespace {

constexpr double kAmountWidth = 90;
constexpr double kShortRule = 240;

// When isRule is set the row is only a line across, and the label and amount are not used.
struct TotalsRow {
    QString label;
    double amount = 0;
    bool emphasised = false;
    bool isRule = false;
};

// Reads page.settings without a check, so the page must have its settings. The adjustment row
// appears only when it is not zero, and the payments and balance only when there is a payment.
std::vector<TotalsRow> totalsRows(const InvoicePage& page) {
    const AppSettings& settings = *page.settings;
    const QString tax = taxName(settings);
    std::vector<TotalsRow> rows;
    rows.push_back({QStringLiteral("Items"), page.totals.items});
    if (page.totals.adjustment != 0) rows.push_back({QStringLiteral("Adjustment"), page.totals.adjustment});
    rows.push_back({QStringLiteral("Subtotal (ex ") + tax + QLatin1Char(')'), page.totals.net});
    rows.push_back({taxRowLabel(settings), page.totals.vat});
    rows.push_back({.isRule = true});
    rows.push_back({QStringLiteral("Total (incl ") + tax + QLatin1Char(')'), page.totals.gross, true});
    if (!page.payments.empty()) {
        rows.push_back({.isRule = true});
        double paid = 0;
        for (const Payment& payment : page.payments) {
            rows.push_back({QStringLiteral("Paid · ") + payment.method, payment.amount});
            paid += payment.amount;
        }
        // With a gross of 120 and payments of 50 and 30 the balance is 40; payments above the
        // gross make it negative.
        rows.push_back({QStringLiteral("Balance due"), page.totals.gross - paid, true});
    }
    return rows;
}

void addTotals(RowLayout& row, const InvoicePage& page, double width, double firstAbove) {
    const std::vector<TotalsRow> rows = totalsRows(page);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TotalsRow& totals = rows[i];
        // The stack stays on one page unless it is taller than a page.
        const StripSize size{.above = i == 0 ? firstAbove : 4, .keepWithNext = i + 1 < rows.size()};
        if (totals.isRule) {
            // The strip is 5 high: 2 clear, 1 for the rule, 2 clear. The rule is centred, so at a
            // width of 500 it starts 130 from the left.
            row.addStrip({size.above, 2 + 1 + 2, size.keepWithNext},
                         [width](QPainter& painter, double left, double top) {
                             rule(&painter, left + (width - kShortRule) / 2, top + 2, kShortRule);
                         });
            continue;
        }
        const QFont f = totals.emphasised ? font(13, QFont::DemiBold) : font(11);
        const double height = lineHeight(f);
        // Amounts share a column at the right edge: at a width of 500 it starts at 410, and labels
        // are fitted to what lies before it, less the gap.
        const double amountX = width - kAmountWidth;
        const TextBlock label = fittedText(totals.label, f, amountX - kDefaultGap);
        const TextBlock amount = fittedText(page.settings->formatCurrency(totals.amount), f, kAmountWidth);
        // The text blocks are captured by value because the drawing happens after this loop's
        // variables are gone.
        row.addStrip({size.above, height, size.keepWithNext},
                     [label, amount, amountX](QPainter& painter, double left, double top) {
                         label.draw(painter, QPointF(left, top), kPrimary);
                         amount.draw(painter, QPointF(left + amountX, top), kPrimary);
                     });
    }
}

}  // namespace

RowLayout closingSection(const InvoicePage& page, double width) {
    RowLayout row;
    row.extent.padBottom = 8;
    const QString notes = page.notes.trimmed();
    if (!notes.isEmpty()) {
        const TextBlock title = textBlock(QStringLiteral("Order notes"), font(10, QFont::DemiBold), width);
        addTextStrips(row, title, 0, kPrimary, 0);
        // Ties the last strip of the heading to the first line of the notes, so that a page break
        // cannot part them.
        row.extent.strips.back().keepWithNext = true;
        addTextStrips(row, paragraph(notes, font(9), width), 0, kSecondary, 2);
    }
    // The gap of 8 separates the totals from the notes; without notes the totals start at the top.
    addTotals(row, page, width, notes.isEmpty() ? 0 : 8);
    const QString footer = page.settings->orderFooterText.trimmed();
    if (!footer.isEmpty()) addTextStrips(row, paragraph(footer, font(8), width), 0, kSecondary, 10);
    return row;
}

double paintPageFooter(QPainter* painter, const InvoicePage& page, double left, double top, double width) {
    const QFont f = font(9);
    // pageIndex is printed as it stands, with nothing added.
    const QString pages = QStringLiteral("Page ") + platform::format::lld(page.pageIndex) + QStringLiteral(" of ") +
                          platform::format::lld(page.pageCount);
    // The page number is measured first and the thanks get the width that remains, limited to one
    // line, so the two do not overlap.
    const double pagesWidth = productText::lineWidth(pages, f) + 1;
    const QString thanks = QStringLiteral("Thank you. Prices in ") + page.settings->currencyCode +
                           QStringLiteral(", inclusive of ") + taxName(*page.settings) + QLatin1Char('.');
    place(painter, textBlock(thanks, f, width - pagesWidth - kDefaultGap, 1), QPointF(left, top), kSecondary);
    place(painter, textBlock(pages, f, pagesWidth, 1, LineAlignment::trailing), QPointF(left + width - pagesWidth, top),
          kSecondary);
    return lineHeight(f);
}

}  // namespace corvane::make::pdf
