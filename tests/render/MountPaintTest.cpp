#include "GoldenImage.h"
#include "render/MountPaint.h"

#include "model/Colour.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include <functional>

using namespace corvane;

namespace {

const QColor background(40, 120, 200);

QImage render(const std::function<void(QPainter&)>& paint, QSize size = {200, 160}, qreal dpr = 1) {
    return corvane::test::renderPicture(size, dpr, paint, background);
}

::testing::AssertionResult pixelIs(const QImage& image, int x, int y, const QColor& expected, int tolerance = 2) {
    const QColor got = image.pixelColor(x, y);
    const bool close = std::abs(got.red() - expected.red()) <= tolerance &&
                       std::abs(got.green() - expected.green()) <= tolerance &&
                       std::abs(got.blue() - expected.blue()) <= tolerance;
    if (close) return ::testing::AssertionSuccess();
    const QString file = QDir::temp().filePath(
        QStringLiteral("MountPaintTest-%1.png").arg(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    image.save(file);
    return ::testing::AssertionFailure() << "pixel (" << x << "," << y << ") is " << got.name().toStdString()
                                         << ", expected " << expected.name().toStdString() << "; image in "
                                         << file.toStdString();
}

int darkness(const QImage& image, int x, int y) {
    return 255 * 3 - (qRed(image.pixel(x, y)) + qGreen(image.pixel(x, y)) + qBlue(image.pixel(x, y)));
}

MountStyle keyed() { return MountStyle::fromColour(MountColour::builtInMountColours()[1], false); }

}  // namespace

TEST(MountPaint, sizesFollowPointsPerInch) {
    EXPECT_DOUBLE_EQ(MountKeyline::lineWidth(72), 4.32);
    EXPECT_DOUBLE_EQ(MountKeyline::lineWidth(10), 1.0);  // never thinner than a point
    EXPECT_DOUBLE_EQ(MountReveal::revealWidth(72), 21.6);
    EXPECT_DOUBLE_EQ(MountReveal::shadowDepth(72), 3.6);
    EXPECT_DOUBLE_EQ(MountReveal::shadowDepth(10), 1.0);
}

TEST(MountPaint, styleComesFromTheMountColour) {
    const auto& colours = MountColour::builtInMountColours();
    const MountStyle black = MountStyle::fromColour(colours[0], true);
    EXPECT_EQ(hexColourString(black.fill), QStringLiteral("#1A1A1A"));
    EXPECT_FALSE(black.keyline);
    EXPECT_TRUE(black.isDouble);
    const MountStyle keyline = keyed();
    ASSERT_TRUE(keyline.keyline);
    EXPECT_EQ(hexColourString(*keyline.keyline), QStringLiteral("#FFFFFF"));
    EXPECT_FALSE(keyline.isDouble);
}

TEST(MountPaint, keylineIsABandJustOutsideTheOpening) {
    // Opening 100 x 60 centred at (100, 80): x 50...150, y 50...110. At 72 ppi the band is 4.32 wide.
    for (qreal dpr : {1.0, 2.0}) {
        SCOPED_TRACE(dpr);
        const QImage image = render(
            [](QPainter& p) {
                MountKeyline{{100, 60}, keyed(), 72}.paint(p, {100, 80});
            },
            {200, 160}, dpr);
        auto at = [&](double x, double y) { return QPoint(int(x * dpr), int(y * dpr)); };
        const QColor white(255, 255, 255);
        for (QPoint p : {at(48, 80), at(152, 80), at(100, 47), at(100, 112), at(46.5, 46.5), at(153, 113)})
            EXPECT_TRUE(pixelIs(image, p.x(), p.y(), white)) << p.x() << "," << p.y();
        for (QPoint p : {at(100, 80), at(51, 51), at(149, 109), at(44, 80), at(100, 116), at(44, 44)})
            EXPECT_TRUE(pixelIs(image, p.x(), p.y(), background)) << p.x() << "," << p.y();
    }

    MountStyle plain = keyed();
    plain.keyline.reset();
    const QImage nothing = render([&](QPainter& p) { MountKeyline{{100, 60}, plain, 72}.paint(p, {100, 80}); });
    EXPECT_EQ(nothing, render([](QPainter&) {}));
}

TEST(MountPaint, revealShowsTheSecondBoardOnlyForADoubleMount) {
    const MountStyle single = MountStyle::fromColour(MountColour::builtInMountColours()[0], false);
    EXPECT_EQ(render([&](QPainter& p) {
                  MountReveal{{60, 40}, single, 72}.paint(p, {100, 80});
              }),
              render([](QPainter&) {}));

    // Opening 60 x 40 at (100, 80); the board is 21.6 larger on every side: x 48.4...151.6, y 38.4...121.6.
    MountStyle doubled = single;
    doubled.isDouble = true;
    const QImage image = render([&](QPainter& p) { MountReveal{{60, 40}, doubled, 72}.paint(p, {100, 80}); });
    const QColor board = parseHexColour(hexColourString(0.95, 0.95, 0.95));
    EXPECT_TRUE(pixelIs(image, 100, 90, board));      // the middle of the board, out of the shadow's reach
    EXPECT_TRUE(pixelIs(image, 46, 80, background));  // outside the board
    EXPECT_TRUE(pixelIs(image, 100, 124, background));
    EXPECT_GT(darkness(image, 49, 90), darkness(image, 100, 90) + 40);  // the rim darkens the edges
    EXPECT_GT(darkness(image, 100, 40), darkness(image, 100, 119));     // and the top band the top
}

TEST(MountPaint, innerShadowStaysInsideTheOpening) {
    // Opening 120 x 80 at (100, 80): x 40...160, y 40...120; depth 4.
    const QImage image = render([](QPainter& p) { OpeningInnerShadow{{120, 80}, 4}.paint(p, {100, 80}); });
    for (QPoint p : {QPoint(39, 80), QPoint(161, 80), QPoint(100, 38), QPoint(100, 121), QPoint(100, 80)})
        EXPECT_TRUE(pixelIs(image, p.x(), p.y(), background)) << p.x() << "," << p.y();
    // The rim is darkest at the edge and fades inwards; the top edge also carries the band.
    EXPECT_GT(darkness(image, 40, 80), darkness(image, 44, 80));
    EXPECT_GT(darkness(image, 44, 80), darkness(image, 50, 80));
    EXPECT_GT(darkness(image, 100, 40), darkness(image, 100, 119));
    EXPECT_GT(darkness(image, 100, 45), darkness(image, 100, 114));
    // Left and right are mirror images.
    EXPECT_NEAR(darkness(image, 41, 80), darkness(image, 158, 80), 3);

    EXPECT_EQ(render([](QPainter& p) {
                  OpeningInnerShadow{{120, 80}, 0}.paint(p, {100, 80});
              }),
              render([](QPainter&) {}));
}

TEST(MountPaint, drawsIntoAPdf) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        QPainter painter(&pdf);
        MountStyle style = keyed();
        style.isDouble = true;
        const QPointF centre(300, 300);
        MountReveal{{200, 150}, style, 72}.paint(painter, centre);
        OpeningInnerShadow{{200, 150}, MountReveal::shadowDepth(72)}.paint(painter, centre);
        MountKeyline{{200, 150}, style, 72}.paint(painter, centre);
    }
    EXPECT_TRUE(buffer.data().startsWith("%PDF"));
    EXPECT_GT(buffer.data().size(), 1000);
}
