/*
 * Checks the conversion between colours and six-digit hex text in both directions. Reading is
 * lenient about what surrounds and follows the digits but strict about length, and gives mid grey
 * for text it can't use. Writing rounds and limits each channel, so the result always has two
 * digits per channel.
 */
#include "model/Colour.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

using namespace corvane;

namespace {

// The comparison needs a tolerance because QColor normally keeps 16-bit channels, and half of
// 65535 is not a whole number.
void expectGrey(const QColor& c) {
    EXPECT_NEAR(c.redF(), 0.5, 1e-4);
    EXPECT_NEAR(c.greenF(), 0.5, 1e-4);
    EXPECT_NEAR(c.blueF(), 0.5, 1e-4);
    EXPECT_EQ(c.alphaF(), 1.0f);
}

}  // namespace

// Spaces and # signs are stripped from both ends, and exactly six characters must remain. They are
// then scanned as one hex number, with an optional 0x, up to the first character that doesn't fit.
// A short number fills from the right: "12GG34" stops at 0x12, which is 0x000012, so only blue is
// set.
TEST(Colour, parsesLikeTheScanner) {
    struct Row {
        QString text;
        std::optional<std::array<int, 3>> rgb;  // none: the fallback grey
    };
    const Row rows[] = {
        {QStringLiteral("#1A1A1A"), {{26, 26, 26}}},
        {QStringLiteral("1A1A1A"), {{26, 26, 26}}},
        {QStringLiteral("#1a1a1a"), {{26, 26, 26}}},
        {QStringLiteral("   #1A1A1A  "), {{26, 26, 26}}},
        {QStringLiteral("##1A1A1A#"), {{26, 26, 26}}},
        {QStringLiteral("#F2EAD6"), {{0xF2, 0xEA, 0xD6}}},
        {QStringLiteral("#FFF"), std::nullopt},
        {QStringLiteral("#FF000080"), std::nullopt},
        {QString(), std::nullopt},
        {QStringLiteral("#"), std::nullopt},
        {QStringLiteral("#12 3456"), std::nullopt},   // inner space kept: seven characters
        {QStringLiteral("#12 345"), {{0, 0, 0x12}}},  // six characters, the scan stops at the space
        {QStringLiteral("12GG34"), {{0, 0, 0x12}}},
        {QStringLiteral("12345G"), {{0x01, 0x23, 0x45}}},
        {QStringLiteral("GGGGGG"), {{0, 0, 0}}},  // six characters, no digit: black, not the grey
        {QStringLiteral("0x1234"), {{0, 0x12, 0x34}}},
        {QStringLiteral("0XABCD"), {{0, 0xAB, 0xCD}}},
        {QStringLiteral("\t12345"), {{0x01, 0x23, 0x45}}},  // a tab is not trimmed but the scan skips it
        {QStringLiteral("1A1A1A\n"), std::nullopt},         // a line break is not trimmed
        {QStringLiteral("#1A1A1A1A1A1A1A1A"), std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.toStdString());
        const QColor c = parseHexColour(row.text);
        // Unusable text must still give a valid colour, so callers can't detect it through
        // isValid().
        ASSERT_TRUE(c.isValid());
        if (!row.rgb) {
            expectGrey(c);
            continue;
        }
        // Exact comparison works here because 65535 is 255 × 257: an 8-bit level v is stored as v
        // × 257 without loss.
        EXPECT_EQ(c.redF(), float((*row.rgb)[0] / 255.0));
        EXPECT_EQ(c.greenF(), float((*row.rgb)[1] / 255.0));
        EXPECT_EQ(c.blueF(), float((*row.rgb)[2] / 255.0));
        EXPECT_EQ(c.alphaF(), 1.0f);
    }
}

TEST(Colour, writesRoundedUpperCaseText) {
    struct Row {
        double r, g, b;
        const char* text;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {0, 0, 0, "#000000"},
        {1, 1, 1, "#FFFFFF"},
        {0.5, 0.5, 0.5, "#808080"},  // 127.5: halves go away from zero
        {26 / 255.0, 1 / 255.0, 254.4 / 255.0, "#1A01FE"},
        {254.5 / 255.0, 0.49 / 255.0, 0.51 / 255.0, "#FF0001"},
        {1.2, -0.3, nan, "#FF0000"},  // out of range is held to 0...255, never three digits
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(hexColourString(row.r, row.g, row.b), QString::fromLatin1(row.text));
    }
}

TEST(Colour, textSurvivesARoundTripAndOtherColourModelsConvert) {
    EXPECT_EQ(hexColourString(parseHexColour(QStringLiteral("#F2EAD6"))), QStringLiteral("#F2EAD6"));
    EXPECT_EQ(hexColourString(parseHexColour(QStringLiteral("#f2ead6"))), QStringLiteral("#F2EAD6"));
    EXPECT_EQ(hexColourString(parseHexColour(QStringLiteral("#FFF"))), QStringLiteral("#808080"));
    // Every 8-bit level must come back as the same text, so saving a colour repeatedly never makes
    // it drift.
    for (int v = 0; v < 256; ++v) {
        const QString text = hexColourString(v / 255.0, v / 255.0, v / 255.0);
        EXPECT_EQ(hexColourString(parseHexColour(text)), text);
    }
    EXPECT_EQ(hexColourString(QColor::fromHsv(0, 255, 255)), QStringLiteral("#FF0000"));
    EXPECT_EQ(hexColourString(QColor::fromCmykF(0, 0, 0, 1)), QStringLiteral("#000000"));
    EXPECT_EQ(hexColourString(QColor()), QStringLiteral("#FFFFFF"));  // no colour: white
}
