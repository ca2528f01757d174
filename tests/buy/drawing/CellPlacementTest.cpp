/*
 * Checks where a design's cells sit in the preview and how drags and crop-bar edits change the
 * photo placed in each. The tests copy a design out of the shared `state`, change the copy and
 * store it through editDesign, then call the placement functions and read the outcome back from
 * `state`. A drag is a sequence: a first previewDragChanged without movement, further calls as the
 * pointer moves, and previewDragEnded to finish it. `cellDrag` carries the progress between those
 * calls, so each drag must be ended before another begins.
 */
#include "buy/preview/PreviewFixture.h"

#include "buy/drawing/CellPlacement.h"
#include "buy/state/DesignSlots.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

class CellPlacementTest : public PreviewTest {
protected:
    /// The 2 × 2 collage in an 800 × 600 preview, a wide photo (3:1) in `cells`.
    void collageWithPhotos(std::initializer_list<int> cells) {
        showKind(ProductKind::collage);
        state->setPreviewSize({800, 600});
        const QUuid wide = addPhotoOfSize(300, 100);
        CollageDesign design = state->design().collage;
        for (int cell : cells) design.setImage(wide, std::size_t(cell));
        state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = design; });
    }
    // Works only for kinds laid out in cells: cellRects is empty for single, print and canvas
    // designs, which leaves no rectangle to take.
    QPointF centreOf(int cell) { return cellRects(*state, state->previewSize()).at(std::size_t(cell)).rect.center(); }
    // Begins a drag at the cell's centre and moves it once, but leaves it in progress, so that a
    // test can look at `cellDrag` or move further. The caller has to call previewDragEnded.
    // Translations count from the start of the drag, not from the previous call.
    void drag(int fromCell, QPointF translation) {
        const QPointF start = centreOf(fromCell);
        previewDragChanged(*state, cellDrag, start, start, {});
        previewDragChanged(*state, cellDrag, start, start + translation, translation);
    }
    CellDrag cellDrag;  ///< the drag in progress, as the preview keeps it
};

TEST_F(CellPlacementTest, CellAspectOfEveryKind) {
    struct Row {
        const char* name;
        std::function<void()> setUp;
        int cell;
        double aspect;
    };
    // The rows run in order on one `state`, so each starts from the designs the earlier ones left.
    // The last cluster row, for instance, uses the cluster edited above it.
    const std::vector<Row> rows{
        {"single 3:2 whatever the cell",
         [&] {
             auto d = state->design().single;
             d.aspect = FrameAspect::landscape32;
             state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = d; });
             showKind(ProductKind::single);
         },
         7, 1.5},
        {"collage cell", [&] { showKind(ProductKind::collage); }, 3, 1.0},
        {"collage past its last cell", [&] { showKind(ProductKind::collage); }, 4, 1.0},
        {"cluster opening inside moulding and mount",
         [&] {
             auto d = state->design().cluster;
             d.frameID = addFrame(1);
             d.eachAspect = FrameAspect::landscape54;
             // The mount is added around the photo, so the opening keeps the 5:4 of `eachAspect`,
             // 1.25, whatever the mount's width.
             d.mountInches = 2;
             state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = d; });
             showKind(ProductKind::cluster);
         },
         1, 1.25},
        {"cluster frame with a mount of its own",
         [&] {
             // Frames of 16 × 14 in (a 10 × 8 photo, 1 in moulding, 2 in mount); frame 1's own 0.5 in mount
             // leaves it a 13 × 11 in opening, as it is drawn.
             auto d = state->design().cluster;
             d.frameID = addFrame(1);
             d.eachAspect = FrameAspect::landscape54;
             d.eachInches = 10;
             d.mountInches = 2;
             // The frame's outer size stays as the shared mount made it: 10 + 2 × (1 + 2) = 16 by
             // 8 + 2 × (1 + 2) = 14. With its own mount the opening is 16 − 2 × (1 + 0.5) = 13 by
             // 14 − 3 = 11.
             d.setMountInchesForCell(0.5, 1);
             state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = d; });
             showKind(ProductKind::cluster);
         },
         1, 13.0 / 11.0},
        {"cluster past its last frame", [&] { showKind(ProductKind::cluster); }, 3, 1.0},
        {"print of height 0",
         [&] {
             showKind(ProductKind::print);
             // Width over height has no value here, so the aspect falls back to 1.
             state->editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = FlatDesign{{}, 10, 0}; });
         },
         0, 1.0},
        {"canvas",
         [&] {
             showKind(ProductKind::canvas);
             state->editDesign([&](BuyDesignSnapshot& edited) { edited.canvasDesign = FlatDesign{{}, 30, 20}; });
         },
         0, 1.5},
    };
    for (const Row& row : rows) {
        row.setUp();
        EXPECT_NEAR(cellAspect(*state, row.cell), row.aspect, 1e-9) << row.name;
    }
}

TEST_F(CellPlacementTest, OpeningsSitInsideMouldingAndMountAtTheFittedScale) {
    const QUuid frame = addFrame(2);
    CollageDesign collage = state->design().collage;
    collage.frameID = frame;
    collage.mountInches = 3;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
    CollageDesign panel = state->design().artPanel;
    panel.mountInches = 1;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = panel; });
    const QSizeF canvas(400, 300);
    struct Row {
        ProductKind kind;
        double insetInches;
    };
    // The collage is inset by its 2 in moulding plus 3 in mount, the art panel by its 1 in mount
    // alone. A cluster's first cell starts at the outer corner itself.
    for (const Row& row : {Row{ProductKind::collage, 5}, Row{ProductKind::artPanel, 1}, Row{ProductKind::cluster, 0}}) {
        showKind(row.kind);
        // Scale and origin are worked out again for each kind, since both depend on its outer
        // size.
        const double ppi = fittedPointsPerInch(canvas, outerSize(*state));
        const QPointF corner = centredOrigin(canvas, outerSize(*state), ppi);
        const auto cells = cellRects(*state, canvas);
        ASSERT_FALSE(cells.empty());
        EXPECT_NEAR(cells[0].rect.left(), corner.x() + row.insetInches * ppi, 1e-9) << int(row.kind);
        EXPECT_NEAR(cells[0].rect.top(), corner.y() + row.insetInches * ppi, 1e-9) << int(row.kind);
    }
    for (ProductKind kind : {ProductKind::single, ProductKind::print, ProductKind::canvas}) {
        showKind(kind);
        EXPECT_TRUE(cellRects(*state, canvas).empty());
    }
}

TEST_F(CellPlacementTest, DragSelectsTheCellUnderThePointerAndPansItsPhoto) {
    collageWithPhotos({0, 3});
    drag(3, {140, 0});  // half a cell width
    EXPECT_EQ(state->selectedCell(), 3);
    EXPECT_DOUBLE_EQ(placementOfCell(*state, 3).offsetX, 0.5);
    // Same drag, now 1000 from its start, which replaces the earlier 140 rather than adding to it.
    // That would be about 3.6 cell widths of 280, so the offset is held at its limit. The pointer
    // is outside the preview, over no other cell, so the photo is still panned and not carried.
    previewDragChanged(*state, cellDrag, centreOf(3), centreOf(3) + QPointF(1000, 0), {1000, 0});
    EXPECT_DOUBLE_EQ(placementOfCell(*state, 3).offsetX, 1);  // (3 − 1) / 2: the photo still covers the cell
    previewDragEnded(*state, cellDrag);
    // Ending a drag returns `cellDrag` to its default, ready for the next one.
    EXPECT_EQ(cellDrag, CellDrag{});

    drag(1, {140, 0});  // an empty cell is only selected
    previewDragEnded(*state, cellDrag);
    EXPECT_EQ(state->selectedCell(), 1);
    EXPECT_EQ(placementOfCell(*state, 1), Placement{});
}

TEST_F(CellPlacementTest, CarryingAPhotoOntoAnotherCellExchangesThemOnRelease) {
    collageWithPhotos({0});
    const QUuid other = addPhotoOfSize(100, 300);
    CollageDesign design = state->design().collage;
    design.setImage(other, 3);
    // The entry can be indexed only because setImage has just placed a photo in cell 3.
    design.placements[3].blackAndWhite = true;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = design; });

    // Pans within the cell first, so that the offset of 0 checked below shows the pan being undone
    // once the pointer is over another cell.
    drag(0, {20, 0});
    const QPointF start = centreOf(0);
    const QPointF overThree = centreOf(3) - start;
    previewDragChanged(*state, cellDrag, start, start + overThree, overThree);
    EXPECT_EQ(cellDrag.target, 3);
    EXPECT_DOUBLE_EQ(placementOfCell(*state, 0).offsetX, 0);  // back at its start while over another cell
    previewDragEnded(*state, cellDrag);
    // The selection follows the carried photo to its new cell.
    EXPECT_EQ(state->selectedCell(), 3);
    EXPECT_EQ(placementOfCell(*state, 0).imageID, other);
    // The exchange moves the whole placement, so black and white travels with its photo.
    EXPECT_TRUE(placementOfCell(*state, 0).blackAndWhite);
    EXPECT_EQ(placementOfCell(*state, 3).offsetX, 0);

    // Moving back over its own cell before releasing cancels the exchange.
    drag(3, {0, 0});
    previewDragChanged(*state, cellDrag, centreOf(3), centreOf(0), centreOf(0) - centreOf(3));
    // The last position decides: back over cell 3 the target is dropped and the drag is a pan
    // again, by 28 / 280 = 0.1 of a cell width.
    previewDragChanged(*state, cellDrag, centreOf(3), centreOf(3) + QPointF(28, 0), {28, 0});
    EXPECT_EQ(cellDrag.target, std::nullopt);
    previewDragEnded(*state, cellDrag);
    EXPECT_EQ(placementOfCell(*state, 0).imageID, other);
    EXPECT_DOUBLE_EQ(placementOfCell(*state, 3).offsetX, 0.1);
}

TEST_F(CellPlacementTest, OneOpeningDesignsPanCellZeroWhereverTheDragStarts) {
    showKind(ProductKind::single);
    state->setPreviewSize({800, 600});
    auto single = state->design().single;
    single.aspect = FrameAspect::square;
    single.placement.imageID = addPhotoOfSize(300, 100);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    state->setSelectedCell(0);
    // The point (1, 1) is in the preview's corner, away from the centred opening, yet the drag
    // still takes hold of cell 0.
    previewDragChanged(*state, cellDrag, {1, 1}, {1, 1}, {});
    previewDragChanged(*state, cellDrag, {1, 1}, {-279, 1}, {-280, 0});
    // A 3:1 photo covering a square opening has one opening width to spare on either side, so −1
    // is as far left as it goes.
    EXPECT_DOUBLE_EQ(state->design().single.placement.offsetX, -1);
    previewDragEnded(*state, cellDrag);
}

TEST_F(CellPlacementTest, CropBarEditsKeepThePhotoAndCreateMissingEntries) {
    collageWithPhotos({0});
    setCellZoom(*state, 9, 2);  // no entry yet: it is made, and the zoom held to 4
    // Only cell 0 had a photo, so zooming cell 2 makes entries 1 and 2 as well; cell 3 still has
    // none.
    ASSERT_EQ(state->design().collage.placements.size(), 3u);
    EXPECT_EQ(placementOfCell(*state, 2).zoom, 4);
    EXPECT_EQ(placementOfCell(*state, 3).zoom, 1);  // past the end: the empty placement

    toggleCellBlackAndWhite(*state, 0);
    setCellZoom(*state, 2, 0);
    setCellOffset(*state, {0.7, 0.3}, 0);
    // Zoom and offset are both changed before this, so the checks show that a reset clears them
    // while the photo and its black and white stay.
    resetCellPlacement(*state, 0);
    const Placement reset = placementOfCell(*state, 0);
    EXPECT_TRUE(reset.imageID && reset.blackAndWhite);
    EXPECT_EQ(reset.zoom, 1);
    EXPECT_EQ(QPointF(reset.offsetX, reset.offsetY), QPointF(0, 0));
}

}  // namespace
}  // namespace corvane::test
