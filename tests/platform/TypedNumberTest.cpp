// The reading of typed numbers that every field shares, form by form: what reads and what does not.
#include "platform/TypedNumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvane::platform {
namespace {

// Each row gives one text and the result expected from each of the three syntaxes, where an empty
// optional means the text does not read as a number at all.
TEST(TypedNumberTest, EachFormReadsItsOwnWriting) {
    const std::nullopt_t none = std::nullopt;
    struct Row {
        const char* locale;
        const char* text;
        std::optional<double> point;    ///< decimalPointOrComma
        std::optional<double> plain;    ///< locale
        std::optional<double> grouped;  ///< localeGrouped
    };
    // The two locale forms part over grouping. In en_GB the comma groups thousands, so "1,234.5"
    // reads only as localeGrouped, and "12,5" reads in neither locale form; decimalPointOrComma
    // takes that same comma as the decimal sign and gives 12.5. "1e400" is beyond the range of a
    // double and must give nothing, not infinity.
    const Row rows[] = {
        {"en_GB", "-50", -50, -50, -50},
        {"en_GB", "\u221250", none, -50, -50},  // the typographic minus is the locale's business
        {"en_GB", "-", none, none, none},
        {"en_GB", "5-0", none, none, none},
        {"en_GB", "abc", none, none, none},
        {"en_GB", "", none, none, none},
        {"en_GB", "1e3", 1000, 1000, 1000},
        {"en_GB", "nan", none, none, none},
        {"en_GB", "inf", none, none, none},
        {"en_GB", "1e400", none, none, none},
        {"en_GB", "+3", 3, 3, 3},
        {"en_GB", " 7 ", 7, 7, 7},
        {"en_GB", "12,5", 12.5, none, none},
        {"en_GB", "1,234.5", none, none, 1234.5},
        {"de_DE", "12,5", 12.5, 12.5, 12.5},
        {"de_DE", "12.5", 12.5, none, none},
        {"de_DE", "1.234,5", none, none, 1234.5},
        {"sv_SE", "\u221212,5", none, -12.5, -12.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.locale) + " '" + row.text + "'");
        const QLocale locale(QString::fromLatin1(row.locale));
        // The typographic minus takes three bytes in UTF-8, so reading the text as Latin-1 would
        // turn it into three other characters.
        const QString text = QString::fromUtf8(row.text);
        EXPECT_EQ(readTypedNumber(text, NumberSyntax::decimalPointOrComma, locale), row.point);
        EXPECT_EQ(readTypedNumber(text, NumberSyntax::locale, locale), row.plain);
        EXPECT_EQ(readTypedNumber(text, NumberSyntax::localeGrouped, locale), row.grouped);
    }
    // -0.0 equals 0.0, so only signbit tells them apart; the ASSERT also keeps an empty result
    // from being dereferenced.
    for (const NumberSyntax syntax : {NumberSyntax::decimalPointOrComma, NumberSyntax::locale}) {
        const auto zero = readTypedNumber(QStringLiteral("-0"), syntax, QLocale(QStringLiteral("en_GB")));
        ASSERT_EQ(zero, 0.0);
        EXPECT_FALSE(std::signbit(*zero)) << "never stored as -0.0";
    }
}

}  // namespace
}  // namespace corvane::platform
