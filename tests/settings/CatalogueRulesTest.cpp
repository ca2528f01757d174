// The rules under the Products & Pricing editors, as tables: band creation, option entries and prices,
// product types (at least one on, the order stored whole, names), built-in layout keys, the frame count.
#include "model/AppSettings.h"
#include "settings/catalogue/CatalogueRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvane::test {
namespace {

using namespace corvane::settings;

// Keeps the bounds in the order given, sorted or not. The price of 5 differs from the 0 a new band
// must have, and the fresh ids let a test remove one band by id.
RateCard cardWithBounds(std::vector<double> bounds) {
    RateCard card;
    for (double bound : bounds) card.bands.push_back({QUuid::createUuid(), bound, 5});
    return card;
}

// A new bound is the largest bound plus 8, wherever that stands in the list: {16, 50, 24} gives 50
// + 8 = 58. The 16 is for an empty card only and is no lower limit, as {-4} gives 4.
TEST(CatalogueRules, aNewBandStartsAt16ThenTopsTheLargestByEightAndIsNeverSorted) {
    const struct {
        std::vector<double> bounds;
        double expected;
    } rows[] = {
        {{}, 16}, {{16}, 24}, {{16, 24}, 32}, {{16, 50, 24}, 58}, {{100, 16}, 108}, {{-4}, 4}, {{30, 30}, 38},
    };
    for (const auto& row : rows) {
        RateCard card = cardWithBounds(row.bounds);
        // The rule only proposes a band; appending it is left to the caller, as done below.
        const PriceBand band = nextPriceBand(card);
        EXPECT_EQ(band.upTo, row.expected) << row.bounds.size();
        EXPECT_EQ(band.price, 0);
        EXPECT_FALSE(band.id.isNull());
        card.bands.push_back(band);
        // Appended last, the stored order untouched.
        for (std::size_t i = 0; i < row.bounds.size(); ++i) EXPECT_EQ(card.bands[i].upTo, row.bounds[i]);
    }
    RateCard card = cardWithBounds({16, 24});
    removePriceBand(card, card.bands[0].id);
    ASSERT_EQ(card.bands.size(), 1u);
    EXPECT_EQ(card.bands[0].upTo, 24);
    // After the first removal the band of 24 has moved to index 0, so this call empties the card.
    removePriceBand(card, card.bands[0].id);
    EXPECT_EQ(nextPriceBand(card).upTo, 16) << "an emptied card starts again at 16";
}

TEST(CatalogueRules, optionEntriesAreTrimmedUniqueAndPricedWithoutZeros) {
    AlbumOptionGroup group = newOptionGroup();
    EXPECT_EQ(group.title, "New option");
    // All rows run on one group, so their order matters: the second "Glass" is refused because the
    // first is stored. The text is trimmed before it is compared, and the comparison is
    // case-sensitive. A line break inside an entry survives, as trimming touches the ends only.
    const struct {
        QString typed;
        bool added;
    } adds[] = {
        {"  Glass \t", true}, {"Glass", false},      {"glass", true},         {" \t ", false},
        {"", false},          {"Line\nbreak", true}, {" Museum glass", true},
    };
    for (const auto& add : adds) EXPECT_EQ(addOptionEntry(group, add.typed), add.added) << add.typed.toStdString();
    EXPECT_EQ(group.entries, (std::vector<QString>{"Glass", "glass", "Line\nbreak", "Museum glass"}));

    // The rows overwrite one price in turn. Zero removes the stored price, a negative one is kept,
    // and NaN or infinity changes nothing, which is why those two rows still expect the 1e308 of
    // the row before them.
    const struct {
        double price;
        std::optional<double> stored;
    } prices[] = {
        {12.5, 12.5},
        {0, std::nullopt},
        {-5, -5},
        {1e308, 1e308},
        {std::numeric_limits<double>::quiet_NaN(), 1e308},
        {std::numeric_limits<double>::infinity(), 1e308},
        {0.0, std::nullopt},
    };
    for (const auto& row : prices) {
        setOptionEntryPrice(group, "Glass", row.price);
        // Looks into the map instead of calling price(), which returns 0 for a missing price and
        // so could not show that a zero was removed and not stored.
        const auto it = group.prices.find("Glass");
        EXPECT_EQ(it == group.prices.end() ? std::nullopt : std::optional(it->second), row.stored) << row.price;
    }
    EXPECT_EQ(group.price("Glass"), 0) << "a removed price reads as 0";

    // The price is set here so that the removal further down can show that an entry takes its
    // price along with its default.
    setOptionEntryPrice(group, "Museum glass", 40);
    toggleDefaultEntry(group, "Museum glass");
    EXPECT_EQ(group.defaultEntry, "Museum glass");
    toggleDefaultEntry(group, "glass");
    EXPECT_EQ(group.defaultEntry, "glass") << "another star moves the default";
    toggleDefaultEntry(group, "glass");
    EXPECT_EQ(group.defaultEntry, "") << "the filled star clears it";
    // The default was just cleared, so this sets it again before the entry is removed.
    toggleDefaultEntry(group, "Museum glass");
    removeOptionEntry(group, "Museum glass");
    EXPECT_EQ(group.defaultEntry, "");
    EXPECT_FALSE(group.prices.contains("Museum glass"));

    // Stored data may repeat an entry: one removal takes every copy; another entry's default stays.
    group.entries = {"A", "B", "A"};
    group.defaultEntry = "B";
    removeOptionEntry(group, "A");
    EXPECT_EQ(group.entries, (std::vector<QString>{"B"}));
    EXPECT_EQ(group.defaultEntry, "B");
}

// The boolean result says whether the wanted state holds, not whether the list changed: turning on
// a type that is already on returns true and adds nothing, while turning off the last one returns
// false.
TEST(CatalogueRules, productTypesKeepOneOnAndStoreTheWholeOrder) {
    AppSettings settings;
    settings.enabledProductCategories = {"Framed", "Album"};
    EXPECT_TRUE(setProductCategoryEnabled(settings, ProductCategory::framed, false));
    EXPECT_EQ(settings.enabledProductCategories, (std::vector<QString>{"Album"}));
    EXPECT_FALSE(setProductCategoryEnabled(settings, ProductCategory::album, false)) << "the last one stays on";
    EXPECT_EQ(settings.enabledProductCategories, (std::vector<QString>{"Album"}));
    EXPECT_TRUE(setProductCategoryEnabled(settings, ProductCategory::album, true));
    EXPECT_EQ(settings.enabledProductCategories.size(), 1u) << "turning on what is on adds nothing";
    // The count is of entries, whatever they name.
    settings.enabledProductCategories = {"Album", "Nonsense"};
    // With two entries stored one may go, although the one that stays names no known type.
    EXPECT_TRUE(setProductCategoryEnabled(settings, ProductCategory::album, false));
    EXPECT_EQ(settings.enabledProductCategories, (std::vector<QString>{"Nonsense"}));

    const std::vector<QString> all = AppSettings::allCategoryTexts();
    const struct {
        std::vector<QString> order;
        // The position counts in the completed order, not in the stored one. {"Album"} is first
        // filled up to Album, Framed, Print and so on, then Album moves down one. From {"Bogus",
        // "Digital"} the unknown text is dropped, leaving Digital, Framed, Print and so on;
        // position 1 is then Framed, which moves up.
        int position, step;
        bool moved;
        std::vector<QString> stored;
    } moves[] = {
        {all, 0, 1, true, {"Print", "Framed", "Canvas", "Wall Art", "Album", "Print box", "Digital"}},
        {all, 0, -1, false, all},
        {all, 6, 1, false, all},
        {{"Album"}, 0, 1, true, {"Framed", "Album", "Print", "Canvas", "Wall Art", "Print box", "Digital"}},
        {{"Bogus", "Digital"}, 1, -1, true, {"Framed", "Digital", "Print", "Canvas", "Wall Art", "Album", "Print box"}},
        {all, 9, -1, false, all},
    };
    for (const auto& move : moves) {
        // Set afresh for each row, so no move builds on the one before.
        settings.productOrder = move.order;
        EXPECT_EQ(moveProductCategory(settings, move.position, move.step), move.moved) << move.position;
        // A refused move, past either end or from a position beyond the seven types, must leave
        // the stored order alone.
        if (move.moved)
            EXPECT_EQ(settings.productOrder, move.stored) << move.position;
        else
            EXPECT_EQ(settings.productOrder, move.order);
    }

    // The names are stored as typed, outer spaces included; only a blank text counts as no name.
    // The rows run in sequence, so each blank one removes the name stored by the row before it.
    const struct {
        QString typed;
        std::optional<QString> stored;
    } names[] = {{" Frames ", " Frames "}, {"   \t", std::nullopt}, {"Wall", "Wall"}, {"", std::nullopt}};
    for (const auto& name : names) {
        setProductCategoryName(settings, ProductCategory::framed, name.typed);
        // The map is keyed by the type's stored text, so an absent key means the type goes by its
        // built-in name.
        const auto it = settings.productCategoryNames.find("Framed");
        EXPECT_EQ(it == settings.productCategoryNames.end() ? std::nullopt : std::optional(it->second), name.stored);
    }
}

TEST(CatalogueRules, builtInLayoutKeysAreHiddenOncePerKindAndFrameCountsRead) {
    AppSettings settings;
    const GridLayout& grid = GridLayout::collageLayouts()[0];
    const QString collage = builtInLayoutKey("collage:", grid);
    // The same grid under another prefix, which gives a second key. Hiding it for one kind
    // therefore leaves it on offer for the other.
    const QString wallArt = builtInLayoutKey("artPanel:", grid);
    EXPECT_EQ(collage, "collage:" + grid.id);
    setBuiltInLayoutVisible(settings, collage, false);
    // Hiding twice must not store the key twice.
    setBuiltInLayoutVisible(settings, collage, false);
    EXPECT_EQ(settings.hiddenDefaultLayouts, (std::vector<QString>{collage}));
    setBuiltInLayoutVisible(settings, wallArt, false);
    setBuiltInLayoutVisible(settings, collage, true);
    EXPECT_EQ(settings.hiddenDefaultLayouts, (std::vector<QString>{wallArt})) << "the kinds never share a key";

    // Only exactly 1 takes the singular; 21 guards against a rule that looks at the last digit.
    const std::pair<std::int64_t, QString> counts[] = {
        {0, "0 frames"}, {1, "1 frame"}, {2, "2 frames"}, {21, "21 frames"}};
    for (const auto& [count, text] : counts) EXPECT_EQ(frameCountText(count), text);

    const MountColour mount = newMountColour();
    EXPECT_EQ(mount.name, "New mount");
    EXPECT_EQ(mount.fillHex, "#FFFFFF");
    EXPECT_FALSE(mount.keylineHex);
    // The keyline is optional: switching it on starts with white, switching it off leaves no value
    // instead of an empty text.
    EXPECT_EQ(keylineFor(true), "#FFFFFF");
    EXPECT_EQ(keylineFor(false), std::nullopt);
}

}  // namespace
}  // namespace corvane::test
