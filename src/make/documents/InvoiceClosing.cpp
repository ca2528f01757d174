#include "make/documents/InvoiceClosing.h"

#include "make/documents/PdfPaint.h"
#include "platform/Format.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::make::pdf {
namespace {

constexpr double kAmountWidth = 90;
constexpr double kShortRule = 240;

struct TotalsRow {
    QString label;
    double amount = 0;
    bool emphasised = false;
    bool isRule = false;
};

QString rateText(double percent) {
    return percent == std::floor(percent) ? platform::format::fixed(percent, 0) + QLatin1Char('%')
                                          : platform::format::f1(percent) + QLatin1Char('%');
}

std::vector<TotalsRow> totalsRows(const InvoicePage& page) {
    const AppSettings& settings = *page.settings;
    const QString tax = taxWord(settings);
    std::vector<TotalsRow> rows;
    rows.push_back({QStringLiteral("Items"), page.totals.items});
    if (page.totals.adjustment != 0) rows.push_back({QStringLiteral("Adjustment"), page.totals.adjustment});
    rows.push_back({QStringLiteral("Subtotal (ex ") + tax + QLatin1Char(')'), page.totals.net});
    rows.push_back({tax + QStringLiteral(" @ ") + rateText(settings.vatRatePercent), page.totals.vat});
    rows.push_back({.isRule = true});
    rows.push_back({QStringLiteral("Total (incl ") + tax + QLatin1Char(')'), page.totals.gross, true});
    if (!page.payments.empty()) {
        rows.push_back({.isRule = true});
        double paid = 0;
        for (const Payment& payment : page.payments) {
            rows.push_back({QStringLiteral("Paid · ") + payment.method, payment.amount});
            paid += payment.amount;
        }
        rows.push_back({QStringLiteral("Balance due"), page.totals.gross - paid, true});
    }
    return rows;
}

double paintTotals(QPainter* painter, const InvoicePage& page, double left, double top, double width) {
    const std::vector<TotalsRow> rows = totalsRows(page);
    double y = top;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) y += 4;
        const TotalsRow& row = rows[i];
        if (row.isRule) {
            rule(painter, left + (width - kShortRule) / 2, y + 2, kShortRule);
            y += 2 + 1 + 2;
            continue;
        }
        const QFont f = row.emphasised ? font(13, QFont::DemiBold) : font(11);
        const double amountX = left + width - kAmountWidth;
        const double labelWidth = amountX - kDefaultGap - left;
        place(painter, textBlock(row.label, f, labelWidth, 1, LineAlignment::trailing), QPointF(left, y), kPrimary);
        place(painter,
              textBlock(page.settings->formatCurrency(row.amount), f, kAmountWidth, 1, LineAlignment::trailing),
              QPointF(amountX, y), kPrimary);
        y += lineHeight(f);
    }
    return y - top;
}

}  // namespace

QString taxWord(const AppSettings& settings) {
    return settings.vatLabel.isEmpty() ? QStringLiteral("VAT") : settings.vatLabel;
}

double paintClosing(QPainter* painter, const InvoicePage& page, double left, double top, double width, double room) {
    const QFont notesFont = font(9);
    const QString notes = page.notes.trimmed();
    TextBlock notesText = textBlock(notes, notesFont, width);
    const double totalsHeight = paintTotals(nullptr, page, left, 0, width);
    const QString footer = page.settings->orderFooterText.trimmed();
    const TextBlock footerText = textBlock(footer, font(8), width);
    const QFont titleFont = font(10, QFont::DemiBold);
    const double notesFrame = notes.isEmpty() ? 0 : lineHeight(titleFont) + 2 + 8;
    const double rest = notesFrame + totalsHeight + (footer.isEmpty() ? 0 : 10 + footerText.size.height());
    // Notes too long for the page are cut with "…" rather than pushing the totals off the paper.
    if (!notes.isEmpty() && rest + notesText.size.height() > room) {
        const int lines = std::max(1, int((room - rest) / lineHeight(notesFont)));
        notesText = textBlock(notes, notesFont, width, lines);
    }

    double y = top;
    if (!notes.isEmpty()) {
        y += place(painter, textBlock(QStringLiteral("Order notes"), titleFont, width, 1), QPointF(left, y), kPrimary);
        y += 2 + place(painter, notesText, QPointF(left, y + 2), kSecondary);
        y += 8;
    }
    y += paintTotals(painter, page, left, y, width);
    if (!footer.isEmpty()) y += 10 + place(painter, footerText, QPointF(left, y + 10), kSecondary);
    return y - top;
}

double paintPageFooter(QPainter* painter, const InvoicePage& page, double left, double top, double width) {
    const QFont f = font(9);
    const QString pages = QStringLiteral("Page ") + platform::format::lld(page.pageIndex) + QStringLiteral(" of ") +
                          platform::format::lld(page.pageCount);
    const double pagesWidth = productText::lineWidth(pages, f) + 1;
    const QString thanks = QStringLiteral("Thank you. Prices in ") + page.settings->currencyCode +
                           QStringLiteral(", inclusive of ") + taxWord(*page.settings) + QLatin1Char('.');
    place(painter, textBlock(thanks, f, width - pagesWidth - kDefaultGap, 1), QPointF(left, top), kSecondary);
    place(painter, textBlock(pages, f, pagesWidth, 1, LineAlignment::trailing), QPointF(left + width - pagesWidth, top),
          kSecondary);
    return lineHeight(f);
}

}  // namespace corvane::make::pdf
