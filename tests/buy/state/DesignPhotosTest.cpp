/*
 * Checks how a photo sent from another section lands in the current design, and how a photo is
 * taken out of the designs again. A request is posted to the inbox, and applyDesignRequest
 * switches category and kind, picks a cell and hands the photo and cell to a placing callback. The
 * cell is the first empty one, or the selected one when none is empty.
 */
#include "BuyStateFixture.h"

#include "buy/state/DesignPhotos.h"
#include "buy/state/DesignSlots.h"
#include "store/StudioCatalogue.h"
#include "ui/section/DesignRequest.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

// The placing callback reads state at the moment it is called, so it writes to whichever state the
// fixture then holds.
class DesignPhotosTest : public BuyStateTest {
protected:
    /// The preview's placing rule, reduced to storing the photo.
    SetPhoto setPhoto = [this](const QUuid& id, int cell) { setCurrentPlacement(*state, cell, Placement{id}); };

    // Posts and applies in one step. Without a kind, the framed kind already shown stays.
    void request(ProductCategory category, std::optional<ProductKind> kind, const QUuid& photo) {
        inbox.post(ui::DesignRequest{QUuid::createUuid(), photo, category, kind});
        applyDesignRequest(*state, inbox, setPhoto);
    }

    ui::DesignRequestInbox inbox;
};

TEST_F(DesignPhotosTest, RequestsFillACollageCellByCellThenReplaceTheSelectedOne) {
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
    setCurrentPlacement(*state, 0, Placement{QUuid::createUuid()});
    setCurrentPlacement(*state, 2, Placement{QUuid::createUuid()});
    // Cells 0 and 2 are filled, so the gap between them is found before the unfilled end of the
    // collage.
    EXPECT_EQ(firstEmptyCell(*state), 1);

    state->session().setShowCompare(true);
    // Compare is switched on with a photo in it, so that the request has something to clear.
    state->photoCompare().setIDs({QUuid::createUuid()});
    const QUuid second = QUuid::createUuid();
    request(ProductCategory::framed, ProductKind::collage, second);
    EXPECT_FALSE(inbox.pending());
    EXPECT_TRUE(state->photoCompare().ids().empty());
    EXPECT_FALSE(state->session().showCompare());
    EXPECT_EQ(currentPlacement(state->design(), 1).imageID, second);
    EXPECT_EQ(state->selectedCell(), 1);
    EXPECT_EQ(state->session().selectedPhotoID(), second);
    EXPECT_EQ(firstEmptyCell(*state), 3);  // placements end at cell 2: cell 3 is empty

    request(ProductCategory::framed, std::nullopt, QUuid::createUuid());
    // The request above filled cell 3, the last of four, and left it selected. The next one finds
    // no empty cell and replaces that photo.
    EXPECT_EQ(firstEmptyCell(*state), std::nullopt);
    const QUuid last = QUuid::createUuid();
    request(ProductCategory::framed, std::nullopt, last);
    EXPECT_EQ(state->selectedCell(), 3);
    EXPECT_EQ(currentPlacement(state->design(), 3).imageID, last);
}

TEST_F(DesignPhotosTest, SingleOpeningDesignsTakeCellZero) {
    EXPECT_EQ(firstEmptyCell(*state), 0);
    state->setSelectedCell(3);  // left over from another design
    const QUuid first = QUuid::createUuid(), second = QUuid::createUuid();
    request(ProductCategory::framed, ProductKind::single, first);
    // The photo went to cell 0 despite the selected cell 3, otherwise an empty cell would still be
    // reported.
    EXPECT_EQ(firstEmptyCell(*state), std::nullopt);
    request(ProductCategory::framed, ProductKind::single, second);
    EXPECT_EQ(state->design().single.placement.imageID, second);
    EXPECT_EQ(state->selectedCell(), 0);

    request(ProductCategory::print, std::nullopt, first);
    EXPECT_EQ(state->design().printDesign.placement.imageID, first);
}

TEST_F(DesignPhotosTest, DesignWithoutOpeningsHasNoEmptyCellAndTakesCellZero) {
    CustomLayout words;
    words.cells.clear();
    store->catalogue().setCustomLayouts({words});
    auto collage = state->design().collage;
    collage.customLayoutID = words.id;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
    state->setSelectedCell(2);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
    EXPECT_EQ(firstEmptyCell(*state), std::nullopt);
    // Starts at -1, which no cell uses, so the 0 expected below proves the callback was called.
    int placedIn = -1;
    inbox.post(ui::DesignRequest{QUuid::createUuid(), QUuid::createUuid()});
    applyDesignRequest(*state, inbox, [&](const QUuid&, int cell) { placedIn = cell; });
    // With no opening to choose, the callback is still called and gets cell 0.
    EXPECT_EQ(placedIn, 0);
}

TEST_F(DesignPhotosTest, RemovingAPhotoEmptiesEverySlotAndTheCover) {
    const QUuid photo = QUuid::createUuid(), other = QUuid::createUuid();
    auto single = state->design().single;
    single.placement = Placement{photo};
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    auto cluster = state->design().cluster;
    // The photo is also placed in a design that is not shown, and beside another photo that has to
    // survive.
    cluster.placements = {Placement{other}, Placement{photo}};
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
    auto album = state->album();
    album.coverImageID = photo;
    state->setAlbum(album);

    // The removal reaches the single on show, the hidden cluster and the album, which is kept
    // apart from the design snapshot.
    removePhotoFromDesigns(*state, photo);
    EXPECT_FALSE(state->design().single.placement.imageID);
    EXPECT_EQ(state->design().cluster.placements[0].imageID, other);
    // The slot is emptied but stays in the list, so the other photos keep their cell numbers.
    EXPECT_FALSE(state->design().cluster.placements[1].imageID);
    EXPECT_FALSE(state->album().coverImageID);
}

}  // namespace
}  // namespace corvane::test
