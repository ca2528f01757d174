#pragma once
// The bounds a CRM order keeps to, as cases: for each, an order at the bound and one a step beyond it, and the
// sentence the hand-off refuses the step beyond with. Shared by the hand-off's tests against a scripted server
// and against the stand-in.

#include "services/CrmHandoff.h"

#include <QString>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace corvane::test {

struct CrmBoundCase {
    const char* what;
    /// Sets the order at the bound, or a step beyond it.
    std::function<void(services::CrmOrder&, bool beyond)> set;
    QString sentence;
    /// Whether the order at the bound fits in one request to the stand-in, which takes orders of up to 8 MiB.
    bool fitsStandIn = true;
};

/// `count` characters of one code point and two UTF-16 units each.
inline QString crmFaces(int count) { return QStringLiteral("\U0001F600").repeated(count); }
/// `count` user-perceived characters of two code points each (a letter and its accent), then `extra` letters.
inline QString crmAccented(int count, int extra = 0) {
    return QStringLiteral("e\u0301").repeated(count) + QString(extra, QLatin1Char('x'));
}

inline CartItem crmLine(double price, std::int64_t quantity) {
    CartItem line;
    line.title = QStringLiteral("Canvas 20x30");
    line.kind = CartLineKind::product;
    line.price = price;
    line.quantity = quantity;
    return line;
}

/// The order of `bound` at the bound, or a step beyond it: one line of 12.5 × 3 in pounds, then the change.
inline services::CrmOrder crmBoundOrder(const CrmBoundCase& bound, bool beyond) {
    services::CrmOrder order;
    order.customerName = QStringLiteral("Ann Lee");
    order.customerEmail = QStringLiteral("ann@example.test");
    order.lines = {crmLine(12.5, 3)};
    order.items = order.gross = 37.5;
    order.net = 31.25;
    order.vat = 6.25;
    order.currency = QStringLiteral("GBP");
    order.lightBlueXml = QStringLiteral("<Client/>");
    bound.set(order, beyond);
    return order;
}

inline std::vector<CrmBoundCase> crmBoundCases() {
    using services::CrmOrder;
    const qsizetype eightMi = 8 * 1024 * 1024;
    const double infinity = std::numeric_limits<double>::infinity();
    const QString correct = QStringLiteral(" Correct it and send the order again.");
    return {
        // Characters are code points: 1,000 of two UTF-16 units each are taken, 501 letters with accents (1,002
        // code points) are not.
        {"the customer's name",
         [](CrmOrder& o, bool beyond) { o.customerName = beyond ? crmAccented(500, 1) : crmFaces(1000); },
         "The customer's name is longer than the CRM takes (1,000 characters). Shorten it and send the order again."},
        {"the e-mail address",
         [](CrmOrder& o, bool beyond) { o.customerEmail = beyond ? crmAccented(160, 1) : crmFaces(320); },
         "The customer's e-mail address is longer than the CRM takes (320 characters)." + correct},
        {"the notes", [](CrmOrder& o, bool beyond) { o.notes = beyond ? crmAccented(50000, 1) : crmFaces(100000); },
         "The order notes are longer than the CRM takes (100,000 characters). Shorten them and send the order "
         "again."},
        {"the Light Blue XML",
         [=](CrmOrder& o, bool beyond) { o.lightBlueXml = QString(eightMi + beyond, QLatin1Char('<')); },
         "The order's Light Blue XML is longer than the CRM takes (8,388,608 characters). Split its lines into two "
         "orders and send each.",
         false},
        // The lines as the database writes them back, [{"kind": "product", "price": 1.0, "title": "…",
        // "detail": "", "quantity": 1, "subtitle": "", "line_total": 1.0}], are 112 characters around the title.
        {"the lines as JSON",
         [=](CrmOrder& o, bool beyond) {
             o.lines = {crmLine(1, 1)};
             o.lines[0].title = QString(eightMi - 112 + beyond, QLatin1Char('x'));
         },
         "The order's lines are longer than the CRM takes (8,388,608 characters in all). Split them into two orders "
         "and send each.",
         false},
        // {"net": 0.0, "vat": 0.0, "gross": 0.0, "items": 0.0, "currency": "…", "adjustment": 0.0}, as the
        // database writes the totals back, is 87 characters around the code.
        {"the totals as JSON",
         [](CrmOrder& o, bool beyond) {
             o.items = o.adjustment = o.net = o.vat = o.gross = 0;
             o.currency = QString(1000 - 87 + beyond, QLatin1Char('X'));
         },
         "The order's totals are longer than the CRM takes (1,000 characters). Check the currency in Settings and "
         "send the order again."},
        {"the price adjustment",
         [=](CrmOrder& o, bool beyond) { o.priceAdjustment = beyond ? std::nextafter(-1e12, -infinity) : -1e12; },
         "The price adjustment is beyond what the CRM takes (1,000,000,000,000 either way)." + correct},
        // The second line, after the first.
        {"a line's price",
         [=](CrmOrder& o, bool beyond) {
             o.lines.push_back(crmLine(beyond ? std::nextafter(1e12, infinity) : 1e12, 1));
         },
         "The price of line 2 is beyond what the CRM takes (1,000,000,000,000 either way)." + correct},
        {"a line's quantity",
         [](CrmOrder& o, bool beyond) { o.lines.push_back(crmLine(1, beyond ? -1'000'001 : -1'000'000)); },
         "The quantity of line 2 is beyond what the CRM takes (1,000,000 either way)." + correct},
        {"a total", [=](CrmOrder& o, bool beyond) { o.gross = beyond ? std::nextafter(1e25, infinity) : 1e25; },
         "The order's totals are beyond what the CRM takes (10,000,000,000,000,000,000,000,000 either way). Check "
         "its prices and quantities and send the order again."},
    };
}

}  // namespace corvane::test
