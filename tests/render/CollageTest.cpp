// The collage: sizes, opening shapes, outlines, the wording's lines and fitted sizes, and a golden.
#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "render/CollageRender.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace corvane;
using namespace corvane::test;

namespace {

RenderedCell opening(int id, QRectF rect, CellShape shape, QImage image = {}) {
    RenderedCell c;
    c.id = id;
    c.rect = rect;
    c.shape = shape;
    c.image = std::move(image);
    return c;
}

RenderedText wording(QRectF rect, QString text, int lines, TextAlign align = TextAlign::center) {
    RenderedText t;
    t.id = QUuid::createUuid();
    t.rect = rect;
    t.text = std::move(text);
    t.fontName = QStringLiteral("Helvetica Neue");
    t.sizeFraction = 0.06;
    t.sizeFraction2 = 0.04;
    t.alignment = align;
    t.lines = lines;
    return t;
}

QStringList shownLines(const TextBlock& block) {
    QStringList out;
    for (const TextBlock::Line& line : block.lines) out.append(line.text);
    return out;
}

}  // namespace

TEST(CollageRender, sizeAndOpeningExamples) {
    CollageRender collage{{20, 10}, 2, 1, {}, {}, {}, 10, creamMount()};
    collage.cells = {opening(0, {0, 0, 0.5, 0.6}, CellShape::rounded),
                     opening(1, {0.5, 0.5, 0.5, 0.5}, CellShape::oval)};
    EXPECT_EQ(collage.areaSize(), QSizeF(200, 100));
    EXPECT_DOUBLE_EQ(collage.inset(), 30);
    EXPECT_EQ(collage.size(), QSizeF(260, 160));
    EXPECT_EQ(collage.openingRect(0), QRectF(30, 30, 100, 60));
    EXPECT_DOUBLE_EQ(collage.roundedCornerRadius(0), 7.2);                        // a rounded 100 x 60 opening
    EXPECT_EQ(collage.openingShape(1).boundingRect(), QRectF(130, 80, 100, 50));  // an ellipse filling its box
    EXPECT_DOUBLE_EQ(collage.outlineWidth(), 0.5);
    EXPECT_DOUBLE_EQ(collage.bevelShadowDepth(), 1.0);
    collage.pointsPerInch = 72;
    EXPECT_DOUBLE_EQ(collage.outlineWidth(), 2.16);
    EXPECT_DOUBLE_EQ(collage.bevelShadowDepth(), 4.32);
    collage.mountInches = 0;  // the openings start at the moulding's inner edge
    EXPECT_EQ(collage.openingRect(0).topLeft(), QPointF(72, 72));
}

TEST(CollageRender, wordingExamples) {
    CollageRender collage{{10, 400.0 / 72}, 0, 0, {}, {}, {}, 72, creamMount()};  // a_h = 400
    collage.texts = {wording({0, 0, 1, 0.5}, QStringLiteral("A\nB\nC"), 2),
                     wording({0, 0, 1, 0.5}, QStringLiteral("A\nB\nC"), 0),
                     wording({0, 0, 1, 0.5}, QStringLiteral("Line one\n\nLine three"), 3)};
    EXPECT_EQ(shownLines(collage.wording(0)), (QStringList{"A", "B"}));
    EXPECT_EQ(shownLines(collage.wording(1)), (QStringList{"A"}));
    EXPECT_EQ(shownLines(collage.wording(2)), (QStringList{"Line one", "", "Line three"}));  // an empty line stays

    // Sizes follow the area's height, first and further lines apart, never below 4 points.
    const TextBlock sizes = collage.wording(0);
    EXPECT_DOUBLE_EQ(sizes.lines[0].fontSize, 24);
    EXPECT_DOUBLE_EQ(sizes.lines[1].fontSize, 16);
    collage.texts[0].sizeFraction = 0.005;
    EXPECT_DOUBLE_EQ(collage.wording(0).lines[0].fontSize, 4);
    // Lines are max(a_h × 0.004, 1) = 1.6 apart, and the stack is centred in its box.
    const TextBlock block = collage.wording(0);
    EXPECT_NEAR(block.lines[1].rect.top() - block.lines[0].rect.bottom(), 1.6, 1e-9);
    EXPECT_NEAR(block.lines[0].rect.top() + block.size.height() / 2, collage.textRect(0).height() / 2, 1e-9);

    // A line too long for its box shrinks to fit, down to 30 %; text is never read as markup.
    collage.texts = {wording({0.1, 0, 0.2, 0.5}, QStringLiteral("<b>Our wedding day</b>"), 1, TextAlign::leading)};
    const TextBlock fitted = collage.wording(0);
    ASSERT_EQ(fitted.lines.size(), 1u);
    EXPECT_EQ(fitted.lines[0].text, QStringLiteral("<b>Our wedding day</b>"));
    EXPECT_LT(fitted.lines[0].fontSize, 24);
    EXPECT_GE(fitted.lines[0].fontSize, 24 * 0.3);
    EXPECT_NEAR(fitted.lines[0].rect.width(), collage.textRect(0).width(), 0.5);
    EXPECT_DOUBLE_EQ(fitted.lines[0].rect.left(), 0);  // leading alignment
}

TEST(CollageRender, golden) {
    // Every opening shape (a circle in a box that is not square is an ellipse), one empty, and wording with
    // lines 0 (one line shows) and 2, under a moulding; rectangles on a double mount with keyline.
    CollageRender collage{{18, 12}, 1.5, 0.75, mouldingSwatch(48, 48), {}, {}, 10, keylineMount(true)};
    collage.cells = {opening(0, {0.04, 0.05, 0.44, 0.5}, CellShape::rectangle, landscapePhoto()),
                     opening(1, {0.52, 0.05, 0.44, 0.5}, CellShape::rounded, landscapePhoto()),
                     opening(2, {0.04, 0.6, 0.2, 0.3}, CellShape::oval, portraitPhoto()),
                     opening(3, {0.28, 0.6, 0.25, 0.3}, CellShape::circle),
                     opening(4, {0.57, 0.6, 0.15, 0.3}, CellShape::rectangle)};
    collage.cells[1].placement.blackAndWhite = true;
    RenderedText one = wording({0.74, 0.6, 0.24, 0.12}, QStringLiteral("The Ashworths\nSummer\nMore"), 0);
    one.color = QColor(240, 240, 240);
    one.fontName = QStringLiteral("Georgia");
    one.italic = true;
    RenderedText two =
        wording({0.74, 0.74, 0.24, 0.18}, QStringLiteral("June 2024\nCornwall\nMore"), 2, TextAlign::trailing);
    two.color = QColor(250, 220, 150);
    two.bold = true;
    collage.texts = {one, two};
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("collage-shapes-wording"), {230, 170},
        [&](QPainter& p) {
            paintCollage(p, QRectF(0, 0, 230, 170), collage, RenderContext{1.2, true, 0});
        },
        withText));
}
