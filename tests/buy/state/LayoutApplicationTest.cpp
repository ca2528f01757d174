/*
 * Covers what happens to a design when a layout comes into play: photos moving between the plain
 * frame and the custom single layout, and a layout's default frame and mounts being written into a
 * design. The tests set up the state through editDesign, call one of the free functions on it and
 * read the design back. Where nothing may change, the whole design is compared with a copy taken
 * just before the call.
 */
#include "BuyStateFixture.h"

#include "buy/state/LayoutApplication.h"
#include "store/StudioCatalogue.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

class LayoutApplicationTest : public BuyStateTest {
protected:
    // Zoom 2 and offset 0.2 differ from the 1 and 0 expected after a move, so a framing that was
    // carried along by mistake shows up. The fresh id tells one photo from another.
    static Placement photo(bool blackAndWhite = false) {
        Placement p{QUuid::createUuid()};
        p.zoom = 2;
        p.offsetX = 0.2;
        p.blackAndWhite = blackAndWhite;
        return p;
    }
    void setSinglePhoto(const Placement& p) {
        auto single = state->design().single;
        single.placement = p;
        state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    }
    void setCustomPhoto(int cell, const Placement& p) {
        auto custom = state->design().singleCustom;
        // The list is cut or grown to end at the given cell: cell 2 gives three placements, with 0
        // and 1 left empty when the list was shorter.
        custom.placements.resize(std::size_t(cell) + 1);
        custom.placements[std::size_t(cell)] = p;
        state->editDesign([&](BuyDesignSnapshot& edited) { edited.singleCustom = custom; });
    }
};

TEST_F(LayoutApplicationTest, SinglePhotoTravelsOnlyIntoAnEmptyDesign) {
    const Placement framed = photo(true);
    setSinglePhoto(framed);
    // True carries the photo from the plain frame into the layout design; false, used in the next
    // test, brings it back.
    carrySinglePhoto(*state, true);
    ASSERT_EQ(state->design().singleCustom.placements.size(), 1u);
    const Placement& carried = state->design().singleCustom.placements[0];
    EXPECT_EQ(carried.imageID, framed.imageID);
    EXPECT_EQ(carried.zoom, 1);
    EXPECT_EQ(carried.offsetX, 0);
    EXPECT_TRUE(carried.blackAndWhite);

    // A layout design that shows any photo keeps its own.
    const Placement own = photo();
    // The photo sits in cell 2 with this call leaving the list three long, so a check of the first
    // cell alone is not enough to decide that the design is in use.
    setCustomPhoto(2, own);
    setSinglePhoto(photo());
    const auto before = state->design();
    carrySinglePhoto(*state, true);
    EXPECT_EQ(state->design(), before);
}

TEST_F(LayoutApplicationTest, PhotoComesBackOnlyToAnEmptyPlainFrame) {
    const Placement third = photo();
    setCustomPhoto(2, third);
    const Placement kept = photo();
    setSinglePhoto(kept);
    carrySinglePhoto(*state, false);
    EXPECT_EQ(state->design().single.placement, kept);

    setSinglePhoto(Placement{});
    // With the plain frame now empty, the photo is found in cell 2, past the empty cells, and
    // arrives with its framing reset.
    carrySinglePhoto(*state, false);
    EXPECT_EQ(state->design().single.placement.imageID, third.imageID);
    EXPECT_EQ(state->design().single.placement.zoom, 1);
    EXPECT_EQ(state->design().single.placement.offsetX, 0);
}

TEST_F(LayoutApplicationTest, LayoutDefaultsGoIntoTheDesignOfItsKind) {
    FrameStyle oak;
    oak.name = QStringLiteral("Oak");
    oak.swatchPath = QStringLiteral("oak.png");
    store->catalogue().setFrames({oak});
    CustomLayout wall;
    wall.kind = ProductKind::cluster;
    wall.defaultFrameID = oak.id;
    // Zero is a real mount width here, and the design must end up with 0 rather than treat it as
    // not given.
    wall.defaultMountInches = 0;
    wall.cells.resize(3);
    wall.cells[0].mountInches = 2;
    wall.cells[2].mountInches = 3;
    CustomLayout gone = wall;  // its default frame is no longer in the frame list
    gone.id = QUuid::createUuid();
    gone.kind = ProductKind::collage;
    gone.defaultFrameID = QUuid::createUuid();
    gone.defaultMountInches = 1;
    store->catalogue().setCustomLayouts({wall, gone});

    // Cell 2 exists in the three-cell layout but not in the single frame on screen, which is what
    // the selection check further down relies on.
    state->setSelectedCell(2);
    useCustomLayout(*state, wall);
    EXPECT_EQ(state->design().cluster.customLayoutID, wall.id);
    EXPECT_EQ(state->design().cluster.frameID, oak.id);
    EXPECT_EQ(state->design().cluster.mountInches, 0);
    // Keys are cell indexes as text. Cell 1 has no mount of its own, so it gets no entry and the
    // map holds "0" and "2" only.
    EXPECT_EQ(state->design().cluster.cellMounts, (std::map<QString, double>{{"0", 2}, {"2", 3}}));
    EXPECT_EQ(state->design().single, BuyDesignSnapshot{}.single);  // the single frame on screen is untouched
    EXPECT_EQ(state->selectedCell(), 0);                     // kept inside the single frame on screen

    // A layout whose cells carry no mounts must clear the map left by the previous one, not merge
    // with it. The catalogue is updated first because applyLayout is given only the id.
    wall.cells = {LayoutCell{}};
    store->catalogue().setCustomLayouts({wall, gone});
    applyLayout(*state, wall.id, ProductKind::cluster);
    EXPECT_FALSE(state->design().cluster.cellMounts);

    auto collage = state->design().collage;
    collage.frameID = oak.id;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
    applyLayout(*state, gone.id, ProductKind::collage);
    // The layout's default frame cannot be found, so the design keeps the oak frame it had, while
    // the default mount of 1 is still taken.
    EXPECT_EQ(state->design().collage.frameID, oak.id);
    EXPECT_EQ(state->design().collage.mountInches, 1);

    const auto before = state->design();
    // Three calls that must do nothing: an id the catalogue does not hold, then a known layout
    // applied to print and to canvas.
    applyLayout(*state, QUuid::createUuid(), ProductKind::collage);
    applyLayout(*state, gone.id, ProductKind::print);
    applyLayout(*state, gone.id, ProductKind::canvas);
    EXPECT_EQ(state->design(), before);
}

}  // namespace
}  // namespace corvane::test
