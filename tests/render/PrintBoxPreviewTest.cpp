// The print-box preview: its sizes, the engraving's colour, size and lines, and a golden.
#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "model/Colour.h"
#include "render/PrintBoxPreview.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace corvane;
using namespace corvane::test;

namespace {

// Sets a fixed dark blue and leaves the remaining fields at their defaults, so a test differs from
// the next only in what it sets itself.
PrintBoxPreview box(double width, double aspect) {
    PrintBoxPreview b;
    b.width = width;
    b.aspect = aspect;
    b.colour = QColor(30, 40, 70);
    return b;
}

}  // namespace

// The expected numbers follow from two rules. The face is the width divided by the aspect, with
// aspects below 0.4 raised to 0.4: 100 / 0.4 = 250. The band is 16 % of the face's shorter side:
// 0.16 × 280 = 44.8 for the landscape box, but 0.16 × 100 = 16 for the tall one.
TEST(PrintBoxPreview, sizeExamples) {
    struct Row {
        const char* what;
        double width, aspect;
        double face, band;
    } rows[] = {
        {"a square box", 420, 1, 420, 67.2},
        {"a landscape box", 420, 1.5, 280, 44.8},
        {"aspect 0.2 draws like 0.4", 100, 0.2, 250, 16},
        {"an aspect that is not a number too", 100, std::nan(""), 250, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const PrintBoxPreview::Geometry g = box(row.width, row.aspect).geometry();
        EXPECT_NEAR(g.faceHeight, row.face, 1e-9);
        EXPECT_NEAR(g.band, row.band, 1e-9);
        EXPECT_NEAR(g.size.height(), row.face + row.band, 1e-9);
    }
    // A scale of 0 would make the logo vanish, so the 12-point minimum applies. The face is 420 by
    // 280 with its centre at (210, 140), which puts the corner at (204, 134); centring on the
    // whole picture, band included, would move it down.
    PrintBoxPreview logo = box(420, 1.5);
    logo.logoScale = 0;
    logo.logoX = logo.logoY = 0.5;
    const PrintBoxPreview::Geometry g = logo.geometry();
    EXPECT_EQ(g.logoBox, QRectF(204, 134, 12, 12));  // 12 points at least, centred on the face, not the picture
    // The size is 8.5 % of the face's shorter side: 0.085 × 280 = 23.8. For the 100-point square
    // the same share gives 8.5, below the minimum.
    EXPECT_DOUBLE_EQ(g.engravingSize, 23.8);
    EXPECT_DOUBLE_EQ(box(100, 1).geometry().engravingSize, 10);  // a face 100 high uses the 10-point minimum
    EXPECT_DOUBLE_EQ(g.engravingWidth, 420 * 0.84);
}

TEST(PrintBoxPreview, engravingColourFollowsTheMaterialsLightness) {
    const QColor dark = QColor::fromRgbF(0, 0, 0, 0.78f), light = QColor::fromRgbF(1, 1, 1, 0.92f);
    // The last two rows pin the threshold. #999999 is exactly 0.6 of full lightness and still
    // takes the light ink; #9A9A9A, one step brighter, takes the dark one.
    struct Row {
        const char* hex;
        QColor expected;
    } rows[] = {{"#FFFFFF", dark},  {"#F2EAD6", dark},  {"#000000", light},
                {"#1B2A4A", light}, {"#999999", light}, {"#9A9A9A", dark}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.hex);
        PrintBoxPreview b = box(200, 1);
        b.colour = parseHexColour(QString::fromLatin1(row.hex));
        b.texture = materialTexture(Qt::white);  // the rule reads the colour even under a texture
        EXPECT_EQ(b.engravingColour(), row.expected);
    }
    // A default QColor is invalid and its channels read as zero, so it is treated like black and
    // gets the light ink.
    PrintBoxPreview invalid = box(200, 1);
    invalid.colour = QColor();
    EXPECT_EQ(invalid.engravingColour(), light);
}

TEST(PrintBoxPreview, engravingWrapsToTwoLinesThenShrinks) {
    // Both numbers come from the 300-point face: 0.085 × 300 = 25.5 for the type and 0.84 × 300 =
    // 252 for the block.
    PrintBoxPreview b = box(300, 1);  // 25.5 points, a block 252 wide
    b.engraving = QStringLiteral("The Harrington Family");
    const TextBlock short_ = b.engravingBlock();
    ASSERT_EQ(short_.lines.size(), 1u);
    EXPECT_DOUBLE_EQ(short_.lines[0].fontSize, 25.5);

    // A typed line break starts the second line, and the size stays at the full 25.5.
    b.engraving = QStringLiteral("Eleanor & James\nForever");
    const TextBlock twoLines = b.engravingBlock();
    ASSERT_EQ(twoLines.lines.size(), 2u);
    EXPECT_EQ(twoLines.lines[1].text, QStringLiteral("Forever"));
    EXPECT_DOUBLE_EQ(twoLines.lines[1].fontSize, 25.5);

    // Two lines at full size cannot hold this text, so the type shrinks until they do. The floor
    // is 40 % of 25.5, which is 10.2 points.
    b.engraving = QStringLiteral("Celebrating fifty wonderful years of marriage together with all our family");
    const TextBlock shrunk = b.engravingBlock();
    ASSERT_EQ(shrunk.lines.size(), 2u);
    EXPECT_LT(shrunk.lines[0].fontSize, 25.5);
    EXPECT_GE(shrunk.lines[0].fontSize, 25.5 * 0.4 - 1e-9);
    for (const auto& line : shrunk.lines) EXPECT_LE(line.rect.width(), 252 + 1e-6);

    // Three words of 40 wide letters cannot share two lines even at 10.2 points, so the size must
    // stop exactly at the floor and the text is shortened instead.
    b.engraving = QString(40, QLatin1Char('W')) + QLatin1Char(' ') + QString(40, QLatin1Char('W')) + QLatin1Char(' ') +
                  QString(40, QLatin1Char('W'));
    const TextBlock cut = b.engravingBlock();  // too long even at 40 %: the second line ends with "…"
    ASSERT_EQ(cut.lines.size(), 2u);
    EXPECT_DOUBLE_EQ(cut.lines[0].fontSize, 25.5 * 0.4);
    EXPECT_TRUE(cut.lines[1].text.endsWith(QChar(0x2026)));
}

TEST(PrintBoxPreview, golden) {
    // A two-line engraving on a textured box with a logo and the drop shadow.
    PrintBoxPreview b = box(200, 1.25);
    b.colour = QColor(238, 230, 214);
    b.texture = materialTexture(QColor(226, 214, 190));
    b.logo = logoImage();
    b.logoScale = 0.3;
    b.logoX = 0.5;
    b.logoY = 0.3;
    b.engraving = QStringLiteral("Eleanor & James\n12 June 2024");
    b.textX = 0.5;
    b.textY = 0.7;
    // The face is 200 / 1.25 = 160 high and the band 0.16 × 160 = 25.6, so the box needs 200 by
    // 185.6 of the 240 by 230 rectangle and leaves room for its shadow.
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("print-box-engraving"), {240, 250},
        [&](QPainter& p) { paintPrintBoxPreview(p, QRectF(0, 0, 240, 230), b, {}); }, withText));
}
