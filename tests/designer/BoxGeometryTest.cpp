/*
 * Checks the arithmetic that fits the designer's paper into its area and turns drags into new box
 * positions and sizes. Boxes are held as fractions of the canvas while drags come in points, and
 * the paper size passed with each drag converts one to the other. The snapping helpers are tested
 * alone first, then within the moves and resizes that also clamp to the canvas. Text boxes come
 * last; their functions take neither a layout nor a snap flag. The tests share no state, and named
 * rows tell which case failed.
 */
#include "DesignerTestLayouts.h"

#include "designer/model/BoxGeometry.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::designer;
using namespace corvane::designer::testing;

// The margin is 24 points on each side. An area of 548 × 348 leaves 500 × 300, so square paper
// gets 300 × 300, centred at (548 − 300) / 2 = 124 and 24. For the smallest area, 10 − 48 is
// negative, so the side is held at 1 and the offset is 4.5.
TEST(PaperPlacement, fitsTheProportionInsideTheMargin) {
    const struct {
        const char* name;
        double areaW, areaH, aspectW, aspectH;
        double dispW, dispH, offX, offY;
    } rows[] = {
        {"wide area, square paper: height limits", 548, 348, 1, 1, 300, 300, 124, 24},
        {"tall area, 2:1 paper: width limits", 448, 548, 2, 1, 400, 200, 24, 174},
        {"aspectH 0 draws a square", 448, 448, 5, 0, 400, 400, 24, 24},
        {"a tiny ratio draws as 0.05", 448, 448, 1, 100, 20, 400, 214, 24},
        {"an area below the margins keeps one point", 10, 10, 1, 1, 1, 1, 4.5, 4.5},
    };
    for (const auto& r : rows) {
        const PaperPlacement p = placePaper({r.areaW, r.areaH}, layoutWith(r.aspectW, r.aspectH, {}));
        EXPECT_DOUBLE_EQ(p.dispW, r.dispW) << r.name;
        EXPECT_DOUBLE_EQ(p.dispH, r.dispH) << r.name;
        EXPECT_DOUBLE_EQ(p.offX, r.offX) << r.name;
        EXPECT_DOUBLE_EQ(p.offY, r.offY) << r.name;
    }
}

// Both edges of the box are tried against each target, but the result is always the position of
// the left edge. At 0.77 the right edge is at 0.97, 0.03 short of 1, so the box goes to 1 − 0.2 =
// 0.8. The tie uses 0.0625 and 0.125, which doubles hold exactly, so rounding cannot decide it.
TEST(Snapping, nearestTargetWinsAndTiesGoToTheEarlierTarget) {
    // Threshold 0.08 (8 points on a 100-point paper); box 0.2 wide.
    const struct {
        const char* name;
        double position;
        std::vector<double> targets;
        double expected;
    } rows[] = {
        {"left edge 5 from the canvas, 3 from another box: the box", 0.05, {0, 1, 0.02}, 0.02},
        {"equal distances: the earlier target (the canvas)", 0.0625, {0, 1, 0.125}, 0.0},
        {"the right edge snaps when nearer", 0.77, {0, 1}, 0.8},
        {"nothing within the distance leaves the box", 0.4, {0, 1}, 0.4},
        {"exactly at the distance does not snap", 0.08, {0}, 0.08},
    };
    for (const auto& r : rows) EXPECT_NEAR(snapNearest(r.position, 0.2, r.targets, 0.08), r.expected, 1e-12) << r.name;
    // The edges 0.25 and 0.375 are both 0.0625 from the target. Had the right edge won, the result
    // would be 0.1875.
    EXPECT_DOUBLE_EQ(snapNearest(0.25, 0.125, {0.3125}, 0.08), 0.3125)
        << "one target as near to both edges: the left edge wins";
    // 0.45 is 0.05 away and 0.49 only 0.01, yet the earlier one is taken. Without a target in
    // reach the result is empty, not the old position.
    EXPECT_EQ(snapFirst(0.5, {0, 1, 0.45, 0.49}, 0.08), 0.45) << "a resize takes the first target, not the nearest";
    EXPECT_FALSE(snapFirst(0.5, {0, 1}, 0.08));
}

TEST(Snapping, targetsAreTheCanvasThenTheOtherPhotoBoxesOnly) {
    CustomLayout layout = layoutWith(1, 1, {{0.1, 0.2, 0.3, 0.4}, {0.5, 0.6, 0.2, 0.1}});
    layout.texts.push_back(LayoutText{});
    // A box never snaps to itself, so its own ID is left out and only the other cell's two edges
    // follow 0 and 1. The text added above contributes nothing.
    EXPECT_EQ(snapTargetsX(layout, layout.cells[0].id), (std::vector<double>{0, 1, 0.5, 0.7}));
    // The last value is written as a sum because the vectors are compared exactly: in doubles 0.2
    // + 0.4 is not the same number as 0.6.
    EXPECT_EQ(snapTargetsY(layout, layout.cells[1].id), (std::vector<double>{0, 1, 0.2, 0.2 + 0.4}));
}

TEST(MoveBox, followsTheAnchorClampsAndSnaps) {
    // 100 × 100 point paper, snap distance 0.08; the second box's right edge is at 0.32.
    const CustomLayout layout = layoutWith(1, 1, {{0.5, 0.5, 0.2, 0.2}, {0.12, 0.6, 0.2, 0.2}});
    const QUuid id = layout.cells[0].id;
    // Points are divided by the paper size: −15 on 100 points moves x from 0.5 to 0.35, which is
    // 0.03 from the other box's right edge at 0.32. In that row y stays at 0.5, as both its edges
    // are 0.1 from the nearest target, beyond the snap distance.
    const struct {
        const char* name;
        QPointF translation;
        bool snap;
        QPointF expected;
    } rows[] = {
        {"free move", {-10, 5}, false, {0.4, 0.55}},
        {"past the left edge stops at 0", {-90, 0}, false, {0, 0.5}},
        {"past the right edge stops at 1 − w", {90, 90}, false, {0.8, 0.8}},
        {"left edge 3 points from the other box's right edge snaps to it", {-15, 0}, true, {0.32, 0.5}},
        {"bottom edge near the canvas edge snaps to 1", {0, 25}, true, {0.5, 0.8}},
        {"snapping off moves freely", {-15, 0}, false, {0.35, 0.5}},
    };
    for (const auto& r : rows) {
        const auto moved = movedCell(layout, id, {0.5, 0.5}, r.translation, {100, 100}, r.snap);
        ASSERT_TRUE(moved) << r.name;
        EXPECT_NEAR(moved->x(), r.expected.x(), 1e-12) << r.name;
        EXPECT_NEAR(moved->y(), r.expected.y(), 1e-12) << r.name;
    }
    // The highest allowed x is 1 − w, here 0, so the drag of 0.4 has no room at all.
    const CustomLayout full = layoutWith(1, 1, {{0, 0, 1, 0.5}});
    EXPECT_DOUBLE_EQ(movedCell(full, full.cells[0].id, {0, 0}, {40, 0}, {100, 100}, true)->x(), 0)
        << "a box as wide as the canvas stays at 0";
    // An ID that is not in the layout gives no position, so a caller has to check the result
    // before using it.
    EXPECT_FALSE(movedCell(layout, QUuid::createUuid(), {0, 0}, {1, 1}, {100, 100}, true));
}

TEST(ResizeBox, sidesStopAtTheMinimumAndTheCanvasAndStoreTheProportion) {
    // 2:1 canvas on a 200 × 100 point paper.
    const CustomLayout layout = layoutWith(2, 1, {{0.4, 0.4, 0.2, 0.2}});
    const QUuid id = layout.cells[0].id;
    const QRectF anchor(0.4, 0.4, 0.2, 0.2);
    // The side opposite the handle stays put. Dragging the left side far right keeps the right
    // side at 0.6 and the width at the minimum 0.05, hence x 0.55; dragging it far left stops at 0
    // and makes the width 0.6.
    const struct {
        const char* name;
        CellHandle handle;
        QPointF translation;
        QRectF expected;
    } rows[] = {
        {"left past the right side stops at 0.05", CellHandle::left, {200, 0}, {0.55, 0.4, 0.05, 0.2}},
        {"left past the canvas stops at x 0", CellHandle::left, {-200, 0}, {0, 0.4, 0.6, 0.2}},
        {"right past the canvas stops at 1", CellHandle::right, {200, 0}, {0.4, 0.4, 0.6, 0.2}},
        {"top past the canvas stops at y 0", CellHandle::top, {0, -100}, {0.4, 0, 0.2, 0.6}},
        {"bottom past the top stops at 0.05", CellHandle::bottom, {0, -100}, {0.4, 0.4, 0.2, 0.05}},
    };
    for (const auto& r : rows) {
        const auto cell = resizedCell(layout, id, anchor, r.handle, r.translation, {200, 100}, false);
        ASSERT_TRUE(cell) << r.name;
        EXPECT_NEAR(cell->x, r.expected.x(), 1e-12) << r.name;
        EXPECT_NEAR(cell->y, r.expected.y(), 1e-12) << r.name;
        EXPECT_NEAR(cell->w, r.expected.width(), 1e-12) << r.name;
        EXPECT_NEAR(cell->h, r.expected.height(), 1e-12) << r.name;
        // Fractions alone don't give the real shape; the canvas proportion 2 has to be multiplied
        // in. In the first row this is 2 × 0.05 / 0.2 = 0.5.
        EXPECT_NEAR(cell->aspectW / cell->aspectH, 2 * cell->w / cell->h, 1e-12) << r.name << ": ca × w / h";
    }
}

TEST(ResizeBox, cornersKeepTheRealProportionAndSnapAlongXOnly) {
    // A square box on a 2:1 canvas is twice as high as wide in fractions.
    const CustomLayout layout = layoutWith(2, 1, {{0.1, 0.1, 0.1, 0.2}, {0.33, 0.9, 0.1, 0.05}});
    const QUuid id = layout.cells[0].id;
    const QRectF anchor(0.1, 0.1, 0.1, 0.2);
    // The opposite corner is fixed and the tighter direction decides. From y 0.1 the height can
    // reach 0.9, so the width ends at 0.45. For top-left the fixed corner is (0.2, 0.3), so the
    // height 0.3 allows a width of 0.15. In the snap row 22 points are 0.11, which puts the right
    // edge at 0.31, and the target 0.33 makes the width 0.23.
    const struct {
        const char* name;
        CellHandle handle;
        QPointF translation;
        bool snap;
        double w;
    } rows[] = {
        {"bottom-right grows keeping h = 2w", CellHandle::bottomRight, {20, 0}, false, 0.2},
        {"the vertical room runs out first", CellHandle::bottomRight, {400, 0}, false, 0.45},
        {"top-left stops at the top of the canvas", CellHandle::topLeft, {-100, -100}, false, 0.15},
        {"the right edge snaps to the other box's left edge", CellHandle::bottomRight, {22, 0}, true, 0.23},
        {"never below 0.05", CellHandle::bottomRight, {-200, 0}, false, 0.05},
    };
    for (const auto& r : rows) {
        const auto cell = resizedCell(layout, id, anchor, r.handle, r.translation, {200, 100}, r.snap);
        ASSERT_TRUE(cell) << r.name;
        EXPECT_NEAR(cell->w, r.w, 1e-12) << r.name;
        EXPECT_NEAR(cell->h, 2 * cell->w, 1e-12) << r.name;
        EXPECT_LE(cell->y + cell->h, 1 + 1e-12) << r.name;
        // Unlike a side handle, which stores a new proportion, a corner scales the box and leaves
        // the stored one alone.
        EXPECT_DOUBLE_EQ(cell->aspectW, 1) << r.name << ": a corner keeps the stored proportion";
    }
}

TEST(ResizeBox, snapsToTheFirstTargetInListOrderEvenWhenALaterOneIsNearer) {
    // Targets along x: 0, 1, then the other box's edges 0.47 and 0.51.
    const CustomLayout layout = layoutWith(1, 1, {{0.1, 0.1, 0.3, 0.3}, {0.47, 0.6, 0.04, 0.1}});
    const auto cell =
        resizedCell(layout, layout.cells[0].id, {0.1, 0.1, 0.3, 0.3}, CellHandle::right, {10, 0}, {100, 100}, true);
    // The right edge would be at 0.5: 0.47 (3 points) comes before 0.51 (1 point) in the list.
    EXPECT_NEAR(cell->x + cell->w, 0.47, 1e-12);
}

TEST(TextBoxDrags, resizeFreelyDownTo003AndMoveInsideTheCanvas) {
    const QRectF anchor(0.2, 0.3, 0.3, 0.2);
    // The minimum here is 0.03, not the 0.05 of photo boxes. With the right side fixed at 0.5 the
    // left one stops at 0.47. The top handle ignores the 30 points sideways, and as the bottom
    // stays at 0.5, moving up by 0.1 gives a height of 0.3.
    const struct {
        const char* name;
        CellHandle handle;
        QPointF translation;
        QRectF expected;
    } rows[] = {
        {"left far right stops at 0.03", CellHandle::left, {500, 0}, {0.47, 0.3, 0.03, 0.2}},
        {"left far left stops at 0", CellHandle::left, {-500, 0}, {0, 0.3, 0.5, 0.2}},
        {"right far right reaches 1", CellHandle::right, {500, 0}, {0.2, 0.3, 0.8, 0.2}},
        {"right far left stops at 0.03", CellHandle::right, {-500, 0}, {0.2, 0.3, 0.03, 0.2}},
        {"top changes only y and h", CellHandle::top, {30, -10}, {0.2, 0.2, 0.3, 0.3}},
        {"a corner changes both pairs freely", CellHandle::bottomRight, {10, 30}, {0.2, 0.3, 0.4, 0.5}},
    };
    for (const auto& r : rows) {
        const QRectF got = resizedText(anchor, r.handle, r.translation, {100, 100});
        EXPECT_NEAR(got.x(), r.expected.x(), 1e-12) << r.name;
        EXPECT_NEAR(got.y(), r.expected.y(), 1e-12) << r.name;
        EXPECT_NEAR(got.width(), r.expected.width(), 1e-12) << r.name;
        EXPECT_NEAR(got.height(), r.expected.height(), 1e-12) << r.name;
    }
    // The first argument is the size, the second the starting position. A width of 0.3 stops x at
    // 0.7, and the upward drag stops at 0; in the next line a box of full width cannot leave x 0.
    EXPECT_EQ(movedText({0.3, 0.2}, {0.2, 0.3}, {500, -500}, {100, 100}), QPointF(0.7, 0));
    EXPECT_EQ(movedText({1, 0.2}, {0, 0.3}, {30, 0}, {100, 100}), QPointF(0, 0.3));
}
