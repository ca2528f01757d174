/*
 * Checks what framed products and wall art cost, and how the customer's option choices and wording
 * are stored and read. A framed price starts from a layout's own price or from a rate card band,
 * takes the moulding's uplift, and then gains the surcharges of the chosen options. Wall art
 * follows a shorter path with neither uplift nor surcharges. Choices and wording live in text maps
 * keyed by id, where a stored empty string differs from a missing entry.
 */
#include "buy/core/FramedChoices.h"
#include "buy/core/FramedPricing.h"

#include "model/JsonFwd.h"

#include <gtest/gtest.h>

#include <optional>

using namespace corvane;
using namespace corvane::buy;

namespace {

// Builds an enabled card that picks its band by the longer side. The dimension decides whether
// that side is measured on the glass or on the overall size.
RateCard card(PriceDimension dimension, std::vector<std::pair<double, double>> bands) {
    RateCard c;
    c.enabled = true;
    c.rule = BandRule::longestEdge;
    c.dimension = dimension;
    for (const auto& [upTo, price] : bands) c.bands.push_back(PriceBand{.upTo = upTo, .price = price});
    return c;
}

// The uplift is a share of the base price when percent is set, otherwise a flat sum. The width
// matters as well, since it shrinks the glass that a glass card measures.
FrameStyle moulding(double width, double uplift = 0, bool percent = false) {
    FrameStyle f;
    f.name = QStringLiteral("Oak");
    f.widthInchesOverride = width;
    f.priceUplift = uplift;
    f.upliftIsPercent = percent;
    return f;
}

// Each call yields a group with an id of its own, so two of them in one settings object stay apart
// despite the same title. Acrylic has no price entry on purpose: it is a valid choice that costs
// nothing extra.
AlbumOptionGroup glassGroup() {
    AlbumOptionGroup g;
    g.title = QStringLiteral("Glass");
    g.entries = {QStringLiteral("Standard"), QStringLiteral("Museum"), QStringLiteral("Acrylic")};
    g.prices = {{QStringLiteral("Museum"), 40}, {QStringLiteral("Standard"), 5}};
    g.defaultEntry = QStringLiteral("Standard");
    return g;
}

}  // namespace

// Surcharges add up over the groups, each at its stored choice or else its default. Two untouched
// groups give 5 + 5 = 10; Museum in one of them gives 40 + 5 = 45. Were the groups matched by
// title, that one choice would count twice and give 80.
TEST(FramedPricing, optionSurchargesFollowTheEffectiveChoice) {
    AppSettings settings;
    settings.framedOptions = {glassGroup(), glassGroup()};
    const QString first = json::uuidText(settings.framedOptions[0].id);
    const QString second = json::uuidText(settings.framedOptions[1].id);
    const struct {
        const char* name;
        TextMap choices;
        double price;
    } rows[] = {
        {"untouched groups are charged at their default", {}, 10},
        {"a chosen entry replaces the default", {{first, QStringLiteral("Museum")}}, 45},
        {"an entry without a price adds 0", {{first, QStringLiteral("Acrylic")}}, 5},
        {"the explicit none adds 0", {{first, QString()}, {second, QString()}}, 0},
        {"groups with the same title are charged apart", {{second, QStringLiteral("Museum")}}, 45},
    };
    for (const auto& row : rows) EXPECT_DOUBLE_EQ(framedOptionsPrice(settings, row.choices), row.price) << row.name;
    EXPECT_DOUBLE_EQ(framedOptionsPrice(AppSettings{}, {}), 0);
}

TEST(FramedPricing, framedPriceByKindCardLayoutAndMoulding) {
    AppSettings settings;
    // Bands by the longest edge: up to 14 in costs 60, up to 17 costs 80, up to 20 costs 100, beyond 150.
    settings.framedRateCard = card(PriceDimension::glass, {{14, 60}, {17, 80}, {20, 100}, {40, 150}});
    settings.framedOptions = {glassGroup()};  // 5 at its default
    // On 20 × 16 the wide moulding leaves 17 × 13 of glass, so the longest edge 17 costs 80, plus
    // 5 for the option. The hairline one is treated as no moulding and the outer 20 costs 100. The
    // huge one would leave less than nothing, so the glass is 0 and falls in the first band at 60.
    const FrameStyle wide = moulding(1.5), hairline = moulding(0.01), huge = moulding(12);
    // The uplift applies before the surcharge: 100 plus 10% is 110, then 5 more makes 115, not
    // 115.5. The hairline width keeps the card on the outer size, so the uplift is all that
    // changes.
    const FrameStyle percent = moulding(0.01, 10, true), flat = moulding(0.01, 15);
    CustomLayout priced;
    // A layout's own price replaces the card for a cluster too: 300 plus 10% is 330, and the
    // option brings it to 335.
    priced.price = 300;
    CustomLayout unpriced;  // no price of its own: the card prices
    const QSizeF outer(20, 16);

    const struct {
        const char* name;
        ProductKind kind;
        const CustomLayout* layout;
        const FrameStyle* frame;
        bool collagesUseCard;
        PriceDimension dimension;
        double price;
    } rows[] = {
        {"a single on the glass: 17 × 13", ProductKind::single, nullptr, &wide, false, PriceDimension::glass, 85},
        {"a hairline moulding is no glass", ProductKind::single, nullptr, &hairline, false, PriceDimension::glass, 105},
        {"no frame: the outer size", ProductKind::single, nullptr, nullptr, false, PriceDimension::glass, 105},
        {"an overall card ignores the moulding", ProductKind::single, nullptr, &wide, false, PriceDimension::overall,
         105},
        {"a moulding wider than half: glass 0", ProductKind::single, nullptr, &huge, false, PriceDimension::glass, 65},
        {"a percent uplift", ProductKind::single, nullptr, &percent, false, PriceDimension::glass, 115},
        {"a flat uplift", ProductKind::single, nullptr, &flat, false, PriceDimension::glass, 120},
        {"a collage without the card: surcharges", ProductKind::collage, nullptr, &flat, false, PriceDimension::glass,
         5},
        {"a collage with the card", ProductKind::collage, nullptr, &flat, true, PriceDimension::glass, 120},
        {"a cluster never takes the card", ProductKind::cluster, nullptr, &flat, true, PriceDimension::glass, 5},
        {"a priced layout with the uplift", ProductKind::cluster, &priced, &percent, false, PriceDimension::glass, 335},
        {"an unpriced layout falls to the card", ProductKind::single, &unpriced, nullptr, false, PriceDimension::glass,
         105},
    };
    for (const auto& row : rows) {
        // The settings object is shared by the rows, so both fields are written on each pass;
        // otherwise a row would inherit the previous row's card rules.
        settings.collagesUseFramedCard = row.collagesUseCard;
        settings.framedRateCard.dimension = row.dimension;
        const FramedPriceInput input{.kind = row.kind, .outer = outer, .layout = row.layout, .frame = row.frame};
        EXPECT_DOUBLE_EQ(framedPrice(settings, input, {}), row.price) << row.name;
    }

    // With a base of 0 the flat uplift of 15 is left out, and just the option's 5 remains. A card
    // that is switched off ends the same way.
    settings.framedRateCard = card(PriceDimension::glass, {{40, 0}});
    const FramedPriceInput zero{.kind = ProductKind::single, .outer = outer, .frame = &flat};
    EXPECT_DOUBLE_EQ(framedPrice(settings, zero, {}), 5) << "a price of 0 takes no uplift";
    settings.framedRateCard.enabled = false;
    EXPECT_DOUBLE_EQ(framedPrice(settings, zero, {}), 5) << "a card that is off prices nothing";
}

TEST(FramedPricing, wallArtTakesItsLayoutPriceElseItsOwnCardOnTheArea) {
    AppSettings settings;
    settings.wallArtRateCard = card(PriceDimension::overall, {{30, 200}, {60, 350}});
    // Wall art ignores framed options: the results below stay at 200 and 350, without the 5 of the
    // default glass.
    settings.framedOptions = {glassGroup()};
    CollageDesign panel;    // a 2 × 2 grid of 10 in openings 0.5 in apart: 20.5 in square
    panel.mountInches = 5;  // the mount does not count
    EXPECT_DOUBLE_EQ(wallArtPrice(settings, panel, {}), 200);

    CustomLayout layout;
    layout.cells = {LayoutCell{}};
    // The locked size sets the area. At 40 × 20 the longest edge is past the 30 in band and lands
    // in the one for 350.
    layout.lockSize = true;
    layout.lockedWidthInches = 40;
    layout.lockedHeightInches = 20;
    panel.customLayoutID = layout.id;
    EXPECT_DOUBLE_EQ(wallArtPrice(settings, panel, {layout}), 350) << "an unpriced layout: the card on 40 × 20";
    layout.price = 90;
    EXPECT_DOUBLE_EQ(wallArtPrice(settings, panel, {layout}), 90) << "a priced layout ignores the card";
    settings.wallArtRateCard.enabled = false;
    // The layout still has its price of 90, so the design must let go of it before the disabled
    // card can show through as 0.
    panel.customLayoutID.reset();
    EXPECT_DOUBLE_EQ(wallArtPrice(settings, panel, {layout}), 0);
}

// A lookup takes the stored entry first, whatever it holds, and turns to the group's default only
// when there is no entry. A choice that is no longer among the group's entries is still returned
// as stored, so the reader must not expect a listed entry.
TEST(FramedChoices, theStoredChoiceWinsEvenWhenEmptyElseTheDefault) {
    AppSettings settings;
    settings.framedOptions = {glassGroup()};
    const QUuid id = settings.framedOptions[0].id;
    TextMap choices;
    EXPECT_EQ(framedOptionChoice(settings, choices, id), QStringLiteral("Standard"));
    setFramedOptionChoice(choices, id, QString());
    EXPECT_EQ(framedOptionChoice(settings, choices, id), QString()) << "picking none overrides the default";
    EXPECT_EQ(choices.begin()->first, json::uuidText(id));
    setFramedOptionChoice(choices, id, QStringLiteral("Withdrawn"));
    EXPECT_EQ(framedOptionChoice(settings, choices, id), QStringLiteral("Withdrawn"));
    EXPECT_EQ(framedOptionChoice(settings, {}, QUuid::createUuid()), QString()) << "a group the settings lost";

    TextMap wording;
    EXPECT_EQ(framedTextValue(wording, id), QString());
    // Wording is stored and read back with its spaces; trimming is left to the code that builds
    // the cart lines.
    setFramedTextValue(wording, id, QStringLiteral(" Ada "));
    EXPECT_EQ(framedTextValue(wording, id), QStringLiteral(" Ada "));
}

// Two conditions must both hold: the kind is a framed one, and the settings have something to ask.
// A single text field is enough for the second, without any option group.
TEST(FramedChoices, theSectionShowsForFramedKindsWithSomethingToAsk) {
    AppSettings none, fields;
    fields.framedTextFields = {AlbumTextField{.title = QStringLiteral("Name")}};
    for (const ProductKind kind : {ProductKind::single, ProductKind::collage, ProductKind::cluster}) {
        EXPECT_FALSE(showsFramedOptionFields(none, kind));
        EXPECT_TRUE(showsFramedOptionFields(fields, kind));
    }
    for (const ProductKind kind : {ProductKind::print, ProductKind::canvas, ProductKind::artPanel})
        EXPECT_FALSE(showsFramedOptionFields(fields, kind));
}
