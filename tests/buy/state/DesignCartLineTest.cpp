/*
 * Checks the wording and the price a Buy design gets as a cart line. Both are worked out from the
 * BuyState: the design says which kind is shown, and the store supplies frame names, photo file
 * names, size presets and rate cards. The first test runs a table of designs through cartLineText,
 * the second changes the settings and watches designPrice, and the third changes the design and
 * the store in turn to show that state->product() keeps up.
 */
#include "buy/framed/CartFixture.h"
#include "../core/CartLineTextPrinter.h"

#include "buy/state/DesignCartLine.h"
#include "buy/state/BuyState.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/StudioCatalogue.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvane::test {
namespace {

using namespace buy;

// Adds nothing to CartTest; it only gives these tests a suite name of their own.
class DesignCartLineTest : public CartTest {};

TEST_F(DesignCartLineTest, eachKindIsWordedByItsOwnRule) {
    const QUuid frame = addFrame(1);
    const auto photos = addPhotos({"a.jpg", "b.jpg", "c.jpg"});
    const QString gone = QStringLiteral("—");
    struct Row {
        const char* name;
        std::function<void(BuyState&)> setUp;
        CartLineText text;
    };
    // The first row uses the starting single: 4:5 at 16 high is 12.8 × 16, and a 2-inch mount on
    // both sides makes 16.8 × 20. With no photo chosen, a dash stands in the photo's place.
    const std::vector<Row> rows{
        {"a plain single without frame or photo",
         [](BuyState&) {},
         {"Framed image", "Print 12.8 × 16.0in · Frame: No frame",
          "16.8 × 20.0in overall · 2.0in mount, single mount · " + gone}},
        {"a collage with one black-and-white photo of three",
         [&](BuyState& s) {
             // Two 10-inch cells and a 0.5 gap make 20.5 of glass; the 1-inch moulding on both
             // sides makes 22.5 overall.
             auto c = s.design().collage;
             c.frameID = frame;
             c.mountInches = 0;
             c.placements = {Placement{photos[0]}, Placement{photos[1]}, Placement{photos[2]}};
             // One flagged photo of the three is enough to mark the whole line as B&W.
             c.placements[1].blackAndWhite = true;
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.collage = c; });
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
         },
         {"Framed image (Collage) (B&W)", "Each 10.0 × 10.0in · Frame: Oak",
          "22.5 × 22.5in overall · 20.5 × 20.5in glass · no mount · a.jpg, b.jpg, c.jpg"}},
        {"a black-and-white flag on an empty cell does not count",
         [&](BuyState& s) {
             // The flag needs a photo to count. Without photos the collage's detail simply ends
             // after the mount, with no dash as a single has. The size is 20.5 plus 2 inches of
             // mount on both sides, 24.5.
             auto c = s.design().collage;
             c.placements = {Placement{}};
             c.placements[0].blackAndWhite = true;
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.collage = c; });
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
         },
         {"Framed image (Collage)", "Each 10.0 × 10.0in · Frame: No frame",
          "24.5 × 24.5in overall · 2.0in mount, single mount"}},
        {"a cluster whose photos are gone keeps the empty part",
         [&](BuyState& s) {
             // The cell holds an id that the photo library does not know, so there is a photo part
             // but no file name in it, and the detail ends with the bare separator. Each 8 × 10
             // opening with its 1.5 mount is 11 × 13; three of them take 33 of the 37 inches of
             // wall, leaving 4 for the gaps.
             auto c = s.design().cluster;
             c.placements = {Placement{QUuid::createUuid()}};
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = c; });
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
         },
         {"Framed image (Cluster)", "Each 8.0 × 10.0in · Frame: No frame",
          "37.0 × 13.0in wall · 1.5in mount, single mount · "}},
        {"wall art of four openings",
         [&](BuyState& s) {
             auto a = s.design().artPanel;
             // Only one opening is filled, yet the line says 4 images, because it counts openings.
             // The size is 10 + 0.25 + 10 = 20.25, worded with one decimal as 20.2.
             a.placements = {Placement{photos[1]}};
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = a; });
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });
         },
         {"Wall art", "Each 10.0 × 10.0in · 20.2 × 20.2in · 4 images", "b.jpg"}},
        {"a canvas",
         [&](BuyState& s) {
             // The canvas keeps its starting size of 20 × 20 and has no photo, so the dash follows
             // "Image:".
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::canvas; });
         },
         {"Canvas / block", "20.0 × 20.0in · Borderless", "Image: " + gone}},
        {"a print",
         [&](BuyState& s) {
             auto p = s.design().printDesign;
             p.placement.imageID = photos[2];
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = p; });
             s.editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
         },
         {"Print", "10.0 × 8.0in · Borderless", "Image: c.jpg"}},
    };
    for (const Row& row : rows) {
        // A fresh state for each row keeps one row's edits out of the next. The frame and photos
        // live in the store, so they stay available.
        state = makeState();
        row.setUp(*state);
        EXPECT_EQ(cartLineText(*state), row.text) << row.name;
    }
}

TEST_F(DesignCartLineTest, eachKindIsPricedFromItsOwnSource) {
    AppSettings settings = store->catalogue().settings();
    settings.printSizes = {SizePreset{.widthInches = 8, .heightInches = 10, .price = 24}};
    settings.canvasSizes = {SizePreset{.widthInches = 20, .heightInches = 20, .price = 150}};
    store->catalogue().setSettings(settings);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
    auto print = state->design().printDesign;
    // The preset is 8 × 10 and the print 10 × 8, so a match ignores orientation. A width off by
    // 0.005 still matches, one off by 0.02 does not, and a size without a preset costs 0.
    const struct { double w, h, price; } sizes[] = {{10, 8, 24}, {10.005, 8, 24}, {10.02, 8, 0}};
    for (const auto& size : sizes) {
        print.widthInches = size.w;
        print.heightInches = size.h;
        state->editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = print; });
        EXPECT_EQ(designPrice(*state), size.price) << size.w;
    }
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::canvas; });
    // The canvas is matched against its own preset list, at its starting size of 20 × 20.
    EXPECT_EQ(designPrice(*state), 150);

    settings.framedRateCard.enabled = true;
    settings.framedRateCard.bands = {PriceBand{.upTo = 40, .price = 100}};
    // Wall art gets a copy of the framed card with only the price changed, so 100 or 300 tells
    // which card was used.
    settings.wallArtRateCard = settings.framedRateCard;
    settings.wallArtRateCard.bands[0].price = 300;
    store->catalogue().setSettings(settings);
    const QUuid frame = addFrame(1);
    auto frames = store->catalogue().frames();
    frames[0].priceUplift = 10;
    frames[0].upliftIsPercent = true;
    store->catalogue().setFrames(frames);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::framed; });
    // The catalogue already holds a frame with an uplift, but the design does not refer to it, so
    // the band price stands alone.
    EXPECT_EQ(designPrice(*state), 100) << "without its frame the single takes no uplift";
    designSingle(frame, addPhotos({"a.jpg"})[0]);
    // The band price of 100 plus the frame's 10 percent.
    EXPECT_DOUBLE_EQ(designPrice(*state), 110);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });
    EXPECT_EQ(designPrice(*state), 300) << "wall art has its own card and no uplift";
}

TEST_F(DesignCartLineTest, theKeptDesignFollowsTheDesignTheMouldingsAndThePhotos) {
    const QUuid frame = addFrame(1);
    const auto photos = addPhotos({"a.jpg", "b.jpg"});
    designSingle(frame, photos[0]);
    // Reading the product and the line here resolves the design once, so an outdated result would
    // show up in the checks that follow.
    ASSERT_TRUE(state->product().frame);
    EXPECT_TRUE(cartLineText(*state).detail.contains(QStringLiteral("a.jpg")));

    // Each change below reaches the line at once, though the design was resolved before it.
    state->editDesign([&](BuyDesignSnapshot& d) { d.single.placement.imageID = photos[1]; });
    EXPECT_TRUE(cartLineText(*state).detail.contains(QStringLiteral("b.jpg")));
    auto frames = store->catalogue().frames();
    frames.front().name = QStringLiteral("Ash");
    // The frame keeps its id and only its name changes, so the design still finds it and must show
    // the new name.
    store->catalogue().setFrames(frames);
    EXPECT_TRUE(cartLineText(*state).subtitle.endsWith(QStringLiteral("Frame: Ash")));
    auto items = store->photoLibrary().items();
    std::erase_if(items, [&](const ImageItem& item) { return item.id == photos[1]; });
    store->photoLibrary().setItems(items);
    // The design still holds the photo's id; it is the lookup in the library that now finds
    // nothing.
    EXPECT_TRUE(state->product().photos.empty()) << "a photo gone from the Folio is no photo of the design";
    store->catalogue().setFrames({});
    // In the same way the design's frame id stays set, but no frame in the catalogue answers to
    // it.
    EXPECT_FALSE(state->product().frame);
}

}  // namespace
}  // namespace corvane::test
