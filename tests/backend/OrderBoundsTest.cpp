// The bounds of an order row a client adds: each text, the cart lines and the totals at their largest are
// taken and a step further refused; amounts are finite numbers within what anyone can enter.
#include "core/OrderBounds.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

namespace corvane::backend {
namespace {

// A one-column row for the cases below. A column left out breaks no bound, as the empty row there
// shows, so a refusal can come just from the column named here.
QJsonObject row(const char* column, const QJsonValue& value) { return {{QLatin1String(column), value}}; }
QJsonObject line(const char* key, const QJsonValue& value) { return {{QLatin1String(key), value}}; }
// Puts the list under "items", the column whose entries are checked one by one for "price",
// "quantity" and "line_total".
QJsonObject withLines(const QJsonArray& lines) { return row("items", lines); }

/// `count` characters of two code points each: a letter and its accent.
QString accented(int count) { return QStringLiteral("e\u0301").repeated(count); }

TEST(OrderBounds, takesWhatTheApplicationSendsAndNoMore) {
    const double infinity = std::numeric_limits<double>::infinity();
    // 8,388,608 characters. In the "title" case the text alone reaches this count, so the quotes,
    // key and brackets around it push the JSON over the bound.
    const qsizetype eightMi = 8 * 1024 * 1024;
    // Cases come in pairs around a bound where they can: accented(500) is exactly 1,000 code
    // points and passes, and one more "x" makes 1,001 and fails. Where a value is right at its
    // limit, a change from "more than" to "at least" in the check shows up here.
    const struct Case {
        const char* what;
        QJsonObject row;
        bool within;
    } cases[] = {
        {"an empty row", {}, true},
        {"every column null", {{"customer_name", {}}, {"items", {}}, {"totals", {}}, {"price_adjustment", {}}}, true},
        {"a name of 1,000 code points", row("customer_name", accented(500)), true},
        {"a name of 1,001", row("customer_name", accented(500) + QLatin1Char('x')), false},
        // An emoji is one code point, two UTF-16 units.
        {"an address of 320 code points", row("customer_email", QStringLiteral("\U0001F600").repeated(320)), true},
        {"an address of 321", row("customer_email", QString(321, QLatin1Char('x'))), false},
        {"notes of 100,000", row("notes", accented(50000)), true},
        {"notes of 100,001", row("notes", QString(100001, QLatin1Char('x'))), false},
        {"Light Blue XML of 8 Mi", row("lightblue_xml", QString(eightMi, QLatin1Char('<'))), true},
        {"Light Blue XML of 8 Mi + 1", row("lightblue_xml", QString(eightMi + 1, QLatin1Char('<'))), false},
        {"an adjustment of -10^12", row("price_adjustment", -1e12), true},
        {"an adjustment beyond 10^12", row("price_adjustment", 1.0000001e12), false},
        {"an infinite adjustment", row("price_adjustment", infinity), false},
        {"lines at the largest amounts",
         withLines({QJsonObject{{"price", -1e12}, {"quantity", 1e6}, {"line_total", -1e18}}, QJsonObject{}}), true},
        {"lines that are no list", row("items", line("price", 1)), false},
        {"a line that is no object", withLines({1e300}), false},
        {"a price given as text", withLines({line("price", QStringLiteral("NaN"))}), false},
        {"a price given as null", withLines({line("price", QJsonValue())}), false},
        {"a price beyond 10^12", withLines({line("price", 2e12)}), false},
        {"a quantity beyond 10^6", withLines({line("quantity", 1000001)}), false},
        {"a line's total beyond 10^18", withLines({line("line_total", 1.1e18)}), false},
        {"lines of more than 8 Mi as JSON", withLines({line("title", QString(eightMi, QLatin1Char('x')))}), false},
        {"totals of 10^25", row("totals", QJsonObject{{"gross", 1e25}, {"vat", -1e25}, {"currency", "GBP"}}), true},
        {"totals that are no object", row("totals", QJsonArray{37.5}), false},
        {"a total beyond 10^25", row("totals", line("net", 1.1e25)), false},
        {"a total given as text", row("totals", line("items", QStringLiteral("12"))), false},
        {"totals of more than 1,000 characters", row("totals", line("currency", QString(1000, QLatin1Char('x')))),
         false},
    };
    // The table also fixes how absence is read: a null column passes and so does a line with no
    // amounts at all, but a "price" that is present and null is refused. In "totals" the text
    // under "currency" is accepted while the text "12" under "items" is not, although it looks
    // like a number.
    for (const Case& c : cases) EXPECT_EQ(orderWithinBounds(c.row), c.within) << c.what;
}

}  // namespace
}  // namespace corvane::backend
