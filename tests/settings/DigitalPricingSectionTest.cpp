// The "Digital file pricing" section: the Flat/Range rule, adding, editing and deleting tiers, what the
// settings then hold, and which tier the lookup then finds.
#include "ListSectionFixture.h"

#include "settings/fields/NumberField.h"
#include "settings/sections/DigitalPricingSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/account/AccountControls.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <limits>

namespace corvane::test {
namespace {

using namespace corvane::settings;

// Checks the Flat and Range rule on bare tiers first, then the same rule and the editing of tiers
// through the section's own controls. The section tests open the card on a settings page, drive
// its buttons, picker and fields, and read the result back from the store's settings, so each step
// covers the path from widget to stored tier and back to the row's text. Lookups by count then
// show which stored tier applies. Steps within a test build on the tier the earlier steps left
// behind.
TEST(TierKindTest, ChoosingAKindSetsTheMaximum) {
    constexpr std::int64_t top = std::numeric_limits<std::int64_t>::max();
    const struct {
        std::int64_t minQty;
        std::optional<std::int64_t> maxQty;
        bool range;
        // A tier without a maximum is Flat. For {5, 10} the result is max(5, 10) + 1 = 11, so
        // choosing Range on a tier that already has a maximum still moves it. The largest count
        // has no successor: adding one would overflow the signed type, so the maximum stays equal
        // to the minimum.
        std::optional<std::int64_t> expected;
    } cases[] = {
        {5, 5, false, std::nullopt},  // Flat clears the maximum
        {5, std::nullopt, true, 6},   // from Flat: one above the count
        {5, 10, true, 11},
        {10, 3, true, 11},  // the larger of the two, plus one
        {-4, std::nullopt, true, -3},
        {top, std::nullopt, true, top},  // nothing above the largest count
    };
    for (const auto& row : cases) {
        DigitalPriceTier tier{QUuid::createUuid(), 0, row.minQty, row.maxQty};
        chooseTierKind(tier, row.range);
        EXPECT_EQ(tier.maxQty, row.expected) << row.minQty;
        EXPECT_EQ(tier.minQty, row.minQty);
    }
}

class DigitalPricingSectionTest : public ListSectionTest {
protected:
    DigitalPricingSection& open() {
        return ListSectionTest::open<DigitalPricingSection>(SettingsTab::products, "digitalPricing");
    }
};

TEST_F(DigitalPricingSectionTest, AddsSwitchesEditsAndDeletesTiers) {
    DigitalPricingSection& section = open();
    EXPECT_EQ(section.emptyCaption(), nullptr) << "the top caption is the only text";
    section.addButton()->click();
    ASSERT_EQ(settings().digitalPriceTiers.size(), 1u);
    EXPECT_EQ(settings().digitalPriceTiers[0].minQty, 5);
    EXPECT_EQ(settings().digitalPriceTiers[0].maxQty, 5);
    EXPECT_EQ(settings().digitalPriceTiers[0].price, 0);
    // This pointer is used until the tier is deleted, so edits to a tier have to keep its row
    // widget rather than make a new one.
    DigitalTierRow* row = section.row(0);
    // Index 1 is Range. A new tier runs from 5 to 5, and having a maximum at all makes it a range,
    // even one equal to the minimum.
    EXPECT_EQ(row->kindPicker()->currentIndex(), 1);
    EXPECT_EQ(row->currencyLabel()->text(), QStringLiteral("GBP"));
    EXPECT_EQ(row->minField()->lineEdit()->text(), QStringLiteral("5"));
    EXPECT_FALSE(row->maxField()->isHidden());
    EXPECT_EQ(row->maxField()->lineEdit()->text(), QStringLiteral("5"));
    // Both bounds are inclusive, or a tier from 5 to 5 would match no count.
    EXPECT_EQ(settings().digitalPriceTier(5)->id, settings().digitalPriceTiers[0].id);

    // Flat hides the maximum and clears it; Range brings it back one above the count.
    QTest::mouseClick(row->kindPicker(), Qt::LeftButton, {}, row->kindPicker()->segmentRect(0).center().toPoint());
    EXPECT_FALSE(settings().digitalPriceTiers[0].maxQty.has_value());
    EXPECT_TRUE(row->maxField()->isHidden());
    QTest::mouseClick(row->kindPicker(), Qt::LeftButton, {}, row->kindPicker()->segmentRect(1).center().toPoint());
    EXPECT_EQ(settings().digitalPriceTiers[0].maxQty, 6);
    EXPECT_EQ(row->maxField()->lineEdit()->text(), QStringLiteral("6"));

    // Counts are stored as typed, whatever their order; fractions and words are refused.
    commit(row->minField(), QStringLiteral("10"));
    commit(row->maxField(), QStringLiteral("3"));
    commit(row->priceField(), QStringLiteral("40"));
    EXPECT_EQ(settings().digitalPriceTiers[0].minQty, 10);
    EXPECT_EQ(settings().digitalPriceTiers[0].maxQty, 3);
    EXPECT_EQ(settings().digitalPriceTiers[0].price, 40);
    // The minimum has to be a whole number that fits 64 bits, which 1e30 does not. A refused
    // entry, the empty one included, leaves the store alone and puts the last good count back in
    // the field.
    for (const char* refused : {"2.5", "ten", "", "1e30"}) {
        commit(row->minField(), QString::fromLatin1(refused));
        EXPECT_EQ(settings().digitalPriceTiers[0].minQty, 10) << refused;
        EXPECT_EQ(row->minField()->lineEdit()->text(), QStringLiteral("10")) << refused;
    }
    commit(row->minField(), QStringLiteral("-2"));
    EXPECT_EQ(settings().digitalPriceTiers[0].minQty, -2);
    EXPECT_TRUE(store->catalogue().globalsDirty());
    savePicture(QStringLiteral("settings-digital-pricing.png"));

    section.row(0)->deleteButton()->click();
    EXPECT_TRUE(settings().digitalPriceTiers.empty());
    EXPECT_TRUE(section.rows().empty());
    EXPECT_EQ(count(), 0);
}

TEST_F(DigitalPricingSectionTest, TheEarlierOfTwoEqualTiersWinsUntilDeleted) {
    DigitalPricingSection& section = open();
    section.addButton()->click();
    section.addButton()->click();
    // The tiers become 5 to 10 and 8 to 13. Both hold 9 and both span 5, so neither the match nor
    // the width separates them, and the place in the list decides.
    commit(section.row(0)->maxField(), QStringLiteral("10"));
    commit(section.row(1)->minField(), QStringLiteral("8"));
    commit(section.row(1)->maxField(), QStringLiteral("13"));
    // Copied before the deletion, which moves this tier from index 1 to index 0.
    const QUuid second = settings().digitalPriceTiers[1].id;
    EXPECT_EQ(settings().digitalPriceTier(9)->id, settings().digitalPriceTiers[0].id);
    section.row(0)->deleteButton()->click();
    EXPECT_EQ(settings().digitalPriceTier(9)->id, second);
    EXPECT_EQ(count(), 1);
}

}  // namespace
}  // namespace corvane::test
