/*
 * Checks how a price is found from a frame's width and height, either through the bands of a rate
 * card or through a list of preset sizes. A card reduces the two sides to one number by its rule
 * and looks that number up in its bands, giving no price when it is off or has no bands. The
 * presets compare both sides and give 0 when nothing matches. The rest fixes the labels, the order
 * in which rules are offered, and the stored JSON form.
 */
#include "model/Json.h"
#include "model/RateCard.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {
// Builds an enabled card and keeps the bands in the order given, so tests can pass them unsorted
// or with equal limits. Each band gets a new identifier, so two cards built from the same numbers
// are not equal.
RateCard card(BandRule rule, std::vector<std::pair<double, double>> bands) {
    RateCard c;
    c.enabled = true;
    c.rule = rule;
    for (auto [upTo, price] : bands) c.bands.push_back(PriceBand{QUuid::createUuid(), upTo, price});
    return c;
}
}  // namespace

TEST(RateCard, bandPrices) {
    // The bands are out of order on purpose: 18 by 12 must find the 20 band and cost 60, although
    // the 30 band comes first and would also fit.
    const RateCard longest = card(BandRule::longestEdge, {{30, 90}, {20, 60}});
    const RateCard united = card(BandRule::unitedInches, {{30, 50}, {40, 70}});
    const RateCard area = card(BandRule::area, {{275, 1}, {276, 2}, {300, 3}});
    const RateCard tie = card(BandRule::longestEdge, {{20, 11}, {20, 22}});
    struct Row {
        const RateCard* card;
        double w, h;
        double expected;
    };
    // A limit includes its own value plus a small tolerance: 20.00005 still counts as 20, but
    // 20.001 moves up to the 30 band. By united inches, 16 + 12 = 28 costs 50 and 20 + 16 = 36
    // costs 70. By area, 23 x 12 = 276 lands exactly on the second band. Of two bands with the
    // same limit, the first one given wins.
    const Row rows[] = {
        {&longest, 18, 12, 60},   {&longest, 20, 12, 60}, {&longest, 20.00005, 12, 60}, {&longest, 20.001, 12, 90},
        {&longest, 31, 12, 90},  // beyond every band: the last band
        {&united, 16, 12, 50},    {&united, 20, 16, 70},  {&area, 23, 12, 2},           {&tie, 10, 10, 11},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.w << " x " << row.h);
        auto price = row.card->price(row.w, row.h);
        ASSERT_TRUE(price);
        EXPECT_EQ(*price, row.expected);
    }
    EXPECT_EQ(longest.bands[0].upTo, 30);  // asking leaves the stored order alone
}

// The result is empty, not zero, so a caller can tell a missing price from a free item.
TEST(RateCard, noPriceWhenOffOrEmpty) {
    RateCard off = card(BandRule::longestEdge, {{20, 60}});
    off.enabled = false;
    EXPECT_FALSE(off.price(10, 10));
    EXPECT_FALSE(card(BandRule::longestEdge, {}).price(10, 10));
}

TEST(RateCard, editorsNameTheRulesAndDimensionsInTheirOfferedOrder) {
    const struct {
        BandRule rule;
        const char* label;
        const char* unit;
    } rules[] = {
        {BandRule::longestEdge, "Longest edge", "in"},
        {BandRule::unitedInches, "United inches (W + H)", "in"},
        {BandRule::area, "Area (sq in)", "sq in"},
    };
    ASSERT_EQ(kBandRules.size(), std::size(rules));
    for (std::size_t i = 0; i < std::size(rules); ++i) {
        SCOPED_TRACE(rules[i].label);
        EXPECT_EQ(kBandRules[i], rules[i].rule) << "offered in this order";
        EXPECT_EQ(bandRuleLabel(rules[i].rule), rules[i].label);
        EXPECT_EQ(bandUnitLabel(rules[i].rule), rules[i].unit);
    }
    const struct {
        PriceDimension dimension;
        const char* label;
    } dimensions[] = {{PriceDimension::glass, "Glass size"}, {PriceDimension::overall, "Overall size"}};
    ASSERT_EQ(kPriceDimensions.size(), std::size(dimensions));
    for (std::size_t i = 0; i < std::size(dimensions); ++i) {
        EXPECT_EQ(kPriceDimensions[i], dimensions[i].dimension);
        EXPECT_EQ(priceDimensionLabel(dimensions[i].dimension), dimensions[i].label);
    }
}

TEST(RateCard, jsonRules) {
    auto empty = json::parse<RateCard>("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(*empty, RateCard{});
    // The exact text is compared, so renaming or reordering a key breaks this test.
    EXPECT_EQ(*json::serialize(RateCard{}), R"({"enabled":false,"rule":"longestEdge","dimension":"glass","bands":[]})");
    // A null rule counts as missing and takes the default, whereas an unknown rule text fails the
    // whole card.
    EXPECT_EQ(json::parse<RateCard>(R"({"rule":null})")->rule, BandRule::longestEdge);
    EXPECT_FALSE(json::parse<RateCard>(R"({"rule":"longest"})"));
    EXPECT_FALSE(json::parse<RateCard>(R"({"bands":[{"upTo":"20"}]})"));

    auto band = json::parse<PriceBand>("{}");
    EXPECT_EQ(band->upTo, 20);
    EXPECT_EQ(band->price, 0);
    auto size = json::parse<SizePreset>("{}");
    EXPECT_EQ(size->widthInches, 10);
    EXPECT_EQ(size->heightInches, 8);
    EXPECT_NE(json::parse<SizePreset>("{}")->id, size->id);

    const RateCard c = card(BandRule::area, {{100, 5}});
    EXPECT_EQ(*json::parse<RateCard>(*json::serialize(c)), c);
}

// Both presets fit either way round, so the first in the list answers both queries with 15, even
// for 8 by 10, which the second matches directly. A side may be off by about 0.01: 10.009 matches
// and 10.011 does not.
TEST(RateCard, presetPriceMatchesEitherOrientation) {
    std::vector<SizePreset> presets = {{QUuid::createUuid(), 10, 8, 15}, {QUuid::createUuid(), 8, 10, 20}};
    EXPECT_EQ(presetPrice(presets, 8, 10), 15);
    EXPECT_EQ(presetPrice(presets, 10, 8), 15);
    EXPECT_EQ(presetPrice(presets, 10.009, 8), 15);
    EXPECT_EQ(presetPrice(presets, 10.011, 8), 0);
    EXPECT_EQ(presetPrice(presets, 12, 8), 0);
}
