/*
 * Checks the functions that treat the Buy designs alike, whichever kind is shown. currentSlot
 * picks one design from the category, the framed kind and any custom layout id, and the calls for
 * placements, mounts, frames and sizes then read or write that design. Designs that are not
 * current keep their contents, so switching back and forth loses nothing. Ids are looked up in the
 * store's catalogue, and the tests also cover ids that are not found there.
 */
#include "BuyStateFixture.h"

#include "buy/state/DesignSlots.h"
#include "buy/drawing/DesignPictures.h"
#include "store/StudioCatalogue.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

// The moulding has a parsed width of 1 and an override of 1.25, so a test that expects 1.25 also
// shows that the override wins.
class DesignSlotsTest : public BuyStateTest {
protected:
    /// A frame in the store with a 1.25-inch moulding.
    QUuid addFrame() {
        FrameStyle frame;
        frame.name = QStringLiteral("Oak");
        frame.swatchPath = QStringLiteral("oak_1.0in.png");
        frame.widthInchesParsed = 1;
        frame.widthInchesOverride = 1.25;
        store->catalogue().setFrames({frame});
        return frame.id;
    }
    // The id belongs to no stored photo, which is enough here because placements are compared by
    // id.
    static Placement photo() { return Placement{QUuid::createUuid()}; }
};

TEST_F(DesignSlotsTest, OuterSizeOfEachKind) {
    const QUuid frame = addFrame();
    struct Row {
        const char* name;
        std::function<void(BuyState&)> setUp;
        QSizeF expected;
    };
    // The starting single is 12.8 × 16 with a 2-inch mount on both sides: 16.8 × 20.
    const std::vector<Row> rows{
        {"initial single", [](BuyState&) {}, {16.8, 20.0}},
        {"framed single",
         [&](BuyState& s) {
             // The 1.25 moulding on both sides adds 2.5 to each dimension: 19.3 × 22.5.
             auto d = s.design().single;
             d.frameID = frame;
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.single = d; });
         },
         {19.3, 22.5}},
        {"landscape 3:2",
         [](BuyState& s) {
             auto d = s.design().single;
             // A 3:2 landscape with a long side of 15 is 15 × 10; the 2-inch mount on both sides
             // makes 19 × 14.
             d.aspect = FrameAspect::landscape32;
             d.imageInches = 15;
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.single = d; });
         },
         {19.0, 14.0}},
        {"wall art ignores a frame",
         [&](BuyState& s) {
             // The empty size in this row tells the loop to work out the expected value from the
             // design's own geometry.
             auto d = s.design().artPanel;
             d.frameID = frame;
             d.mountInches = 1;
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = d; });
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });
         },
         {}},
        {"canvas",
         [](BuyState& s) {
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::canvas; });
         },
         {20, 20}},
        {"album answers as a print",
         [](BuyState& s) {
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; });
         },
         {10, 8}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto s = makeState();
        row.setUp(*s);
        QSizeF expected = row.expected;
        if (expected.isEmpty()) {
            const DesignGeometry g = s->design().artPanel.outerSize(store->catalogue().customLayouts());
            // Adds the 1-inch mount on both sides and nothing for the frame. Had the moulding
            // counted, each dimension would be another 2.5 larger.
            expected = {g.width + 2, g.height + 2};
        }
        // Sizes such as 12.8 have no exact binary form, so the sums are compared with a small
        // tolerance.
        EXPECT_NEAR(outerSize(*s).width(), expected.width(), 1e-9);
        EXPECT_NEAR(outerSize(*s).height(), expected.height(), 1e-9);
    }
}

TEST_F(DesignSlotsTest, CurrentSlotFollowsCategoryKindAndCustomLayout) {
    EXPECT_EQ(currentSlot(state->design()), DesignSlot::single);
    auto custom = state->design().singleCustom;
    custom.customLayoutID = QUuid::createUuid();  // not stored: still counts as using one
    // framedKind is still single; the layout id alone moves the design from the single slot to
    // singleCustom.
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.singleCustom = custom; });
    EXPECT_EQ(currentSlot(state->design()), DesignSlot::singleCustom);
    EXPECT_EQ(cellCount(*state), 4);  // measured on its built-in 2x2 grid

    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
    // The layout id set above stays in singleCustom but has no say once the kind is cluster.
    EXPECT_EQ(currentSlot(state->design()), DesignSlot::cluster);
    EXPECT_EQ(cellCount(*state), 3);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::canvas; });
    // The category comes first: framedKind is still cluster, yet the canvas is current.
    EXPECT_EQ(currentSlot(state->design()), DesignSlot::canvasDesign);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::printBox; });
    // A print box has no slot of its own here and works on the print design.
    EXPECT_EQ(currentSlot(state->design()), DesignSlot::printDesign);
}

TEST_F(DesignSlotsTest, PlacementsFillTheCurrentDesign) {
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
    EXPECT_FALSE(isDesignFilled(*state));
    const Placement p = photo();
    setCurrentPlacement(*state, 2, p);
    // Writing to cell 2 of an empty collage extends the list to three placements, with cells 0 and
    // 1 left empty.
    ASSERT_EQ(state->design().collage.placements.size(), 3u);
    EXPECT_EQ(currentPlacement(state->design(), 2), p);
    // Reading beyond the end of the list gives an empty placement, so callers need not check its
    // length first.
    EXPECT_EQ(currentPlacement(state->design(), 3), Placement{});
    // One photo is enough for the design to count as filled, and the id list below leaves out the
    // empty cells.
    EXPECT_TRUE(isDesignFilled(*state));
    EXPECT_EQ(designImageIDs(*state), std::vector{*p.imageID});
    EXPECT_TRUE(isImageInCurrentDesign(*state, *p.imageID));

    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
    // The collage still holds the photo, but only the design on show is searched.
    EXPECT_FALSE(isImageInCurrentDesign(*state, *p.imageID));
    setCurrentPlacement(*state, 1, p);  // a print has one opening, whatever the index
    EXPECT_EQ(state->design().printDesign.placement, p);
    EXPECT_EQ(currentPlacement(state->design(), 0), p);
}

TEST_F(DesignSlotsTest, WordingAloneFillsALayoutWithoutOpenings) {
    CustomLayout layout;
    layout.kind = ProductKind::collage;
    LayoutText box;
    layout.texts = {box};
    store->catalogue().setCustomLayouts({layout});
    auto collage = state->design().collage;
    collage.customLayoutID = layout.id;
    // Wording is stored under the text box's id written as text. Spaces and line breaks alone do
    // not count as wording.
    collage.textValues[json::uuidText(box.id)] = QStringLiteral("  \n ");
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
    EXPECT_EQ(cellCount(*state), 0);
    EXPECT_FALSE(isDesignFilled(*state));

    collage.textValues[json::uuidText(box.id)] = QStringLiteral(" The Smiths ");
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
    EXPECT_TRUE(isDesignFilled(*state));
    ASSERT_EQ(layoutTexts(designPictureSource(*state)).size(), 1u);
    // The text is trimmed when it is read for drawing.
    EXPECT_EQ(layoutTexts(designPictureSource(*state))[0].text, QStringLiteral("The Smiths"));
}

TEST_F(DesignSlotsTest, MountModeSwitchesWidthAndDropsClusterMounts) {
    auto single = state->design().single;
    single.mountInches = 0;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    EXPECT_EQ(mountMode(state->design()), MountMode::none);
    setMountMode(*state, MountMode::doubleMount);
    // A design without a mount gets the default width when a mode with a mount is chosen; going
    // back to none clears both the width and the double flag.
    EXPECT_EQ(state->design().single.mountInches, kDefaultMountInches);
    EXPECT_TRUE(state->design().single.doubleMount);
    setMountMode(*state, MountMode::none);
    EXPECT_EQ(state->design().single.mountInches, 0);
    EXPECT_FALSE(state->design().single.doubleMount);

    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
    auto cluster = state->design().cluster;
    // Gives one cell a mount of its own, which the cluster keeps in cellMounts beside its shared
    // width.
    cluster.setMountInchesForCell(3, 0);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
    setMountMode(*state, MountMode::single);
    EXPECT_FALSE(state->design().cluster.cellMounts);
    // Choosing a mode drops the per-cell mounts. The shared width was not zero, so it stays at 1.5
    // instead of taking the default.
    EXPECT_EQ(state->design().cluster.mountInches, 1.5);

    state->editDesign(
        [&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });  // its mount fields are fixed
    setCurrentMountInches(*state, 5);
    // For wall art the setter changes nothing, so the 5 is not stored.
    EXPECT_EQ(state->design().artPanel.mountInches, 0);
    EXPECT_FALSE(wallArtMountStyle(designPictureSource(*state)).keyline);
}

TEST_F(DesignSlotsTest, FramesResolveByIDWithDefaultsFallingBackToTheFirst) {
    const QUuid frame = addFrame();
    setCurrentFrameID(*state, QUuid::createUuid());
    EXPECT_FALSE(currentFrameStyle(*state));
    EXPECT_EQ(currentFrameWidth(*state), 0);
    // The current frame does not fall back: an unknown id gives no style and a width of 0. Only
    // the default lookup turns to the first frame in the catalogue.
    ASSERT_TRUE(defaultFrameStyle(*state));
    EXPECT_EQ(defaultFrameStyle(*state)->id, frame);
    setCurrentFrameID(*state, frame);
    EXPECT_EQ(currentFrameWidth(*state), 1.25);
}

TEST_F(DesignSlotsTest, ClusterLargestPhotoKeepsItsMinimum) {
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
    setClusterLargestPhoto(*state, 3);
    // The 3 asked for is raised to the minimum of 4.
    EXPECT_EQ(state->design().cluster.eachInches, 4);
    setClusterLargestPhoto(*state, 12);
    // Above the minimum, the size read back matches the size that was set.
    EXPECT_NEAR(clusterLargestPhoto(*state), 12, 1e-9);
}

}  // namespace
}  // namespace corvane::test
