// Album and print-box prices, labels and cart lines as pure functions of the settings and the design.
#include "buy/core/AlbumPricing.h"
#include "buy/core/CatalogueChoices.h"
#include "buy/core/PrintBoxPricing.h"
#include "model/AppSettings.h"

#include "CatalogueColour.h"

#include <gtest/gtest.h>

#include <tuple>

namespace corvane::buy {
namespace {

AlbumOptionGroup pagesGroup() {
    AlbumOptionGroup g;
    g.title = QStringLiteral("Pages");
    g.entries = {QStringLiteral("20"), QStringLiteral("40")};
    // The prices cover the entry "40" and the empty choice, not "20". With nothing chosen, the
    // default "40" adds 30; an explicitly empty choice adds 5.
    g.prices = {{QStringLiteral("40"), 30.0}, {QString(), 5.0}};
    g.defaultEntry = QStringLiteral("40");
    return g;
}

/// A type with every part: photo cover allowed, spine, ribbon, a solid box, one option and two wordings.
AlbumType fullAlbum() {
    AlbumType type;
    type.name = QStringLiteral("Go book");
    // A size with its own price takes the place of the general album price, so this 200 counts and
    // not the 99 set in the test.
    type.sizes = {AlbumSize{.widthInches = 12, .heightInches = 8.5, .price = 200}};
    // The third argument is the code that the cart line puts in brackets after the name, as in
    // "Black (FN1)". Colours without a code are shown by name alone.
    type.coverColours = {catalogueColour("Black", "#112233", "FN1")};
    type.spineColours = {catalogueColour("Grey")};
    type.ribbonColours = {catalogueColour("Red")};
    type.boxMode = AlbumBoxMode::solid;
    type.boxColours = {catalogueColour("Walnut")};
    type.options = {pagesGroup()};
    type.textFields = {AlbumTextField{.title = QStringLiteral("Names")},
                       AlbumTextField{.title = QStringLiteral("Date")}};
    return type;
}

// The expected texts of one cart line, in the order in which the cases fill them.
struct Line {
    QString title, subtitle, detail;
};

TEST(AlbumCartLine, PriceAndWording) {
    AppSettings settings;
    settings.albumPrice = 99;
    const AlbumType full = fullAlbum();
    AlbumType bare = full;  // no box, spine or ribbon, no wording, no sizes
    // The copy also took over the id. Designs refer to their type by id, so without a new one the
    // two types could not be told apart.
    bare.id = QUuid::createUuid();
    bare.name = QStringLiteral("Mini");
    bare.boxMode = AlbumBoxMode::none;
    // The colour lists stay filled on purpose: the flags alone have to keep spine and ribbon out
    // of the wording.
    bare.hasSpine = bare.hasRibbon = false;
    bare.textFields.clear();
    bare.sizes.clear();
    settings.albumTypes = {full, bare};
    ImageItem cover;
    cover.filename = QStringLiteral("IMG_0001.jpg");
    const std::vector<ImageItem> photos{cover};

    // Builds a design that refers to the type by id and starts with a colour cover, so a case has
    // to ask for a photo cover explicitly. The edit callback then changes what that case is about.
    const auto design = [&](const AlbumType& type, auto edit) {
        AlbumDesign d;
        d.typeID = type.id;
        d.usePhotoCover = false;
        edit(d);
        return d;
    };
    const QUuid names = full.textFields[0].id;
    // The prices are base plus option: 200 + 30 = 230 with the default pages, 200 + 5 = 205 with
    // the empty choice, and 99 + 30 = 129 for the type without sizes. That last type has neither
    // spine nor ribbon, so its pages move up into the subtitle and the detail stays empty.
    const struct {
        AlbumDesign design;
        double price;
        Line line;
    } cases[] = {
        {design(full, [](AlbumDesign&) {}),
         230,
         {"Go book · 12 × 8.5 in", "Cover: Black (FN1) · Box: Walnut · Spine: Grey", "Ribbon: Red · Pages: 40"}},
        {design(full,
                [&](AlbumDesign& d) {
                    // A hidden ribbon is still mentioned, as "no ribbon", unlike a type that has
                    // no ribbon at all.
                    d.hideRibbon = true;
                    // Blanks and tabs around the wording are trimmed before it reaches the line.
                    setKeyedText(d.textValues, names, QStringLiteral("  Ann & Ben\t"));
                    // Wording made of blanks alone counts as none, so "Date" does not appear in
                    // the detail.
                    setKeyedText(d.textValues, full.textFields[1].id, QStringLiteral("  "));
                    // The empty choice still costs its 5 but adds no words, so "Pages" is missing
                    // from the detail although the price includes it.
                    setKeyedText(d.optionChoices, full.options[0].id, QString());  // priced empty entry
                }),
         205,
         {"Go book · 12 × 8.5 in", "Cover: Black (FN1) · Box: Walnut · Spine: Grey", "no ribbon · Names: Ann & Ben"}},
        {design(full,
                [&](AlbumDesign& d) {
                    d.usePhotoCover = true;  // no photo placed
                    // Black and white is set without a photo, so the title must not gain "(B&W)"
                    // and the cover reads simply "photo".
                    d.coverPlacement.blackAndWhite = true;
                }),
         230,
         {"Go book · 12 × 8.5 in", "Cover: photo · Box: Walnut · Spine: Grey", "Ribbon: Red · Pages: 40"}},
        {design(full,
                [&](AlbumDesign& d) {
                    d.usePhotoCover = true;
                    d.coverImageID = cover.id;
                    // With a photo placed, the same flag does reach the title, and the cover is
                    // named by its file.
                    d.coverPlacement.blackAndWhite = true;
                }),
         230,
         {"Go book · 12 × 8.5 in (B&W)", "Cover: IMG_0001.jpg · Box: Walnut · Spine: Grey", "Ribbon: Red · Pages: 40"}},
        {design(bare, [](AlbumDesign&) {}), 129, {"Mini", "Cover: Black (FN1) · no box · Pages: 40", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(albumPrice(settings, c.design), c.price);
        const CartItem line = albumCartLine(settings, c.design, photos, QStringLiteral("/t.png"));
        EXPECT_EQ(line.title, c.line.title);
        EXPECT_EQ(line.subtitle, c.line.subtitle);
        EXPECT_EQ(line.detail, c.line.detail);
        // The line has to carry the same amount that albumPrice gave for this design, so the price
        // shown and the price in the cart agree.
        EXPECT_EQ(line.price, c.price);
        EXPECT_EQ(std::tuple(line.quantity, line.kind, line.thumbnailPath, line.notes),
                  std::tuple(std::int64_t(1), CartLineKind::product, QStringLiteral("/t.png"), QString()));
    }

    // The line names the chosen cover photo whatever the cover shows: a photo given up for a colour cover
    // stays on it, though the texts name the colour and no black and white.
    AlbumDesign colourCover = design(full, [&](AlbumDesign& d) {
        d.coverImageID = cover.id;
        d.coverPlacement.blackAndWhite = true;
    });
    const CartItem colourLine = albumCartLine(settings, colourCover, photos, {});
    EXPECT_EQ(colourLine.imageIDs, std::vector<QUuid>{cover.id});
    EXPECT_EQ(colourLine.title, QStringLiteral("Go book · 12 × 8.5 in"));
    EXPECT_EQ(colourLine.subtitle, QStringLiteral("Cover: Black (FN1) · Box: Walnut · Spine: Grey"));
    // Switching the photo cover back on changes the texts but not the photo listed on the line.
    colourCover.usePhotoCover = true;
    EXPECT_EQ(albumCartLine(settings, colourCover, photos, {}).imageIDs, std::vector<QUuid>{cover.id});
    EXPECT_TRUE(albumCartLine(settings, design(full, [](AlbumDesign&) {}), photos, {}).imageIDs.empty());

    // A size priced 0 takes the album price; a price of 0 leaves the label without one.
    settings.albumTypes[0].sizes[0].price = 0;
    // 99 for the album plus 30 for the pages. The change is made in the settings while the local
    // type keeps its 200, which shows that the price is looked up through the type's id.
    EXPECT_DOUBLE_EQ(albumPrice(settings, design(full, [](AlbumDesign&) {})), 129);
    settings.albumPrice = 0;
    // The options go as well, because their 30 alone would still leave a price to show on the
    // button.
    settings.albumTypes[0].options.clear();
    EXPECT_EQ(albumAddToCartText(settings, design(full, [](AlbumDesign&) {})), QStringLiteral("Add to Cart"));
}

TEST(PrintBoxCartLine, PriceAndWording) {
    PrintBoxType type;
    type.name = QStringLiteral("Keepsake");
    type.sizes = {AlbumSize{.widthInches = 7, .heightInches = 5, .price = 60}};
    type.colours = {catalogueColour("Linen", "#112233", "L2")};
    // The same option group as for the albums, so its default "40" adds 30 to the size's 60 and
    // each case comes to 90.
    type.options = {pagesGroup()};
    type.textFields = {AlbumTextField{.title = QStringLiteral("Lid")}};
    AppSettings settings;
    settings.printBoxTypes = {type};
    // Just the type is named. Size and colour are left open, and the line then shows the ones the
    // type offers.
    PrintBoxDesign design{.typeID = type.id};
    setKeyedText(design.textValues, type.textFields[0].id, QStringLiteral(" Smith "));

    // Without a logo file the line says nothing about a logo, even with showLogo set, and the
    // pages take that place in the subtitle. With a file the subtitle names the logo choice and
    // the pages move to the detail. In the last case logoAlways overrules a design that turned the
    // logo off.
    const struct {
        std::optional<QString> logoPath;
        bool logoAlways, showLogo;
        const char* subtitle;
        const char* detail;
    } cases[] = {
        {std::nullopt, false, true, "Colour: Linen (L2) · Pages: 40", "Lid: Smith"},
        {QStringLiteral("logo.png"), false, false, "Colour: Linen (L2) · No logo", "Pages: 40 · Lid: Smith"},
        {QStringLiteral("logo.png"), true, false, "Colour: Linen (L2) · With logo", "Pages: 40 · Lid: Smith"},
    };
    for (const auto& c : cases) {
        // Changes the type inside the settings, not the local copy, because the cart line finds
        // the type there through the design's id.
        settings.printBoxTypes[0].logoPath = c.logoPath;
        settings.printBoxTypes[0].logoAlways = c.logoAlways;
        design.showLogo = c.showLogo;
        const CartItem line = printBoxCartLine(settings, design, {});
        EXPECT_EQ(line.title, QStringLiteral("Keepsake · 7 × 5 in"));
        EXPECT_EQ(line.subtitle, QString::fromUtf8(c.subtitle));
        EXPECT_EQ(line.detail, QString::fromUtf8(c.detail));
        EXPECT_DOUBLE_EQ(line.price, 90);
        EXPECT_TRUE(line.imageIDs.empty());
    }
    settings.printBoxTypes[0].sizes.clear();  // the bare name, the options alone
    EXPECT_EQ(printBoxCartLine(settings, design, {}).title, QStringLiteral("Keepsake"));
    // Without sizes there is no base price, so the 30 for the pages remains. The albums differ
    // here: they fall back to a general price.
    EXPECT_DOUBLE_EQ(printBoxPrice(settings, design), 30);
}

}  // namespace
}  // namespace corvane::buy
