/*
 * Checks where dropped text ends up, on the flat preview through handlePreviewDrop and on the 3D
 * model through dropPhotoOnModel. A photo's id goes to the opening under the pointer, or to the
 * selected one when the pointer hits none, and that opening becomes the selected one. Text
 * starting with "design:" is handed to the pin callback, and only while a room is shown. The tests
 * select another opening before a drop so that a hit and a fallback give different results.
 */
#include "PreviewFixture.h"

#include "RenderFixtures.h"
#include "buy/drawing/CellPlacement.h"
#include "buy/preview/PreviewDrops.h"
#include "buy/state/DesignSlots.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

// Calls the drop functions without a canvas: the area is a plain size, and pinning is replaced by
// a recorder.
class PreviewDropsTest : public PreviewTest {
protected:
    QSizeF area{800, 600};
    std::vector<QUuid> pinned;
    // Notes the id and reports success, so a test can tell that the drop was passed on without a
    // wall to hang the design on.
    PinDesign pin = [this](BuyState&, const QUuid& id, QPointF, QSizeF) {
        pinned.push_back(id);
        return true;
    };
    bool drop(const QString& text, QPointF point) { return handlePreviewDrop(*state, {text}, point, area, pin); }
    // Drops carry ids without braces; QUuid reads this form back as well, as the comparisons with
    // QUuid(photo) rely on.
    static QString text(const QUuid& id) { return id.toString(QUuid::WithoutBraces); }
};

TEST_F(PreviewDropsTest, DroppedTextsFindTheirOpeningOrAreRefused) {
    const QUuid photo = addPhoto(landscapePhoto(), true);
    showKind(ProductKind::collage);
    state->setSelectedCell(2);
    const auto cells = cellRects(*state, area);

    // An empty list of texts is refused too, not just a text that cannot be read.
    EXPECT_FALSE(handlePreviewDrop(*state, {}, {}, area, pin));
    EXPECT_FALSE(drop(QStringLiteral("not a photo"), cells[1].rect.center()));
    EXPECT_FALSE(drop("design:" + text(QUuid::createUuid()), cells[1].rect.center()));  // no room shown
    EXPECT_TRUE(pinned.empty());
    // The refused drops must leave the design untouched: no placement was made for the opening
    // they were aimed at.
    EXPECT_EQ(state->design().collage.placements.size(), 0u);

    EXPECT_TRUE(drop(text(photo), cells[1].rect.center()));
    EXPECT_EQ(state->selectedCell(), 1);
    EXPECT_EQ(placementOfCell(*state, 1).imageID, photo);
    EXPECT_TRUE(placementOfCell(*state, 1).blackAndWhite);  // the photo's own flag

    state->setSelectedCell(2);
    EXPECT_TRUE(drop(text(photo), {1, 1}));  // outside every opening: the selected one
    EXPECT_EQ(state->selectedCell(), 2);
    EXPECT_EQ(placementOfCell(*state, 2).imageID, photo);

    const QUuid unknown = QUuid::createUuid();  // not in the Folio: still placed, in colour
    showKind(ProductKind::single);
    state->setSelectedCell(0);
    // The point is the centre of a collage cell, left over from before the change of kind. Opening
    // 0 is the only one here and is also selected, so the photo lands there either way.
    EXPECT_TRUE(drop(text(unknown), cells[3].rect.center()));
    EXPECT_EQ(state->design().single.placement.imageID, unknown);
    EXPECT_FALSE(state->design().single.placement.blackAndWhite);

    // The scale is what makes the room count as calibrated; no photo file is needed, since the pin
    // callback does no measuring.
    RoomScene room;
    room.pixelsPerInch = 40;
    state->session().setSelectedRoom(room);
    const QUuid design = QUuid::createUuid();
    EXPECT_TRUE(drop("design:" + text(design), {5, 5}));
    // Exactly one id: the earlier design drop, made without a room, did not reach the callback.
    EXPECT_EQ(pinned, std::vector<QUuid>{design});
}

TEST_F(PreviewDropsTest, DropsOnTheModelFallBackToTheSelectedOpening) {
    const QString photo = text(addPhoto(landscapePhoto()));
    showKind(ProductKind::cluster);  // three frames
    state->setSelectedCell(2);
    EXPECT_FALSE(dropPhotoOnModel(*state, QStringLiteral("design:x"), Frame3DDropTarget::unitIndex(0)));
    // The cluster has units 0 to 2, so 5 hits none and the photo goes to the selected opening 2.
    EXPECT_TRUE(dropPhotoOnModel(*state, photo, Frame3DDropTarget::unitIndex(5)));
    EXPECT_EQ(state->selectedCell(), 2);
    EXPECT_TRUE(dropPhotoOnModel(*state, photo, Frame3DDropTarget::unitIndex(1)));
    EXPECT_EQ(state->selectedCell(), 1);
    EXPECT_EQ(state->design().cluster.placements.at(1).imageID, QUuid(photo));

    showKind(ProductKind::collage);  // 2-inch mount
    state->setSelectedCell(3);
    // The sheet's corner lies in the mount, not in an opening, so a drop there falls back to the
    // selected opening 3; (0.25, 0.25) lies inside opening 0.
    EXPECT_EQ(cellAtModelFacePoint(*state, {0, 0}), std::nullopt);
    EXPECT_TRUE(dropPhotoOnModel(*state, photo, Frame3DDropTarget::sheetPoint({0, 0})));
    EXPECT_EQ(state->selectedCell(), 3);
    EXPECT_TRUE(dropPhotoOnModel(*state, photo, Frame3DDropTarget::sheetPoint({0.25, 0.25})));
    EXPECT_EQ(state->selectedCell(), 0);

    showKind(ProductKind::single);
    EXPECT_TRUE(dropPhotoOnModel(*state, photo, Frame3DDropTarget::none()));
    EXPECT_EQ(state->selectedCell(), 0);
    EXPECT_EQ(state->design().single.placement.imageID, QUuid(photo));
}

}  // namespace
}  // namespace corvane::test
