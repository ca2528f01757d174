// Where the customer-display views put things: margins, the mirrored preview pane, the digital-files grid,
// the room's true scale, the actual size with its caption, the calibration bar and the standby word mark.
#include "render/display/PresentationRoomView.h"
#include "render/display/PresentationViews.h"
#include "render/display/PresenterMargin.h"
#include "render/display/RealSizeViews.h"
#include "render/display/StandbyView.h"

#include <gtest/gtest.h>

using namespace corvane::display;

namespace {

// Every layout below is worked out on this rectangle. It starts at the origin, so expected
// positions can be read directly as points from the top left corner.
const QRectF screen(0, 0, 1920, 1080);

TEST(PresentationLayoutTest, PresenterMarginInsetsByAShareOfEachSide) {
    // 5 per cent of 1920 is 96 and of 1080 is 54. As each side uses its own length, the area left,
    // 1728 × 972, keeps the screen's shape.
    EXPECT_EQ(PresenterMargin::insets(screen.size(), 5), QMarginsF(96, 54, 96, 54));
    EXPECT_EQ(PresenterMargin::insets(screen.size(), 10), QMarginsF(192, 108, 192, 108));
    EXPECT_EQ(PresenterMargin::insets(screen.size(), 0), QMarginsF());
    // A value that is not a number gives no margin at all, so it can't spread into the geometry of
    // the content.
    EXPECT_EQ(PresenterMargin::insets(screen.size(), std::nan("")), QMarginsF());
}

TEST(PresentationLayoutTest, MirrorScalesThePreviewPaneToTheScreen) {
    // The smaller ratio wins so the whole pane fits: 1080 / 400 = 2.7 against 1920 / 600 = 3.2.
    EXPECT_DOUBLE_EQ(PresentationMirrorView::scale(screen.size(), QSizeF(600, 400)), 2.7);
    // A pane of no size counts as one point square.
    EXPECT_DOUBLE_EQ(PresentationMirrorView::scale(screen.size(), QSizeF(0, 0)), 1080);
}

TEST(PresentationLayoutTest, DigitalFilesGridColumns) {
    // The expected columns are the square root of the count rounded up, and at least one. A full
    // square such as 9 stays at 3, and the tenth photo opens a fourth column.
    const std::pair<int, int> rows[] = {{0, 1}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {9, 3}, {10, 4}};
    for (const auto& [count, columns] : rows) EXPECT_EQ(DigitalPresentationView::columns(count), columns) << count;

    // Five photos: three columns, two rows, inside a 40-point border, 12 points apart.
    const auto cells = DigitalPresentationView::cells(screen, 5);
    ASSERT_EQ(cells.size(), 5u);
    // The border takes 80 points from each direction. Three columns have two gaps, 24 points, and
    // two rows have one gap, 12 points, which makes cells of about 605.3 × 494.
    const double width = (1840 - 24) / 3.0, height = (1000 - 12) / 2.0;
    EXPECT_EQ(cells[0], QRectF(40, 40, width, height));
    // Cells fill row by row: index 4 is the second cell of the second row, and the place after it
    // stays empty.
    EXPECT_EQ(cells[4], QRectF(40 + width + 12, 40 + height + 12, width, height));
}

TEST(PresentationLayoutTest, RoomViewHangsTheProductAtTrueScale) {
    PresentationRoomView::Content content;
    content.room = QImage(3000, 2000, QImage::Format_RGB32);
    content.roomPixelsPerInch = 50;
    const double p = PresentationRoomView::pointsPerInch(screen.size(), content);
    // The 3000 × 2000 room is fitted whole, so the smaller ratio counts: 1080 / 2000 = 0.54, and
    // 50 pixels per inch × 0.54 gives 27.
    EXPECT_DOUBLE_EQ(p, 27);
    const PresentationRoomView::WallItem product{QImage(), QSizeF(20, 16), QSizeF(0, -0.1)};
    const QRectF box = PresentationRoomView::itemBox(screen, p, product);
    // 20 inches × 27 is 540 points, and 16 inches × 27 is 432.
    EXPECT_DOUBLE_EQ(box.width(), 540);
    EXPECT_DOUBLE_EQ(box.height(), 432);
    EXPECT_DOUBLE_EQ(box.center().x(), 960);
    // The offset moves the centre of the item and not its top edge: -0.1 of 1080 is 108 points up.
    EXPECT_DOUBLE_EQ(box.center().y(), 540 - 108);
    // Too small to see is still a point.
    const PresentationRoomView::WallItem tiny{QImage(), QSizeF(0.01, 0.01), QSizeF()};
    // 0.01 inch × 27 is only 0.27 points, which is raised to 1 in both directions.
    EXPECT_EQ(PresentationRoomView::itemBox(screen, p, tiny).size(), QSizeF(1, 1));
    // No room photo, no scale.
    content.room = QImage();
    EXPECT_EQ(PresentationRoomView::pointsPerInch(screen.size(), content), 0);
}

TEST(PresentationLayoutTest, ActualSizeAndItsCroppedNote) {
    PresentationActualSizeView::Content content{QImage(), QSizeF(20, 16), 40, QStringLiteral("20 \u00D7 16 in")};
    // 20 × 40 and 16 × 40 points. The product is never shrunk to fit, which is why the caption has
    // to say when edges are lost.
    EXPECT_EQ(PresentationActualSizeView::productRect(screen, content).size(), QSizeF(800, 640));
    EXPECT_EQ(PresentationActualSizeView::caption(screen.size(), content),
              QStringLiteral("Actual size \u00B7 20 \u00D7 16 in"));
    const QString cropped = QStringLiteral(" \u2014 larger than this screen, edges cropped");
    content.productInches = QSizeF(60, 40);
    EXPECT_TRUE(PresentationActualSizeView::caption(screen.size(), content).endsWith(cropped));
    // One point wider than the screen is not cropped yet; two are.
    content.productInches = QSizeF(1921 / 40.0, 10);
    EXPECT_FALSE(PresentationActualSizeView::caption(screen.size(), content).endsWith(cropped));
    content.productInches = QSizeF(1922 / 40.0, 10);
    EXPECT_TRUE(PresentationActualSizeView::caption(screen.size(), content).endsWith(cropped));
}

TEST(PresentationLayoutTest, CalibrationBarIsTwelveInches) {
    EXPECT_DOUBLE_EQ(CalibrationBarView::barLength(40), 480);
    // Without a usable scale the bar still has a length of one point, so its rectangle is not
    // empty.
    EXPECT_DOUBLE_EQ(CalibrationBarView::barLength(0), 1);
    const QRectF bar = CalibrationBarView::barRect(screen, 40);
    EXPECT_DOUBLE_EQ(bar.center().x(), 960);
    EXPECT_DOUBLE_EQ(bar.height(), 44);
}

TEST(PresentationLayoutTest, StandbyWordmarkSitsInTheBottomRightCorner) {
    // The font follows the screen height: 1080 × 0.032 = 34.56 points.
    EXPECT_DOUBLE_EQ(StandbyView::wordmarkFont(1080).pointSizeF(), 34.56);
    const QRectF mark = StandbyView::wordmarkRect(screen);
    // Both insets are 5 per cent of the height, 54 points, so the mark stands equally far from the
    // right and bottom edges.
    EXPECT_DOUBLE_EQ(mark.right(), 1920 - 54);
    EXPECT_DOUBLE_EQ(mark.bottom(), 1080 - 54);
    const auto runs = twoToneWordmark(StandbyView::coral());
    EXPECT_EQ(runs[0].text + runs[1].text, QStringLiteral("CORVANE"));
    // The colour passed in goes to the second run; the two runs joined must still read as the
    // whole word.
    EXPECT_EQ(runs[1].colour, StandbyView::coral());
}

}  // namespace
