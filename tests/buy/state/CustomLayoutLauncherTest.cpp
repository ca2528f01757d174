/*
 * Follows a custom layout from the menu through the designer to the catalogue and back out again.
 * The launcher functions put a layout into state->editingLayout(); saving stores it in the
 * catalogue and points the current design at it, while cancelling only clears the editor. The
 * tests therefore check three places: the editor, the catalogue and the customLayoutID of the
 * design slot in use. The kind shown must be set first, because the menu, edit and duplicate calls
 * take no kind of their own and work from the state.
 */
#include "BuyStateFixture.h"

#include "buy/state/CustomLayoutLauncher.h"
#include "buy/state/DesignSlots.h"
#include "store/StudioCatalogue.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

class CustomLayoutLauncherTest : public BuyStateTest {
protected:
    // The category goes first so that the kind applies to a framed design, whatever category was
    // shown before.
    void showFramed(ProductKind kind) {
        state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::framed; });
        state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = kind; });
    }
    store::StudioCatalogue& catalogue() { return store->catalogue(); }
};

TEST_F(CustomLayoutLauncherTest, newLayoutsByKind) {
    const struct {
        ProductKind kind;
        const char* title;
        double aspectW, aspectH;
    } rows[] = {{ProductKind::collage, "New custom collage…", 1, 1},
                {ProductKind::cluster, "New custom cluster…", 3, 2}};
    for (const auto& r : rows) {
        showFramed(r.kind);
        EXPECT_EQ(customLayoutMenu(*state).newTitle, QString::fromUtf8(r.title));
        newCustomLayout(*state, r.kind);
        ASSERT_TRUE(state->editingLayout());
        const CustomLayout& l = *state->editingLayout();
        EXPECT_EQ(l.kind, r.kind);
        EXPECT_DOUBLE_EQ(l.aspectW, r.aspectW);
        EXPECT_DOUBLE_EQ(l.aspectH, r.aspectH);
        ASSERT_EQ(l.cells.size(), 2u);
        // Both rows expect the same rectangle although one layout is 1:1 and the other 3:2, so the
        // starting cells do not depend on the layout's proportions.
        EXPECT_EQ(l.cells[1].rect(), QRectF(0.52, 0.52, 0.4, 0.4));
        EXPECT_TRUE(l.name.isEmpty());
        cancelLayoutEditing(*state);
        EXPECT_FALSE(state->editingLayout());
    }
    // A new layout lives only in the state until it is saved, so two rounds of New and cancel
    // leave the catalogue empty.
    EXPECT_TRUE(catalogue().customLayouts().empty()) << "cancel after New stores nothing";

    // framedKind is still cluster from the last row, so this also shows that the category decides
    // the title before the kind does.
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });
    EXPECT_EQ(customLayoutMenu(*state).newTitle, QStringLiteral("New custom wall art…"));
}

TEST_F(CustomLayoutLauncherTest, singleFrameTemplateLeavesABandForTheWording) {
    showFramed(ProductKind::single);
    FramedDesign single = state->design().single;
    single.aspect = FrameAspect::landscape54;
    single.imageInches = 20;
    single.mountInches = 2.5;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    newCustomLayout(*state, ProductKind::single);
    const CustomLayout& l = *state->editingLayout();
    EXPECT_DOUBLE_EQ(l.aspectW, 20);
    // A 5:4 landscape opening 20 wide is 16 high. The layout's height is 16 × 1.18 = 18.88, which
    // leaves 2.88 beyond the opening for the text box.
    EXPECT_DOUBLE_EQ(l.aspectH, 18.88);
    EXPECT_DOUBLE_EQ(l.cells.at(0).aspectW, 20);
    EXPECT_DOUBLE_EQ(l.cells.at(0).aspectH, 16);
    ASSERT_EQ(l.texts.size(), 1u);
    EXPECT_EQ(l.texts[0].placeholder, QStringLiteral("Your text"));
    EXPECT_DOUBLE_EQ(l.defaultMountInches, 2.5);
}

TEST_F(CustomLayoutLauncherTest, saveStoresAndUsesTheLayoutThenEditDuplicateAndDelete) {
    showFramed(ProductKind::collage);
    CustomLayoutMenu menu = customLayoutMenu(*state);
    EXPECT_FALSE(menu.canEdit) << "a collage on a built-in grid";
    EXPECT_FALSE(menu.deletable);

    newCustomLayout(*state, ProductKind::collage);
    // Copied rather than referenced, because saving empties editingLayout() while the id is still
    // needed afterwards.
    CustomLayout edited = *state->editingLayout();
    edited.name = QStringLiteral("Trio");
    edited.price = 120;
    saveEditedLayout(*state, edited);
    EXPECT_FALSE(state->editingLayout()) << "the sheet closes";
    ASSERT_EQ(catalogue().customLayouts().size(), 1u);
    // Saving keeps the id the layout was given by New, and the collage now refers to it.
    EXPECT_EQ(state->design().collage.customLayoutID, edited.id);

    menu = customLayoutMenu(*state);
    EXPECT_TRUE(menu.canEdit);
    ASSERT_TRUE(menu.deletable);
    // The name sits between the Unicode isolate marks U+2068 and U+2069, so a right-to-left name
    // cannot reorder the quotes around it.
    EXPECT_EQ(menu.deleteTitle(), QStringLiteral("Delete “\u2068Trio\u2069”"));

    editCurrentLayout(*state);
    EXPECT_EQ(state->editingLayout()->id, edited.id);
    cancelLayoutEditing(*state);

    duplicateCurrentLayout(*state);
    ASSERT_EQ(catalogue().customLayouts().size(), 2u);
    const CustomLayout& copy = catalogue().customLayouts()[1];
    EXPECT_EQ(copy.name, QStringLiteral("Trio copy"));
    // The copy's cells get ids of their own, so the two layouts do not share cell ids.
    EXPECT_NE(copy.cells[0].id, edited.cells[0].id);
    EXPECT_EQ(state->design().collage.customLayoutID, copy.id) << "the copy is taken into use";
    EXPECT_EQ(state->editingLayout()->id, copy.id) << "and the designer opens on it";
    cancelLayoutEditing(*state);

    deleteCustomLayout(*state, ProductKind::collage, copy.id);
    EXPECT_EQ(catalogue().customLayouts().size(), 1u);
    // Deleting the layout in use clears the collage's reference; the remaining "Trio" is not taken
    // up in its place.
    EXPECT_FALSE(state->design().collage.customLayoutID);
}

TEST_F(CustomLayoutLauncherTest, deletingASingleFramesLayoutCarriesThePhotoBack) {
    showFramed(ProductKind::single);
    newCustomLayout(*state, ProductKind::single);
    CustomLayout layout = *state->editingLayout();
    layout.name = QStringLiteral("Named");
    saveEditedLayout(*state, layout);
    ASSERT_EQ(state->design().singleCustom.customLayoutID, layout.id);
    // The photo is put into the custom slot only. Once the layout is deleted the plain single slot
    // is shown again, so the photo has to be moved there or it would vanish from the design.
    CollageDesign custom = state->design().singleCustom;
    custom.setImage(QUuid::createUuid(), 0);
    const QUuid photo = *custom.placements[0].imageID;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.singleCustom = custom; });
    deleteCustomLayout(*state, ProductKind::single, layout.id);
    EXPECT_FALSE(state->design().singleCustom.customLayoutID);
    EXPECT_EQ(state->design().single.placement.imageID, photo);
}

TEST_F(CustomLayoutLauncherTest, editingALayoutThatIsNoLongerStoredRebuildsItFromTheDesign) {
    showFramed(ProductKind::cluster);
    ClusterDesign cluster = state->design().cluster;
    // This id matches nothing in the catalogue. Having an id is enough to allow editing, but
    // deleting needs a stored layout, hence the two different answers below.
    cluster.customLayoutID = QUuid::createUuid();
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
    const CustomLayoutMenu menu = customLayoutMenu(*state);
    EXPECT_TRUE(menu.canEdit);
    EXPECT_FALSE(menu.deletable);
    const CustomLayout rebuilt = layoutForEditing(*state);
    EXPECT_EQ(rebuilt.kind, ProductKind::cluster);
    EXPECT_FALSE(rebuilt.cells.empty());
    EXPECT_DOUBLE_EQ(rebuilt.cells[0].aspectW, 4) << "the cluster's openings are portrait 4:5";
    EXPECT_DOUBLE_EQ(rebuilt.cells[0].aspectH, 5);
    // The mount comes from the cluster design itself, whose starting mount is 1.5.
    EXPECT_DOUBLE_EQ(rebuilt.defaultMountInches, 1.5);
}

}  // namespace
}  // namespace corvane::test
