/*
 * Pins down the trait table that tells screens how product kinds, design slots and categories
 * behave. The first test reads the table alone and compares it with lists written out here, so a
 * changed flag must be changed in both places. The second switches a live state through the kinds
 * and checks that the resulting design agrees with the table.
 */
#include "buy/state/BuyStateFixture.h"

#include "buy/core/KindTraits.h"
#include "buy/state/DesignSlots.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace corvane::test {
namespace {

using namespace buy;

// Each trait names the kinds the screens listed for it before they shared one table.
TEST(KindTraits, EachTraitNamesTheKindsTheScreensListed) {
    using enum ProductKind;
    const ProductKind all[] = {single, collage, cluster, print, canvas, artPanel};
    struct Row {
        const char* trait;
        // A pointer to member lets one loop check different flags. Kinds left out of a row's set
        // are checked too: their flag must be false.
        bool KindTraits::*member;
        std::set<ProductKind> kinds;
    };
    const Row rows[] = {
        {"holdsFrame", &KindTraits::holdsFrame, {single, collage, cluster}},
        {"flat", &KindTraits::flat, {print, canvas}},
        {"oneOpening", &KindTraits::oneOpening, {single, print, canvas}},
        {"showsIn3D", &KindTraits::showsIn3D, {single, collage, cluster, artPanel}},
        {"layoutWording", &KindTraits::layoutWording, {single, collage, artPanel}},
    };
    for (const Row& row : rows)
        for (const ProductKind kind : all)
            EXPECT_EQ(traitsOf(kind).*row.member, row.kinds.contains(kind)) << row.trait << " of kind " << int(kind);
    // The words are stored in settings files (hidden layout presets), so they stay as they were written.
    const std::map<ProductKind, std::string> words{{single, "single"}, {collage, "collage"}, {cluster, "cluster"},
                                                   {print, "print"},   {canvas, "canvas"},   {artPanel, "artPanel"}};
    for (const ProductKind kind : all) {
        EXPECT_EQ(traitsOf(kind).kind, kind);
        EXPECT_EQ(traitsOf(kind).word, words.at(kind));
        // Print and canvas have no layouts of their own and point to the collage's; the other
        // kinds point to themselves.
        EXPECT_EQ(traitsOf(kind).layoutKind, kind == print || kind == canvas ? collage : kind) << int(kind);
    }
    // A slot can differ from its kind: single has one opening, but singleCustom counts as a layout
    // slot and not as a one-opening one. The cluster slot is in neither set.
    const std::set<DesignSlot> oneOpeningSlots{DesignSlot::single, DesignSlot::printDesign, DesignSlot::canvasDesign};
    const std::set<DesignSlot> layoutSlots{DesignSlot::singleCustom, DesignSlot::collage, DesignSlot::artPanel};
    for (const DesignSlot slot :
         {DesignSlot::single, DesignSlot::singleCustom, DesignSlot::collage, DesignSlot::cluster,
          DesignSlot::printDesign, DesignSlot::canvasDesign, DesignSlot::artPanel}) {
        EXPECT_EQ(traitsOf(slot).oneOpening, oneOpeningSlots.contains(slot)) << int(slot);
        EXPECT_EQ(traitsOf(slot).layout, layoutSlots.contains(slot)) << int(slot);
    }
    for (const ProductCategory category :
         {ProductCategory::framed, ProductCategory::print, ProductCategory::canvas, ProductCategory::artPanel})
        EXPECT_TRUE(traitsOf(category).hangsOnWall) << int(category);
    for (const ProductCategory category : {ProductCategory::album, ProductCategory::printBox, ProductCategory::digital})
        EXPECT_FALSE(traitsOf(category).hangsOnWall) << int(category);
}

// GoogleTest requires one fixture class per suite name, so the test that needs the state cannot
// share the name KindTraits with the plain one.
class KindTraitsStateTest : public BuyStateTest {};

// The table agrees with the state: a one-opening kind lands in a one-opening slot with one cell, and the
// layout slot edits the layout kind's design.
TEST_F(KindTraitsStateTest, TableAgreesWithTheCurrentDesign) {
    for (const ProductKind kind : {ProductKind::single, ProductKind::collage, ProductKind::cluster, ProductKind::print,
                                   ProductKind::canvas, ProductKind::artPanel}) {
        // Adds the kind's number to failures in this pass, which would otherwise not tell which
        // kind was showing.
        SCOPED_TRACE(int(kind));
        const KindTraits& t = traitsOf(kind);
        // The same state is carried from kind to kind, so this also covers switching away from the
        // previous kind. The design must be read after this call.
        showKind(kind);
        // Stops the test if the switch did not take, since the checks below would then compare the
        // table with another kind's design.
        ASSERT_EQ(currentKind(state->design()), t.kind);
        EXPECT_EQ(traitsOf(currentSlot(state->design())).oneOpening, t.oneOpening);
        EXPECT_EQ(layoutSlotKind(state->design()), t.layoutKind);
        // The cell count is checked in one direction: a kind outside the flag may have any number
        // of cells.
        if (t.oneOpening) {
            EXPECT_EQ(cellCount(*state), 1);
        }
    }
}

}  // namespace
}  // namespace corvane::test
