/*
 * Checks the trait table from two sides. The plain test looks traits up by product kind, by design
 * slot and by category, and compares them with expected values written out by hand, so changing a
 * trait means changing the table here as well. The fixture test walks the production table itself,
 * puts the buy state on each kind in turn and asks the state for its current slot, layout kind and
 * cell count. The first test pins the values, the second that the state behaves as they say.
 */
#include "BuyStateFixture.h"

#include "buy/state/DesignSlots.h"
#include "buy/state/KindTraits.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

// The traits every screen relied on before they were gathered into one table, kind by kind.
TEST(KindTraits, EachKindAsTheScreensTreatIt) {
    struct Row {
        ProductKind kind;
        bool holdsFrame, flat, oneOpening, showsIn3D, layoutWording;
        ProductKind layoutKind;
    };
    // Print and canvas name collage as their layout kind, although they are flat and take no
    // layout wording. The other four kinds name themselves.
    const Row rows[] = {
        {ProductKind::single, true, false, true, true, true, ProductKind::single},
        {ProductKind::collage, true, false, false, true, true, ProductKind::collage},
        {ProductKind::cluster, true, false, false, true, false, ProductKind::cluster},
        {ProductKind::print, false, true, true, false, false, ProductKind::collage},
        {ProductKind::canvas, false, true, true, false, false, ProductKind::collage},
        {ProductKind::artPanel, false, false, false, true, true, ProductKind::artPanel},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.kind));
        const KindTraits& t = traitsOf(row.kind);
        EXPECT_EQ(t.kind, row.kind);
        EXPECT_EQ(t.holdsFrame, row.holdsFrame);
        EXPECT_EQ(t.flat, row.flat);
        EXPECT_EQ(t.oneOpening, row.oneOpening);
        EXPECT_EQ(t.showsIn3D, row.showsIn3D);
        EXPECT_EQ(t.layoutWording, row.layoutWording);
        EXPECT_EQ(t.layoutKind, row.layoutKind);
    }
    // The inner pair is oneOpening, then layout. The two are not opposites: the cluster slot is
    // false for both, so neither can be worked out from the other.
    const std::pair<DesignSlot, std::pair<bool, bool>> slots[] = {
        {DesignSlot::single, {true, false}},      {DesignSlot::singleCustom, {false, true}},
        {DesignSlot::collage, {false, true}},     {DesignSlot::cluster, {false, false}},
        {DesignSlot::printDesign, {true, false}}, {DesignSlot::canvasDesign, {true, false}},
        {DesignSlot::artPanel, {false, true}},
    };
    for (const auto& [slot, expected] : slots) {
        SCOPED_TRACE(int(slot));
        EXPECT_EQ(traitsOf(slot).oneOpening, expected.first);
        EXPECT_EQ(traitsOf(slot).layout, expected.second);
    }
    for (const ProductCategory category :
         {ProductCategory::framed, ProductCategory::print, ProductCategory::canvas, ProductCategory::artPanel})
        EXPECT_TRUE(traitsOf(category).hangsOnWall) << int(category);
    for (const ProductCategory category : {ProductCategory::album, ProductCategory::printBox, ProductCategory::digital})
        EXPECT_FALSE(traitsOf(category).hangsOnWall) << int(category);
}

class KindTraitsStateTest : public BuyStateTest {};

// The table agrees with the state: a one-opening kind lands in a one-opening slot with one cell, and the
// layout slot edits the layout kind's design.
TEST_F(KindTraitsStateTest, TableAgreesWithTheCurrentDesign) {
    // Single, collage and cluster share the framed category, so the default branch needs the
    // second call to tell them apart; the other three kinds follow from their category alone.
    const auto select = [this](ProductKind kind) {
        switch (kind) {
            case ProductKind::print:
                state->setCategory(ProductCategory::print);
                return;
            case ProductKind::canvas:
                state->setCategory(ProductCategory::canvas);
                return;
            case ProductKind::artPanel:
                state->setCategory(ProductCategory::artPanel);
                return;
            default:
                state->setCategory(ProductCategory::framed);
                state->setFramedKind(kind);
                return;
        }
    };
    for (const KindTraits& t : kKindTraits) {
        SCOPED_TRACE(int(t.kind));
        select(t.kind);
        // Stops the test here on a mismatch, because the checks below read the current design and
        // would otherwise compare one kind's row with another kind's slot.
        ASSERT_EQ(currentKind(*state), t.kind);
        EXPECT_EQ(traitsOf(currentSlot(*state)).oneOpening, t.oneOpening);
        EXPECT_EQ(layoutSlotKind(*state), t.layoutKind);
        // Kinds with several openings have no fixed cell count to compare, so only the one-opening
        // rows are held to exactly 1.
        if (t.oneOpening) {
            EXPECT_EQ(cellCount(*state), 1);
        }
    }
}

}  // namespace
}  // namespace corvane::test
