/*
 * Checks the arithmetic that ties photo boxes to the canvas when its proportion, locked size or
 * edges change. Boxes are stored as fractions of the canvas, so a new canvas size means new
 * fractions if a box is to keep its shape or real size. The functions change a CustomLayout in
 * place, and the results are compared with numbers worked out by hand. A canvas drag takes three
 * calls in order: beginCanvasDrag records the start, resizeCanvas applies a translation against
 * it, and endCanvasDrag finishes it.
 */
#include "DesignerTestLayouts.h"

#include "designer/model/CanvasGeometry.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::designer;
using namespace corvane::designer::testing;

// A square box needs the height w × aspectW ÷ aspectH; the h in the row plays no part. At 16:9 a
// width of 0.5 asks for 0.889, but only 0.5 is left below y = 0.5, so h becomes 0.5 and w becomes
// 0.5 × 9 ÷ 16 = 0.28125. Where the 0.05 minimum and the canvas edge conflict, the edge wins, as
// at x = 0.98.
TEST(FitCellsToAspect, keepsEachBoxAtItsProportionInsideTheCanvas) {
    const struct {
        const char* name;
        double aspectW, aspectH;
        BoxSpec box;
        double w, h;
    } rows[] = {
        {"16:9, the bottom edge limits", 16, 9, {0, 0.5, 0.5, 0.1}, 0.28125, 0.5},
        {"1:1, the right edge limits", 1, 1, {0.8, 0, 0.5, 0.5}, 0.2, 0.2},
        {"a box narrower than 0.05 is widened", 1, 1, {0, 0, 0.01, 0.01}, 0.05, 0.05},
        {"a box at 0.98 ends 0.02 wide", 1, 1, {0.98, 0, 0.3, 0.3}, 0.02, 0.02},
        {"aspectH 0 counts as square", 1, 0, {0, 0, 0.4, 0.1}, 0.4, 0.4},
        {"a box of zero own proportion counts as square", 1, 1, {0, 0, 0.4, 0.1, 0, 1}, 0.4, 0.4},
    };
    for (const auto& r : rows) {
        CustomLayout layout = layoutWith(r.aspectW, r.aspectH, {r.box});
        fitCellsToAspect(layout);
        EXPECT_NEAR(layout.cells[0].w, r.w, 1e-12) << r.name;
        EXPECT_NEAR(layout.cells[0].h, r.h, 1e-12) << r.name;
        // Compared exactly, without a tolerance, because a fit that moved boxes by rounding would
        // let them creep each time it ran again.
        const CustomLayout once = layout;
        fitCellsToAspect(layout);
        EXPECT_EQ(layout, once) << r.name << ": a second fit changes nothing";
    }
    // This box ends at 1.3, beyond the right edge; in an unlocked layout it would be cut to a
    // width of 0.2.
    CustomLayout locked = lockedLayout(30, 20, {{0.8, 0, 0.5, 0.5}});
    const CustomLayout before = locked;
    fitCellsToAspect(locked);
    EXPECT_EQ(locked, before) << "a locked layout is never refitted";
}

// The shorter side follows the proportion, 30 × 9 ÷ 16 = 16.875, but has a floor: 1:100 would give
// 0.3 inches and yields 1.5. The aspect fields take over the locked inches, so both pairs must
// agree afterwards.
TEST(LockSize, theLongerSideBecomes30Inches) {
    const struct {
        double aspectW, aspectH, width, height;
    } rows[] = {{3, 2, 30, 20}, {1, 1, 30, 30}, {1, 100, 1.5, 30}, {2, 3, 20, 30}, {16, 9, 30, 16.875}};
    for (const auto& r : rows) {
        CustomLayout layout = layoutWith(r.aspectW, r.aspectH, {});
        layout.lockSize = true;
        lockSizeFromAspect(layout);
        EXPECT_DOUBLE_EQ(layout.lockedWidthInches, r.width) << r.aspectW << ":" << r.aspectH;
        EXPECT_DOUBLE_EQ(layout.lockedHeightInches, r.height) << r.aspectW << ":" << r.aspectH;
        EXPECT_DOUBLE_EQ(layout.aspectW, r.width);
        EXPECT_DOUBLE_EQ(layout.aspectH, r.height);
    }
}

// Fractions scale by old width ÷ new width. From 30 to 20 inches, 0.5 becomes 0.75, so the box
// reaches to 1.5 canvas widths and is left that way. At the half-inch minimum the factor is 60,
// which would give 30, so x and w are capped at 1.
TEST(LockedSizeFields, boxesKeepTheirRealSize) {
    const struct {
        const char* name;
        double typedInches;
        double x, w, locked;
    } rows[] = {
        {"doubling the width halves x and w", 60, 0.25, 0.25, 60},
        {"shrinking lets a box stick out at its real size", 20, 0.75, 0.75, 20},
        {"below half an inch becomes half an inch", 1 / 2.54, 1, 1, 0.5},
    };
    for (const auto& r : rows) {
        CustomLayout layout = lockedLayout(30, 20, {{0.5, 0.1, 0.5, 0.3}});
        setLockedWidthInches(layout, r.typedInches);
        EXPECT_NEAR(layout.cells[0].x, r.x, 1e-12) << r.name;
        EXPECT_NEAR(layout.cells[0].w, r.w, 1e-12) << r.name;
        EXPECT_DOUBLE_EQ(layout.cells[0].y, 0.1) << r.name;
        EXPECT_DOUBLE_EQ(layout.lockedWidthInches, r.locked) << r.name;
        EXPECT_DOUBLE_EQ(layout.aspectW, r.locked) << r.name;
    }
    CustomLayout tiny = lockedLayout(0.2, 20, {{0.5, 0.1, 0.5, 0.3}});
    setLockedWidthInches(tiny, 0.5);
    EXPECT_DOUBLE_EQ(tiny.cells[0].x, 0.5) << "0.2 and 0.5 both count as 0.5: no rescale";
    EXPECT_DOUBLE_EQ(tiny.lockedWidthInches, 0.5);
    // The height acts on y and h in the same way: from 20 to 40 inches both are halved.
    CustomLayout tall = lockedLayout(30, 20, {{0.1, 0.5, 0.3, 0.4}});
    setLockedHeightInches(tall, 40);
    EXPECT_DOUBLE_EQ(tall.cells[0].y, 0.25);
    EXPECT_DOUBLE_EQ(tall.cells[0].h, 0.2);
    EXPECT_DOUBLE_EQ(tall.aspectH, 40);
}

// Pulling the right edge in by 150 points would leave 0.5 units, but the box ends at 1.0 and stops
// it there. Moving the left edge shifts the origin as well: 100 points outwards add one unit, so
// the box starts at 1.2 of 3 units, which is 0.4.
TEST(CanvasDrag, boxesKeepTheirSizeInCanvasUnits) {
    // A 2:1 canvas on a 200 × 100 point paper: 0.01 units per point. The box spans 0.2 … 1.0 units across.
    const struct {
        const char* name;
        CanvasEdge edge;
        QPointF translation;
        double W, H, x, w;
    } rows[] = {
        {"right inwards stops at the right-most box", CanvasEdge::right, {-150, 0}, 1.0, 1, 0.2, 0.8},
        {"left outwards moves every box away from the new left edge", CanvasEdge::left, {-100, 0}, 3, 1, 0.4, 0.8 / 3},
        {"left inwards stops at the left-most box", CanvasEdge::left, {150, 0}, 1.8, 1, 0, 0.8 / 1.8},
        {"bottom inwards stops at the lowest box edge", CanvasEdge::bottom, {0, -90}, 2, 0.5, 0.1, 0.4},
    };
    for (const auto& r : rows) {
        CustomLayout layout = layoutWith(2, 1, {{0.1, 0.1, 0.4, 0.4}});
        const CanvasDragState drag = beginCanvasDrag(layout, {200, 100});
        resizeCanvas(layout, drag, r.edge, r.translation);
        EXPECT_NEAR(layout.aspectW, r.W, 1e-12) << r.name;
        EXPECT_NEAR(layout.aspectH, r.H, 1e-12) << r.name;
        EXPECT_NEAR(layout.cells[0].x, r.x, 1e-12) << r.name;
        EXPECT_NEAR(layout.cells[0].w, r.w, 1e-12) << r.name;
    }
}

TEST(CanvasDrag, limitsWithoutBoxesLockedSizesAndRoundingOnRelease) {
    CustomLayout empty = layoutWith(2, 1, {});
    LayoutText text;
    text.x = 0.5;
    empty.texts.push_back(text);
    const CanvasDragState drag = beginCanvasDrag(empty, {200, 100});
    resizeCanvas(empty, drag, CanvasEdge::left, {150, 0});
    EXPECT_DOUBLE_EQ(empty.aspectW, 2) << "without boxes the left side cannot shrink the canvas";
    resizeCanvas(empty, drag, CanvasEdge::right, {-400, 0});
    EXPECT_DOUBLE_EQ(empty.aspectW, 0.2) << "the right side can, down to 0.2 units";
    EXPECT_DOUBLE_EQ(empty.texts[0].x, 0.5) << "text boxes keep their fractions";

    CustomLayout locked = lockedLayout(30, 20, {{0, 0, 0.5, 0.5}});
    const CanvasDragState lockedDrag = beginCanvasDrag(locked, {300, 200});
    // 30 inches on 300 points make 0.1 inch per point, so 12.345 points add 1.2345 inches.
    resizeCanvas(locked, lockedDrag, CanvasEdge::right, {12.345, 0});
    EXPECT_DOUBLE_EQ(locked.lockedWidthInches, 31.2345);
    EXPECT_DOUBLE_EQ(locked.aspectW, 31.2345);
    endCanvasDrag(locked);
    EXPECT_DOUBLE_EQ(locked.lockedWidthInches, 31.2345) << "a locked size is not rounded";

    CustomLayout open = layoutWith(1.2345, 1, {});
    endCanvasDrag(open);
    EXPECT_DOUBLE_EQ(open.aspectW, 1.23);
    EXPECT_DOUBLE_EQ(open.aspectH, 1);
}
