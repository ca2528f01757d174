// The one check of a CRM order row, shared by the hand-off and the stand-in: JSON measured as the hosted
// database writes it back (the figures below are what PostgreSQL's char_length(value::jsonb::text) gave for
// the same texts), and each bound taken at its largest and refused a step further, read as the database reads
// the row: the last of a key given twice, a number's digits as written, amounts in the lines and totals as
// exact decimals, the adjustment as a double-precision number, and only "pending".
#include "services/CrmOrderBounds.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <optional>

namespace corvane::services {
namespace {

TEST(CrmOrderBounds, measuresJsonAsTheDatabaseWritesIt) {
    const struct Case {
        QByteArray json;
        qsizetype written;  ///< -1: the database does not store it as jsonb
    } cases[] = {
        // A space after each ":" and ",".
        {R"([{"a":1,"b":2}])", 18},
        {R"(  [ 1 , 2 ,[ ] , { } ]  )", 14},
        {R"({"":0,"a":null,"b":true,"c":false})", 41},
        // Of a key given twice, the last; at every depth, after its escapes are read.
        {R"({"a":1,"a":2})", 8},
        {R"({"x":{"y":{"y":1,"y":[1,2]}}})", 27},
        {R"({"k\u0041":1,"kA":2})", 9},
        // A number as the decimal it stores: every digit written after the point kept, no exponent.
        {"1000000000000.0", 15},
        {"1e+18", 19},
        {"1e+25", 26},
        {"1.50", 4},
        {"1E2", 3},
        {"-0.0", 3},
        {"-0", 1},
        {"1.5e-07", 10},
        {"0.000e-3", 8},
        {"123.4500e1", 8},
        {"-123456789012345678901234567890.000", 35},
        {"5e-324", 326},
        {"1e400", 401},
        {"9e131071", 131072},
        {"1e-16383", 16385},
        // Strings: only '"', '\' and what lies below U+0020 escaped, each character one however it came.
        {R"("a\u0001\"\\\/\b\f\n\r\t\u007f é 😀")", 29},
        {R"("\ud83d\ude00")", 3},
        {R"("\u00e9\u00E9")", 4},
        // What the database refuses to store.
        {R"("\u0000")", -1},
        {R"("\ud800")", -1},
        {R"("\udc00")", -1},
        {"1e-16384", -1},
        {"0e-16384", -1},
        {"1e131072", -1},
        {"1e99999999999", -1},
        {"[1,]", -1},
        {"01", -1},
        {R"({"a" 1})", -1},
        {"\"\x01\"", -1},
        {"\"\xC3\x28\"", -1},
        {"\"\xC0\xAF\"", -1},
        {"\"\xED\xA0\x80\"", -1},
        {QByteArray(2000, '[') + QByteArray(2000, ']'), -1},
    };
    for (const Case& c : cases) {
        const auto written = crmJsonbCharacters(c.json);
        EXPECT_EQ(written.value_or(-1), c.written) << c.json.left(60).toStdString();
    }
}

/// `count` characters of two code points each: a letter and its accent.
QByteArray accented(qsizetype count) { return QByteArray("e\xCC\x81").repeated(count); }

QByteArray row(const char* column, const QByteArray& json) { return "{\"" + QByteArray(column) + "\":" + json + "}"; }
QByteArray text(const QByteArray& utf8) { return '"' + utf8 + '"'; }

TEST(CrmOrderBounds, takesEachBoundAtItsLargestAndRefusesAStepBeyond) {
    const qsizetype eightMi = 8 * 1024 * 1024;
    // [{"title": "…"}] and {"net": 1.50, "currency": "…"} as the database writes them: 15 and 29 characters
    // around the text.
    const auto lines = [](qsizetype characters) {
        return row("items", R"([{"title":")" + QByteArray(characters, 'x') + R"("}])");
    };
    const auto totals = [](qsizetype characters, const char* net) {
        return row("totals", R"({"currency":")" + QByteArray(characters, 'X') + R"(","net":)" + net + "}");
    };
    const struct Case {
        const char* what;
        QByteArray json;
        std::optional<CrmBreach> breach;
    } cases[] = {
        {"an empty row", "{}", std::nullopt},
        {"every column null", R"({"customer_name":null,"items":null,"totals":null,"price_adjustment":null})",
         std::nullopt},
        {"a name of 1,000 code points", row("customer_name", text(accented(500))), std::nullopt},
        {"a name of 1,001", row("customer_name", text(accented(500) + "x")), CrmBreach{CrmBound::CustomerName}},
        {"a name of 1,000 escaped characters", row("customer_name", text(QByteArray("\\u00e9").repeated(1000))),
         std::nullopt},
        {"an address of 320 code points, two UTF-16 units each",
         row("customer_email", text(QByteArray("\xF0\x9F\x98\x80").repeated(320))), std::nullopt},
        {"an address of 321", row("customer_email", text(QByteArray(321, 'x'))), CrmBreach{CrmBound::CustomerEmail}},
        {"notes of 100,000", row("notes", text(accented(50000))), std::nullopt},
        {"notes of 100,001", row("notes", text(QByteArray(100001, 'x'))), CrmBreach{CrmBound::Notes}},
        {"Light Blue XML of 8 Mi", row("lightblue_xml", text(QByteArray(eightMi, '<'))), std::nullopt},
        {"Light Blue XML of 8 Mi + 1", row("lightblue_xml", text(QByteArray(eightMi + 1, '<'))),
         CrmBreach{CrmBound::LightBlueXml}},
        {"lines of 8 Mi as the database writes them", lines(eightMi - 15), std::nullopt},
        {"lines of 8 Mi + 1", lines(eightMi - 14), CrmBreach{CrmBound::Lines}},
        {"totals of 1,000 as the database writes them", totals(971, "1.50"), std::nullopt},
        {"totals of 1,001: the number's digits as written", totals(971, "1.500"), CrmBreach{CrmBound::Totals}},
        {"an adjustment of -10^12", row("price_adjustment", "-1000000000000.0"), std::nullopt},
        {"an adjustment that reads as 10^12", row("price_adjustment", "1000000000000.0000000001"), std::nullopt},
        {"an adjustment beyond 10^12", row("price_adjustment", "1.0000001e12"), CrmBreach{CrmBound::PriceAdjustment}},
        {"an adjustment beyond any double", row("price_adjustment", "1e400"), CrmBreach{CrmBound::PriceAdjustment}},
        {"an adjustment given as text", row("price_adjustment", R"("NaN")"), CrmBreach{CrmBound::PriceAdjustment}},
        {"lines at the largest amounts",
         row("items", R"([{"price":-1e12,"quantity":1e6,"line_total":-1000000000000000000.000},{}])"), std::nullopt},
        {"lines that are no list", row("items", R"({"price":1})"), CrmBreach{CrmBound::Unreadable}},
        {"a line that is no object", row("items", "[1e300]"), CrmBreach{CrmBound::Unreadable}},
        {"a price given as text", row("items", R"([{"price":"NaN"}])"), CrmBreach{CrmBound::LinePrice, 0}},
        {"a price given as null", row("items", R"([{"price":null}])"), CrmBreach{CrmBound::LinePrice, 0}},
        {"a price a decimal beyond 10^12", row("items", R"([{"price":1000000000000.0000000001}])"),
         CrmBreach{CrmBound::LinePrice, 0}},
        {"a quantity beyond 10^6 on the second line", row("items", R"([{},{"quantity":-1000001}])"),
         CrmBreach{CrmBound::LineQuantity, 1}},
        {"a line's total beyond 10^18", row("items", R"([{"line_total":1.1e18}])"), CrmBreach{CrmBound::LineTotal, 0}},
        {"totals of 10^25", row("totals", R"({"gross":1e+25,"vat":-10000000000000000000000000.0})"), std::nullopt},
        {"a total a step beyond 10^25", row("totals", R"({"net":1.0000000000000002e+25})"), CrmBreach{CrmBound::Total}},
        {"a total given as text", row("totals", R"({"items":"12"})"), CrmBreach{CrmBound::Total}},
        {"totals that are no object", row("totals", "[37.5]"), CrmBreach{CrmBound::Unreadable}},
        {"a status left out is pending", R"({"customer_name":"Jo"})", std::nullopt},
        {"pending, escaped", row("status", R"("pend\u0069ng")"), std::nullopt},
        {"another status", row("status", R"("paid")"), CrmBreach{CrmBound::Status}},
        {"a status given as null", row("status", "null"), CrmBreach{CrmBound::Status}},
        {"of a key given twice, the last",
         R"({"customer_name":")" + QByteArray(1001, 'x') + R"(","customer_name":"Jo","totals":{"net":1e26,"net":1}})",
         std::nullopt},
        {"a null character in the notes", row("notes", R"("a\u0000b")"), CrmBreach{CrmBound::NullCharacter}},
        {"a row cut short", R"({"customer_name":"Jo")", CrmBreach{CrmBound::Unreadable}},
        {"a row that is no object", "[]", CrmBreach{CrmBound::Unreadable}},
    };
    for (const Case& c : cases) EXPECT_EQ(crmOrderBreach(c.json), c.breach) << c.what;
}

TEST(CrmOrderBounds, aListOfOrdersKeepsToTheBoundsOnlyWhenEachOneDoes) {
    const QByteArray fine = R"({"customer_name":"Jo","status":"pending"})";
    const QByteArray paid = R"({"customer_name":"Jo","status":"paid"})";
    EXPECT_TRUE(crmOrdersWithinBounds(fine));
    EXPECT_TRUE(crmOrdersWithinBounds("[" + (fine + ",").repeated(9) + fine + "]"));
    EXPECT_FALSE(crmOrdersWithinBounds("[" + fine + "," + paid + "," + fine + "]"));
    EXPECT_FALSE(crmOrdersWithinBounds(paid));
    EXPECT_FALSE(crmOrdersWithinBounds("[" + fine));
}

}  // namespace
}  // namespace corvane::services
