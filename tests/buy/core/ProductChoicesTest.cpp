// Album and print-box designs resolved against the catalogue: types, sizes and colours with their fallbacks,
// option choices, completeness for the cart and a type's defaults, as pure functions of the settings.
#include "buy/core/AlbumChoices.h"
#include "buy/core/CatalogueChoices.h"
#include "buy/core/PrintBoxChoices.h"
#include "model/AppSettings.h"
#include "model/JsonFwd.h"

#include "CatalogueColour.h"

#include <gtest/gtest.h>

namespace corvane::buy {
namespace {

// Entry "40" adds 30 and "20" has no price, so the price shows which entry was taken.
AlbumOptionGroup group(QString defaultEntry) {
    AlbumOptionGroup g;
    g.title = QStringLiteral("Pages");
    g.entries = {QStringLiteral("20"), QStringLiteral("40")};
    g.prices = {{QStringLiteral("40"), 30.0}};
    g.defaultEntry = std::move(defaultEntry);
    return g;
}

TEST(ProductChoices, AnEmptyCatalogueStillGivesSomethingToDraw) {
    AppSettings settings;
    settings.albumTypes.clear();
    settings.printBoxTypes.clear();
    const AlbumDesign album;
    const AlbumType type = currentAlbumType(settings, album);
    EXPECT_EQ(type.name, QStringLiteral("Album"));
    EXPECT_TRUE(type.allowPhotoCover && type.hasSpine && type.hasRibbon);
    EXPECT_EQ(type.boxMode, AlbumBoxMode::clear);
    EXPECT_FALSE(currentAlbumSize(type, album));
    EXPECT_EQ(albumAspect(settings, album), 1.0);
    // An empty colour list gives a grey with a dash for its name, so callers need no branch of
    // their own for a missing colour.
    const AlbumColour grey = albumColour(type.coverColours, std::nullopt);
    EXPECT_EQ(grey.name, QStringLiteral("—"));
    EXPECT_EQ(grey.hex, QStringLiteral("#888888"));
    EXPECT_EQ(grey.material, QStringLiteral("Cloud Leatherette"));
    EXPECT_TRUE(grey.code.isEmpty() && grey.texture.isEmpty());
    EXPECT_NE(currentAlbumType(settings, album).id, type.id);  // never the same stored value

    const PrintBoxDesign box;
    const PrintBoxType boxType = currentPrintBoxType(settings, box);
    EXPECT_EQ(boxType.name, QStringLiteral("Print box"));
    EXPECT_EQ(std::tuple(boxType.logoScale, boxType.logoX, boxType.logoY, boxType.textX, boxType.textY),
              std::tuple(0.5, 0.5, 0.42, 0.5, 0.85));
    EXPECT_FALSE(boxType.logoPath);
    EXPECT_FALSE(canAddPrintBox(settings, box));
}

TEST(ProductChoices, TypeSizeAndColourFallBackInOrder) {
    // Two types are marked as default so that the test can tell the earliest one from the last;
    // the unmarked one comes first in the list so that plain order cannot pass for the default.
    AlbumType first, marked, later;
    marked.isDefault = later.isDefault = true;
    first.sizes = {AlbumSize{.widthInches = 12, .heightInches = 8}, AlbumSize{.widthInches = 10, .heightInches = 10}};
    first.coverColours = {catalogueColour("Black"), catalogueColour("White")};
    AppSettings settings;
    settings.albumTypes = {first, marked, later};

    AlbumDesign design;
    EXPECT_EQ(currentAlbumType(settings, design).id, marked.id);  // no type: the earliest default
    design.typeID = first.id;
    design.sizeID = first.sizes[1].id;
    design.coverColourID = first.coverColours[1].id;
    EXPECT_EQ(currentAlbumType(settings, design).id, first.id);
    EXPECT_EQ(currentAlbumSize(first, design)->id, first.sizes[1].id);
    EXPECT_EQ(albumColour(first.coverColours, design.coverColourID).name, QStringLiteral("White"));

    design.sizeID = design.coverColourID = QUuid::createUuid();  // stale: the first of each list
    // The stale size falls back to 12 × 8, and 12 / 8 = 1.5. The second size is square and would
    // give 1.0.
    EXPECT_EQ(albumAspect(settings, design), 1.5);
    EXPECT_EQ(albumColour(first.coverColours, design.coverColourID).name, QStringLiteral("Black"));

    design.typeID = QUuid::createUuid();  // a deleted type
    EXPECT_EQ(currentAlbumType(settings, design).id, marked.id);
    // The design still names the deleted type, and now no type is marked as default, so the last
    // step of the fallback is reached.
    settings.albumTypes = {first, AlbumType{}};
    EXPECT_EQ(currentAlbumType(settings, design).id, first.id);  // no default: the first

    // The aspect is width over height. A height of 0 gives 1.0 instead of a division by zero,
    // while a width of 0 is divided as usual and gives 0.
    const struct { double width, height, aspect; } aspects[] = {{12, 8, 1.5}, {8, 0, 1.0}, {0, 8, 0.0}};
    for (const auto& a : aspects)
        EXPECT_EQ(sizeAspect(AlbumSize{.widthInches = a.width, .heightInches = a.height}), a.aspect);
}

TEST(ProductChoices, OptionChoicesFallBackToTheDefaultOnlyWhenNothingIsStored) {
    const AlbumOptionGroup pages = group(QStringLiteral("40"));
    const std::vector<AlbumOptionGroup> groups{pages};
    std::map<QString, QString> choices;
    EXPECT_EQ(optionChoice(groups, choices, pages.id), QStringLiteral("40"));
    EXPECT_EQ(optionsPrice(groups, choices), 30.0);
    // Storing an empty string creates an entry, and that entry hides the default: the price drops
    // from 30 to 0. Removing the entry, not emptying it, is what would bring the default back.
    setKeyedText(choices, pages.id, QString());
    EXPECT_EQ(choices.begin()->first, json::uuidText(pages.id));
    EXPECT_EQ(optionChoice(groups, choices, pages.id), QString());  // a stored empty choice is no choice
    EXPECT_EQ(optionsPrice(groups, choices), 0.0);
    // An id outside the groups has no default to fall back on and gives an empty string.
    EXPECT_EQ(optionChoice(groups, {}, QUuid::createUuid()), QString());
}

TEST(ProductChoices, CompletenessForTheCart) {
    AlbumType type;
    AlbumTextField names{.title = QStringLiteral("Names"), .required = true};
    // The type holds a copy of the field with the same id, so names.id still finds the wording
    // further down.
    type.textFields = {names, AlbumTextField{.title = QStringLiteral("Date")}};
    AppSettings settings;
    settings.albumTypes = {type};
    PrintBoxType boxType;
    boxType.textFields = type.textFields;
    // A box type needs at least one size before a box can be added. The album type above has none,
    // yet its albums can still be complete.
    boxType.sizes = {AlbumSize{}};
    settings.printBoxTypes = {boxType};

    // Required wording must hold more than spaces and tabs, though a lone line break passes. A
    // photo cover without a photo blocks the album only where the type allows photo covers;
    // otherwise the flag in the design is ignored.
    const struct {
        const char* wording;
        bool photoCover, withPhoto, allowPhotoCover, complete;
    } cases[] = {
        {"Ann", false, false, true, true}, {"  \t ", false, false, true, false}, {"\n", false, false, true, true},
        {"Ann", true, false, true, false}, {"Ann", true, false, false, true},    {"Ann", true, true, true, true},
    };
    for (const auto& c : cases) {
        settings.albumTypes[0].allowPhotoCover = c.allowPhotoCover;
        // The album names no type, so it resolves to the single type in the settings, whose cover
        // rule was just set.
        AlbumDesign album;
        album.usePhotoCover = c.photoCover;
        if (c.withPhoto) album.coverImageID = QUuid::createUuid();
        setKeyedText(album.textValues, names.id, QString::fromUtf8(c.wording));
        EXPECT_EQ(canAddAlbum(settings, album), c.complete) << c.wording << c.photoCover << c.allowPhotoCover;
        // Boxes have no photo cover, so the expected result of those rows says nothing about them.
        if (c.photoCover) continue;
        PrintBoxDesign box;
        box.textValues = album.textValues;
        EXPECT_EQ(canAddPrintBox(settings, box), c.complete) << c.wording;
    }
    settings.printBoxTypes[0].sizes.clear();  // unlike the album, a box needs a size
    PrintBoxDesign filled;
    setKeyedText(filled.textValues, names.id, QStringLiteral("Ann"));
    EXPECT_FALSE(canAddPrintBox(settings, filled));
}

TEST(ProductChoices, PickingATypeResetsWhatBelongsToTheType) {
    AlbumType type;
    type.sizes = {AlbumSize{}, AlbumSize{}};
    type.coverColours = {catalogueColour("A"), catalogueColour("B")};
    // The default is the second colour, so taking the first one by mistake would show.
    type.defaultCoverColourID = type.coverColours[1].id;
    type.spineColours = {catalogueColour("Only")};
    // This default points at no colour in the list, so the reset must fall back to the first spine
    // colour.
    type.defaultSpineColourID = QUuid::createUuid();
    type.allowPhotoCover = false;
    AppSettings settings;
    settings.albumTypes = {type};

    AlbumDesign design;
    design.typeID = type.id;
    design.sizeID = type.sizes[1].id;
    // The type has no ribbon colours, so the old id must be cleared and not carried over to the
    // new type.
    design.ribbonColourID = QUuid::createUuid();
    design.optionChoices = {{QStringLiteral("K"), QStringLiteral("V")}};
    design.textValues = {{QStringLiteral("T"), QStringLiteral("W")}};
    design.hideRibbon = true;
    // The function returns a new value and leaves the design as it was, which is why the results
    // can be compared with it. Sizes and colours are taken from the type, while option choices,
    // wording and the hidden ribbon stay.
    const AlbumDesign reset = withAlbumTypeDefaults(settings, design);
    EXPECT_EQ(reset.sizeID, type.sizes[0].id);
    EXPECT_EQ(reset.coverColourID, type.coverColours[1].id);
    EXPECT_EQ(reset.spineColourID, type.spineColours[0].id);
    EXPECT_FALSE(reset.ribbonColourID);
    EXPECT_FALSE(reset.boxColourID);
    EXPECT_FALSE(reset.usePhotoCover);
    EXPECT_EQ(reset.optionChoices, design.optionChoices);
    EXPECT_EQ(reset.textValues, design.textValues);
    EXPECT_TRUE(reset.hideRibbon);

    PrintBoxType boxType;
    boxType.sizes = {AlbumSize{}};
    boxType.colours = {catalogueColour("A"), catalogueColour("B")};
    boxType.defaultColourID = boxType.colours[1].id;
    settings.printBoxTypes = {boxType};
    PrintBoxDesign box{
        .typeID = boxType.id, .showLogo = true, .optionChoices = design.optionChoices, .textValues = design.textValues};
    const PrintBoxDesign boxReset = withPrintBoxTypeDefaults(settings, box);
    EXPECT_EQ(boxReset.sizeID, boxType.sizes[0].id);
    EXPECT_EQ(boxReset.colourID, boxType.colours[1].id);
    // Unlike the album, a box loses its option choices and wording when its type's defaults are
    // applied.
    EXPECT_TRUE(boxReset.optionChoices.empty() && boxReset.textValues.empty());
    EXPECT_FALSE(boxReset.showLogo);  // the type has no logo
}

}  // namespace
}  // namespace corvane::buy
