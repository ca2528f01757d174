/*
 * Checks the three answers the cart needs from a product design: its price, its text and whether
 * it can be added. They follow from the design value and the settings, with no screen or stored
 * state, so a design must carry its own outer size, frame, wording, openings and photos. The main
 * test builds one design per row from a shared base and asks all three. The last test covers the
 * layer below, where placements are read and stored the same way in whichever design type a slot
 * holds.
 */
#include "buy/core/ProductDesign.h"

#include "CartLineTextPrinter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::buy;

namespace product_design_test {

ImageItem folioPhoto(const char* name) {
    ImageItem item;
    item.id = QUuid::createUuid();
    item.filename = QString::fromUtf8(name);
    return item;
}

// A placement refers to its photo by id alone. The photo itself must be in the design's photo list
// to be named in the cart or to count as present.
Placement placed(const ImageItem& item, bool blackAndWhite = false) {
    Placement p;
    p.imageID = item.id;
    p.blackAndWhite = blackAndWhite;
    return p;
}

// 1 in of moulding turns 20 × 16 into 18 × 14 of glass, and the 10% uplift turns the card's 100
// into 110.
FrameStyle oak() {
    FrameStyle f;
    f.name = QStringLiteral("Oak");
    f.widthInchesOverride = 1;
    f.priceUplift = 10;
    f.upliftIsPercent = true;
    return f;
}

RateCard card(double price) {
    RateCard c;
    c.enabled = true;
    // The single band ends at 100 in, so a larger size falls outside the card. The wall art row
    // relies on this.
    c.bands = {PriceBand{.upTo = 100, .price = price}};
    return c;
}

/// The studio of every row: a framed card of 100, a wall-art card of 300, one print and one canvas size of
/// 10 × 8, and one required wording field.
AppSettings studio() {
    AppSettings s;
    s.framedRateCard = card(100);
    s.wallArtRateCard = card(300);
    // Print and canvas share one size but not one price, so taking the wrong list would show.
    s.printSizes = {SizePreset{.widthInches = 10, .heightInches = 8, .price = 24}};
    s.canvasSizes = {SizePreset{.widthInches = 10, .heightInches = 8, .price = 150}};
    AlbumTextField name;
    name.title = QStringLiteral("Name");
    name.required = true;
    s.framedTextFields = {name};
    return s;
}

}  // namespace product_design_test

using namespace product_design_test;

// The price, the cart line and the add check of each kind, from the design value alone.
TEST(ProductDesign, eachKindIsPricedWordedAndCheckedFromItsValue) {
    const AppSettings settings = studio();
    const QString nameKey = settings.framedTextFields[0].valueKey();
    const ImageItem a = folioPhoto("a.jpg"), b = folioPhoto("b.jpg");
    // The common base of the framed and wall art rows: moulding, required wording and both photos
    // are in place, so a row that cannot be added fails through the one thing it changes. The
    // lambda holds the photos and the key by reference and must not outlive the test.
    const auto framed = [&](ProductKind kind, SlotDesign body) {
        ProductDesign d;
        d.kind = kind;
        d.design = std::move(body);
        d.frame = oak();
        d.outer = {20, 16};
        d.textValues = {{nameKey, QStringLiteral("Ann")}};
        d.photos = {a, b};
        return d;
    };
    // Sets neither frame nor wording: prints and canvases can be added without them.
    const auto flat = [&](ProductKind kind) {
        ProductDesign d;
        d.kind = kind;
        FlatDesign body;
        body.placement = placed(a);
        d.design = body;
        d.outer = {10, 8};
        d.photos = {a};
        return d;
    };
    struct Row {
        const char* name;
        // A function, so that a row can change its design in several steps; the loop calls it once
        // per row.
        std::function<ProductDesign()> design;
        double price;
        CartLineText text;
        bool canAdd;
    };
    const std::vector<Row> rows{
        {"a single takes the card and its moulding's uplift",
         [&] {
             FramedDesign single;
             single.mountInches = 2;
             // The black-and-white flag of the placement is what adds "(B&W)" to the title.
             single.placement = placed(a, true);
             return framed(ProductKind::single, single);
         },
         110,
         {"Framed image (B&W)", "Print 10.0 × 10.0in · Frame: Oak",
          "20.0 × 16.0in overall · 18.0 × 14.0in glass · 2.0in mount, single mount · a.jpg · Name: Ann"},
         true},
        {"a single without its moulding cannot be added",
         [&] {
             ProductDesign d = framed(ProductKind::single, FramedDesign{.placement = placed(a)});
             // Without the moulding the uplift goes and the price is 100. The glass part leaves
             // the text as well.
             d.frame.reset();
             return d;
         },
         100,
         {"Framed image", "Print 10.0 × 10.0in · Frame: No frame",
          "20.0 × 16.0in overall · no mount · a.jpg · Name: Ann"},
         false},
        {"a collage without its required wording cannot be added",
         [&] {
             CollageDesign collage;
             collage.mountInches = 0;
             // The empty placement in the middle is skipped in the names. The price is 0 because
             // these settings do not let collages use the framed card, and there is no option to
             // charge for.
             collage.placements = {placed(a), Placement{}, placed(b)};
             ProductDesign d = framed(ProductKind::collage, collage);
             d.openings = 4;
             d.textValues.clear();
             return d;
         },
         0,
         {"Framed image (Collage)", "Each 10.0 × 10.0in · Frame: Oak",
          "20.0 × 16.0in overall · 18.0 × 14.0in glass · no mount · a.jpg, b.jpg"},
         false},
        {"a collage on a custom layout has no print size; its wording alone fills it",
         [&] {
             CollageDesign collage;
             // Having a layout id is enough to drop the "Each" size, even though no layout with
             // that id is supplied here.
             collage.customLayoutID = QUuid::createUuid();
             ProductDesign d = framed(ProductKind::collage, collage);
             d.openings = 2;
             // Text in the layout counts as content, so the collage can be added with no photo at
             // all. The line break is shown as " / ".
             d.layoutWording = {QStringLiteral("Happy\nday")};
             return d;
         },
         0,
         {"Framed image (Collage)", "Frame: Oak",
          "20.0 × 16.0in overall · 18.0 × 14.0in glass · 2.0in mount, single mount · Text: “Happy / day” · Name: Ann"},
         true},
        {"a cluster keeps its empty parts; a photo beyond its openings does not fill it",
         [&] {
             ClusterDesign cluster;
             // The photo sits in the third cell while there are two openings, so it does not
             // count. Taking it out of the photo list further down leaves the names empty, and a
             // cluster keeps that empty part, which gives the two separators in a row.
             cluster.placements = {Placement{}, Placement{}, placed(b)};
             ProductDesign d = framed(ProductKind::cluster, cluster);
             d.openings = 2;
             d.textValues.clear();
             d.photos.clear();
             d.textValues = {{nameKey, QStringLiteral("Ann")}};
             return d;
         },
         0,
         {"Framed image (Cluster)", "Each 8.0 × 10.0in · Frame: Oak",
          "20.0 × 16.0in wall · 1.5in mount, single mount ·  · Name: Ann"},
         false},
        {"wall art is priced on its layout's area, without mount, frame or wording",
         [&] {
             CollageDesign panel;
             panel.placements = {placed(b)};
             ProductDesign d = framed(ProductKind::artPanel, panel);
             d.frame.reset();
             d.outer = {200, 200};  // beyond the card's band: the area must price it
             // The longest edge of 20 falls within the band and gives 300, while the outer 200
             // would find no band.
             d.layoutArea = {20, 20};
             // The text counts openings, so it says 4 images with one photo placed. One photo is
             // also enough to add the panel.
             d.openings = 4;
             d.textValues.clear();
             return d;
         },
         300,
         {"Wall art", "Each 10.0 × 10.0in · 200.0 × 200.0in · 4 images", "b.jpg"},
         true},
        {"a print by the print sizes",
         [&] { return flat(ProductKind::print); },
         24,
         {"Print", "10.0 × 8.0in · Borderless", "Image: a.jpg"},
         true},
        {"a canvas by the canvas sizes",
         [&] { return flat(ProductKind::canvas); },
         150,
         {"Canvas / block", "10.0 × 8.0in · Borderless", "Image: a.jpg"},
         true},
        {"a print whose photo left the Folio is worded with a dash, and cannot be added",
         [&] {
             ProductDesign d = flat(ProductKind::print);
             // The placement keeps its id but no photo answers to it any more. The price still
             // stands, because it depends on the size alone.
             d.photos.clear();
             return d;
         },
         24,
         {"Print", "10.0 × 8.0in · Borderless", "Image: —"},
         false},
        {"a collage with one photo of the Folio and one from elsewhere cannot be added",
         [&] {
             CollageDesign collage;
             // The second photo is not in the design's list. It is left out of the names, and it
             // blocks the design even though the first photo is present.
             collage.placements = {placed(a), placed(folioPhoto("elsewhere.jpg"))};
             ProductDesign d = framed(ProductKind::collage, collage);
             d.openings = 2;
             return d;
         },
         0,
         {"Framed image (Collage)", "Each 10.0 × 10.0in · Frame: Oak",
          "20.0 × 16.0in overall · 18.0 × 14.0in glass · 2.0in mount, single mount · a.jpg · Name: Ann"},
         false},
    };
    for (const Row& row : rows) {
        const ProductDesign design = row.design();
        EXPECT_DOUBLE_EQ(designPrice(design, settings), row.price) << row.name;
        // On a mismatch GoogleTest finds PrintTo through the type's namespace and prints the three
        // texts instead of raw bytes.
        EXPECT_EQ(cartLineText(design, settings), row.text) << row.name;
        EXPECT_EQ(canAddDesign(design, settings), row.canAdd) << row.name;
    }
}

// A design value's placements answer for every alternative the same way.
TEST(SlotDesign, placementsReadAndStoreForEveryAlternative) {
    const ImageItem a = folioPhoto("a.jpg");
    SlotDesign single = FramedDesign{};
    // The generic lambda must compile for each type the slot can hold, so all of them need the
    // same placement functions. A design with one opening ignores the cell: stored at 3, the photo
    // is read back at 7.
    std::visit([&](auto& d) { storePlacement(d, 3, placed(a)); }, single);
    EXPECT_EQ(std::visit([](const auto& d) { return placementAt(d, 7).imageID; }, single), a.id)
        << "one opening answers every cell";

    SlotDesign collage = CollageDesign{};
    // Storing at cell 2 of an empty list fills cells 0 and 1 with empty placements, giving a size
    // of 3.
    std::visit([&](auto& d) { storePlacement(d, 2, placed(a)); }, collage);
    EXPECT_EQ(placementsOf(collage).size(), 3u) << "the list grows with empty placements";
    // Reading past the end returns an empty placement and does not grow the list.
    EXPECT_FALSE(std::visit([](const auto& d) { return placementAt(d, 5).imageID; }, collage).has_value());
    // The count limits the search to cells 0 and 1, and the photo is in cell 2. Raising it to 3
    // finds it.
    EXPECT_FALSE(anyPhoto(placementsOf(collage), 2)) << "only the openings count";
    EXPECT_TRUE(anyPhoto(placementsOf(collage), 3));
    std::visit([&](auto& d) { storePlacement(d, -1, placed(a)); }, collage);
    EXPECT_EQ(placementsOf(collage).size(), 3u) << "a cell below 0 is dropped";

    // The kind decides before the stored design does. The same collage value gives the fallback of
    // 0 as wall art and its own default mount of 2 in as a collage, so callers must pass the kind
    // that is really shown.
    EXPECT_EQ(framedField(
                  ProductKind::artPanel, collage, [](const auto& d) { return d.mountInches; }, 0.0),
              0.0)
        << "wall art has no framed fields, whatever its design stores";
    EXPECT_EQ(framedField(
                  ProductKind::collage, collage, [](const auto& d) { return d.mountInches; }, 0.0),
              2.0);
}
