// What the Buy screen completes each time it appears: the offered categories, the pane widths, the framed,
// print-box and layout defaults.
#include "buy/screen/BuyFrameFixture.h"
#include "buy/screen/Appearance.h"
#include "buy/screen/BuyCategories.h"
#include "buy/screen/PaneWidths.h"
#include "buy/state/DesignSlots.h"
#include "store/StudioCatalogue.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using buy::BuyState;

class AppearanceTest : public BuyFrameTest {};

// Each row gives a studio's category order and its enabled list. The third row's order names only
// Album and Framed, so these two lead and the unnamed categories follow in their usual order. In
// the fourth row lower-case "album" matches nothing, which leaves Framed and Digital, with Framed
// first because the order names it.
TEST(BuyCategories, OfferedCategoriesFollowTheStudiosOrderAndNeverRunOut) {
    using enum ProductCategory;
    struct Row {
        std::vector<QString> order;
        std::vector<QString> enabled;
        std::vector<ProductCategory> expected;
    };
    const std::vector<ProductCategory> all{framed, print, canvas, artPanel, album, printBox, digital};
    // An empty enabled list and one without a single known name both offer every category, so the
    // picker always has something to show.
    const Row rows[] = {
        {AppSettings::allCategoryTexts(), {}, all},
        {AppSettings::allCategoryTexts(), {"Nonsense"}, all},
        {{"Album", "Framed"},
         AppSettings::allCategoryTexts(),
         {album, framed, print, canvas, artPanel, printBox, digital}},
        {{"Album", "Framed"}, {"Digital", "Framed", "album"}, {framed, digital}},
    };
    for (const Row& row : rows) {
        AppSettings settings;
        settings.productOrder = row.order;
        settings.enabledProductCategories = row.enabled;
        EXPECT_EQ(buy::enabledCategories(settings), row.expected);
    }
}

// The photos pane stays within 140 to 460 and the designs pane within 150 to 360, and a width that
// is not a number falls back to 220. A photos drag keeps fractions, 220 + 0.4 = 220.4, while a
// designs drag rounds to whole points: 210 + 0.4 gives 210 and 210 + 30.6 gives 241.
TEST(BuyPaneWidths, RememberedAndDraggedWidthsStayWithinTheirLimits) {
    EXPECT_EQ(buy::shownPhotosWidth(100), 140);
    EXPECT_EQ(buy::shownPhotosWidth(500), 460);
    EXPECT_EQ(buy::shownPhotosWidth(qQNaN()), 220);
    EXPECT_EQ(buy::shownDesignsWidth(120), 150);
    EXPECT_EQ(buy::shownDesignsWidth(400), 360);
    EXPECT_EQ(buy::photosDragWidth(220, 500), 460);
    EXPECT_EQ(buy::photosDragWidth(220, -500), 140);
    EXPECT_EQ(buy::photosDragWidth(220, 0.4), 220.4);
    EXPECT_EQ(buy::designsDragWidth(210, 0.4), 210);
    EXPECT_EQ(buy::designsDragWidth(210, 30.6), 241);
}

// The first restore copies the studio's mount defaults into the designs that take them. The custom
// single keeps its plain mount and the cluster its own 1.5 inches.
TEST_F(AppearanceTest, MountDefaultsApplyOncePerScreenAndFrameDefaultsFillOnlyGaps) {
    store->catalogue().editSettings([](AppSettings& s) {
        s.defaultMountInches = 3;
        s.defaultDoubleMount = true;
    });
    buy::restoreBuyDesigns(*state);
    EXPECT_EQ(state->design().single.mountInches, 3);
    EXPECT_TRUE(state->design().collage.doubleMount);
    EXPECT_FALSE(state->design().singleCustom.doubleMount);
    EXPECT_EQ(state->design().cluster.mountInches, 1.5);
    EXPECT_EQ(state->design().single.mountColourID, store->catalogue().settings().mountColours.front().id);
    FramedDesign single = state->design().single;
    single.mountInches = 1;
    // The customer's 1 inch has to survive the second restore, although the studio's default is
    // still 3.
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    buy::restoreBuyDesigns(*state);
    EXPECT_EQ(state->design().single.mountInches, 1);
    store->catalogue().editSettings([](AppSettings& s) { s.defaultMountInches = qQNaN(); });
    // The first state has already had its mount defaults, so only a new one can show that a
    // default that is not a number ends as 0.
    auto fresh = makeState();
    buy::applyFramedDefaults(*fresh);
    EXPECT_EQ(fresh->design().single.mountInches, 0);
}

// Hidden layouts are listed as kind and layout, such as "collage:1x2". With 1x2 and 2x2 hidden the
// collage moves on to 2x1.
TEST_F(AppearanceTest, HiddenBuiltInLayoutsGiveWayToTheFirstVisibleOne) {
    store->catalogue().editSettings([](AppSettings& s) { s.hiddenDefaultLayouts = {"collage:1x2", "collage:2x2"}; });
    buy::applyLayoutDefaults(*state);
    EXPECT_EQ(state->design().collage.layoutID, "2x1");
    EXPECT_EQ(state->design().artPanel.layoutID, "2x2");  // wall art hides under its own word

    CustomLayout beta, alpha;
    beta.name = QStringLiteral("Beta");
    alpha.name = QStringLiteral("Alpha");
    beta.kind = alpha.kind = ProductKind::cluster;
    // Beta is saved before Alpha, yet the cluster is expected to take Alpha, so the order of
    // saving does not decide.
    store->catalogue().saveCustomLayout(beta);
    store->catalogue().saveCustomLayout(alpha);
    store->catalogue().editSettings([](AppSettings& s) {
        // With these cluster layouts hidden the cluster falls back to a custom layout, and its
        // built-in layoutID stays 1x3 beneath it.
        s.hiddenDefaultLayouts = {"cluster:1x3", "cluster:1x2", "cluster:2x1",
                                  "cluster:2x2", "cluster:1x4", "artPanel:2x2"};
    });
    CollageDesign panel = state->design().artPanel;
    panel.customLayoutID = QUuid::createUuid();  // a slot on a custom layout is never changed
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = panel; });
    buy::applyLayoutDefaults(*state);
    EXPECT_EQ(state->design().cluster.customLayoutID, alpha.id);
    EXPECT_EQ(state->design().cluster.layoutID, "1x3");
    EXPECT_EQ(state->design().artPanel.layoutID, "2x2");
}

TEST_F(AppearanceTest, APrintBoxTypeWithOneColourForcesIt) {
    PrintBoxType type = PrintBoxType::makeBuiltIn();
    AlbumColour only;
    type.colours = {only};
    store->catalogue().editSettings([&](AppSettings& s) { s.printBoxTypes = {type}; });
    PrintBoxDesign box;
    // A random id is none of the type's colours, so the last check passes only if the defaults
    // replaced it.
    box.colourID = QUuid::createUuid();
    state->setPrintBox(box);
    buy::applyPrintBoxDefaults(*state);
    EXPECT_EQ(state->printBox().typeID, type.id);
    EXPECT_EQ(state->printBox().sizeID, type.sizes.front().id);
    EXPECT_EQ(state->printBox().colourID, only.id);
}

// Album is no longer offered, so the design moves to the first offered category, print.
TEST_F(AppearanceTest, TheCategoryStaysAmongTheOfferedOnes) {
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; });
    store->catalogue().editSettings([](AppSettings& s) { s.enabledProductCategories = {"Print", "Canvas"}; });
    buy::ensureEnabledCategory(*state);
    EXPECT_EQ(state->design().category, ProductCategory::print);
}

}  // namespace
}  // namespace corvane::test
