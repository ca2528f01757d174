/*
 * Adds designs to the cart and checks the line, its pictures and the card in the Designs pane. The
 * line and the card appear at once, and their pictures are written afterwards from the design as
 * it stood when it was added. Tests that read a written picture therefore call finishPictures
 * first, while those about the time in between look before it. Framed designs go from the state
 * through addDesignToCart, and albums through addAlbumToCart. The remaining tests cover folders
 * that cannot be written, photos missing from the Folio, and the wording of the buttons.
 */
#include "buy/framed/CartFixture.h"

#include "buy/framed/AddToCart.h"
#include "buy/album/AlbumCart.h"
#include "buy/designs/DesignsPane.h"
#include "buy/core/ProductTexts.h"
#include "buy/controls/ProductControls.h"
#include "buy/state/DesignSlots.h"
#include "model/JsonFwd.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/photos/ImageCache.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

class AddToCartTest : public CartTest {};

TEST_F(AddToCartTest, aFramedSingleBecomesOneWordedPricedLineWithItsPicture) {
    AppSettings settings = store->catalogue().settings();
    settings.framedRateCard.enabled = true;
    // The band covers this frame whether it is measured by its longer side, 18 inches, or by both
    // sides together, 18 + 14.8 = 32.8.
    settings.framedRateCard.bands = {PriceBand{.upTo = 40, .price = 100}};
    store->catalogue().setSettings(settings);
    const QUuid frame = addFrame(1);
    const auto photos = addPhotos({"a.jpg"});
    designSingle(frame, photos[0]);
    auto single = state->design().single;  // a 16 × 12 in landscape photo in a 1 in moulding: 18 × 14 overall
    // At 5:4 a 16 inch wide image is 16 × 4 / 5 = 12.8 inches high. With no mount, the 1 inch
    // moulding on each side brings it to 18 × 14.8 overall, the figures expected in the detail
    // below.
    single.aspect = FrameAspect::landscape54;
    single.imageInches = 16;
    single.mountInches = 0;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });

    addDesignToCart(*state, shell);
    // The same design is added twice on purpose. That gives two lines, each with its own ID and
    // picture file, but only one saved design.
    addDesignToCart(*state, shell);
    // Until this has run, the lines have no thumbnail path to check.
    store->orderBook().finishPictures();

    ASSERT_EQ(cart().size(), 2u);
    const CartItem& line = cart()[0];
    EXPECT_EQ(line.title, QStringLiteral("Framed image"));
    EXPECT_EQ(line.subtitle, QStringLiteral("Print 16.0 × 12.8in · Frame: Oak"));
    EXPECT_EQ(line.detail, QStringLiteral("18.0 × 14.8in overall · 16.0 × 12.8in glass · no mount · a.jpg"));
    EXPECT_EQ(line.price, 100);
    EXPECT_EQ(line.quantity, 1);
    EXPECT_EQ(line.kind, CartLineKind::product);
    EXPECT_EQ(line.imageIDs, std::vector<QUuid>{photos[0]});
    EXPECT_TRUE(line.notes.isEmpty());
    // Both sides are made absolute, so the comparison does not depend on how the cart folder's
    // path is written.
    EXPECT_EQ(QFileInfo(line.thumbnailPath).absolutePath(),
              QFileInfo(platform::DataFolders::cartFolder()).absoluteFilePath());
    // The sum is 760 + 2 × 2 = 764 points, and 764 × 2 = 1528 pixels.
    EXPECT_EQ(QImage(line.thumbnailPath).width(), 1528) << "760 points on the longer side, 2 around, twice the pixels";
    EXPECT_NE(cart()[1].id, line.id);
    EXPECT_NE(cart()[1].thumbnailPath, line.thumbnailPath);
    EXPECT_EQ(shell.cartRequests, 2);
    EXPECT_TRUE(store->folioDirty());
    EXPECT_EQ(store->orderBook().savedDesigns().size(), 1u) << "the second add refreshes the design's entry";
    EXPECT_EQ(state->design().single, single) << "the design stays as it was";
}

TEST_F(AddToCartTest, theLineComesAtOnceAndItsPicturesFollowTheDesignAsItWasAdded) {
    const QUuid frame = addFrame(1);
    const auto photos = addPhotos({"a.jpg"});
    designSingle(frame, photos[0]);
    auto single = state->design().single;  // 18 × 14.8 in overall
    single.aspect = FrameAspect::landscape54;
    single.imageInches = 16;
    single.mountInches = 0;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });

    addDesignToCart(*state, shell);

    ASSERT_EQ(cart().size(), 1u);
    // This has to be checked before finishPictures, which fills in the path.
    EXPECT_TRUE(cart()[0].thumbnailPath.isEmpty()) << "the line is there before its picture";
    EXPECT_EQ(shell.cartRequests, 1);
    ASSERT_EQ(store->orderBook().savedDesigns().size(), 1u) << "and so is the Designs pane's card";
    // The record is a copy, so its ID and file name stay usable after the edit and the finished
    // pictures change the order book.
    const SavedDesign record = store->orderBook().savedDesigns()[0];
    EXPECT_FALSE(record.imageFile.isEmpty());
    EXPECT_TRUE(store->orderBook().picturesPending());

    single.aspect = FrameAspect::portrait45;  // an edit made while the pictures are drawn
    // The edit has to fall between the add and finishPictures. Only then would a picture drawn
    // from the live state, and not from what was added, come out in portrait.
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    store->orderBook().finishPictures();

    ASSERT_EQ(cart().size(), 1u);
    const QImage picture(cart()[0].thumbnailPath);
    EXPECT_EQ(picture.width(), 1528);
    EXPECT_LT(picture.height(), picture.width()) << "drawn from the design as it was added: landscape";
    const QImage panePicture(QDir(platform::DataFolders::designsFolder()).filePath(record.imageFile));
    // The pane's picture is a larger one than the cart's: 900 points on the longer side at two
    // pixels each.
    EXPECT_EQ(panePicture.width(), 1800);
    EXPECT_LT(panePicture.height(), panePicture.width());
    EXPECT_EQ(designsPane->picture(record.id).size(), panePicture.size()) << "the pane shows it";
}

TEST_F(AddToCartTest, theDesignsPaneRefreshedAfterAnAddKeepsTheNewerPicture) {
    const QUuid frame = addFrame(1);
    const auto photos = addPhotos({"a.jpg"});
    designSingle(frame, photos[0]);
    auto single = state->design().single;
    single.aspect = FrameAspect::landscape54;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    // finishPictures is deliberately not called here, so the landscape picture of this add may
    // still be on its way when the refresh below draws the portrait one.
    addDesignToCart(*state, shell);
    const SavedDesign record = store->orderBook().savedDesigns().at(0);

    single.aspect = FrameAspect::portrait45;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    // It is called directly so that the test need not wait for the delay. The newer picture
    // belongs in the same file as the one from the add, and the older one must not land on top of
    // it.
    updateDesignInPane(*state);  // the refresh half a second after the edit
    QCoreApplication::processEvents();

    const QImage stored(QDir(platform::DataFolders::designsFolder()).filePath(record.imageFile));
    EXPECT_LT(stored.width(), stored.height()) << "the edited, portrait design";
    // The picture the pane holds is compared as well as the file, since either could be left with
    // the older, landscape one.
    EXPECT_EQ(designsPane->picture(record.id).size(), stored.size());
}

TEST_F(AddToCartTest, aDesignWhosePicturesCannotBeWrittenKeepsItsLine) {
    const QUuid frame = addFrame(1);
    const auto photos = addPhotos({"a.jpg"});
    designSingle(frame, photos[0]);
    const QString cartFolder = platform::DataFolders::cartFolder();
    // The folder has to go before a file can take its name. With that file in place the folder
    // cannot be created again, so writing the thumbnail fails whatever rights the test runs with.
    ASSERT_TRUE(QDir(cartFolder).removeRecursively());
    QFile blocker(cartFolder);  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Capturing starts before the add, so the message is caught whether the failure comes at once
    // or in finishPictures.
    platform::LogCapture log;

    addDesignToCart(*state, shell);
    store->orderBook().finishPictures();

    ASSERT_EQ(cart().size(), 1u);
    // An empty path is how a line says it has no picture. The customer's order matters more than
    // its thumbnail, so the rest of the line is complete.
    EXPECT_TRUE(cart()[0].thumbnailPath.isEmpty());
    EXPECT_EQ(cart()[0].title, QStringLiteral("Framed image"));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: writeCartThumbnail failed: ")));
}

TEST_F(AddToCartTest, aDesignPlacingAPhotoTheFolioDoesNotHoldAddsNothing) {
    const QUuid frame = addFrame(1);
    const auto photos = addPhotos({"a.jpg", "b.jpg"});
    designSingle(frame, photos[0]);
    // The design can be added at first, which ties the refusal below to the missing photo alone.
    ASSERT_TRUE(canAddDesign(*state));
    store->photoLibrary().setItems({store->photoLibrary().items()[1]});  // a.jpg leaves the Folio

    EXPECT_FALSE(canAddDesign(*state)) << "Save and Add to Cart are dimmed";
    // The call is made although canAddDesign says no, to show that the function refuses by itself
    // and does not rely on a dimmed button.
    addDesignToCart(*state, shell);
    EXPECT_TRUE(cart().empty());
    EXPECT_TRUE(store->orderBook().savedDesigns().empty()) << "and no card joins the Designs pane";
    EXPECT_EQ(shell.cartRequests, 0);
}

// Every kind whose openings can be fewer than its placements: four photos placed (the last one in black and
// white), then the piece cut to two openings. The design keeps all four for when it grows again; its line
// names, lists and marks only the two it shows. An album's line lists its chosen cover photo whatever its cover
// shows (so Make copies it), and names it only on a photo cover.
TEST_F(AddToCartTest, aLineNamesExactlyThePhotosItsPieceShows) {
    const QUuid frame = addFrame(1);
    // Five names that do not contain one another, so searching a line's wording for one cannot
    // match another. The first four are placed and 09.jpg is kept for the drop.
    const auto p = addPhotos({"02.jpg", "04.jpg", "06.jpg", "08.jpg", "09.jpg"});
    CustomLayout twoCells;
    twoCells.name = QStringLiteral("Two");
    twoCells.kind = ProductKind::collage;
    twoCells.cells = {LayoutCell{.x = 0, .y = 0, .w = 0.5, .h = 1}, LayoutCell{.x = 0.5, .y = 0, .w = 0.5, .h = 1}};
    store->catalogue().saveCustomLayout(twoCells);
    // The parameter is auto because the collage, single, wall art and cluster designs are separate
    // types that share frameID and placements. Clearing first makes p[i] the photo of opening i.
    const auto fourPlaced = [&](auto& design) {
        design.frameID = frame;
        design.placements.clear();
        for (int i = 0; i < 4; ++i) design.placements.push_back(Placement{.imageID = p[i], .blackAndWhite = i == 3});
    };
    AlbumType noPhotoCover;
    noPhotoCover.name = QStringLiteral("Linen");
    noPhotoCover.allowPhotoCover = false;
    AppSettings settings = store->catalogue().settings();
    settings.albumTypes = {AlbumType{}, noPhotoCover};
    store->catalogue().setSettings(settings);
    const auto addAlbum = [&](bool photoCover, const AlbumType& type) {
        AlbumDesign album;
        album.typeID = type.id;
        album.usePhotoCover = photoCover;
        album.coverImageID = p[0];
        addAlbumToCart(store->photoLibrary(), store->orderBook(), store->catalogue().settings(), ImageCache::shared(),
                       album, shell);
    };
    const auto addShrunk = [&](ProductKind kind, const std::function<void(BuyDesignSnapshot&)>& shrink) {
        // The function is stored in a row and run after addShrunk has returned, so the kind and
        // the shrink step are captured by value. References to them would dangle.
        return [=, this] {
            showKind(kind);
            state->editDesign(shrink);
            addDesignToCart(*state, shell);
        };
    };

    struct Row {
        const char* name;
        std::function<void()> add;
        std::vector<QUuid> photos;
        std::optional<std::vector<QUuid>> named = {};  ///< the photos its texts name, when not `photos`
    };
    const std::vector<Row> rows{
        {"collage moved to a 2-cell custom layout, 09 dropped into its cell 2",
         addShrunk(ProductKind::collage,
                   [&](BuyDesignSnapshot& d) {
                       fourPlaced(d.collage);
                       d.collage.customLayoutID = twoCells.id;
                       // Index 1 is the second opening, so 09.jpg takes the place of 04.jpg there.
                       // The expected photos are therefore p[0] and p[4], and the hidden
                       // placements 2 and 3 stay out of the line.
                       d.collage.setImage(p[4], 1);
                   }),
         {p[0], p[4]}},
        {"collage grid of four made two across",
         addShrunk(ProductKind::collage,
                   [&](BuyDesignSnapshot& d) {
                       fourPlaced(d.collage);
                       d.collage.layoutID = QStringLiteral("1x2");
                   }),
         {p[0], p[1]}},
        {"single frame on the 2-cell layout",
         addShrunk(ProductKind::single,
                   [&](BuyDesignSnapshot& d) {
                       fourPlaced(d.singleCustom);
                       d.singleCustom.customLayoutID = twoCells.id;
                   }),
         {p[0], p[1]}},
        {"wall art grid of four made two across",
         addShrunk(ProductKind::artPanel,
                   [&](BuyDesignSnapshot& d) {
                       fourPlaced(d.artPanel);
                       d.artPanel.layoutID = QStringLiteral("1x2");
                   }),
         {p[0], p[1]}},
        {"cluster of four made a pair",
         addShrunk(ProductKind::cluster,
                   [&](BuyDesignSnapshot& d) {
                       fourPlaced(d.cluster);
                       d.cluster.layoutID = QStringLiteral("1x2");
                   }),
         {p[0], p[1]}},
        {"album whose cover photo gave way to a colour", [&] { addAlbum(false, AlbumType{}); }, {p[0]}, {{}}},
        {"album of a type without photo covers", [&] { addAlbum(true, noPhotoCover); }, {p[0]}, {{}}},
        {"album with its photo cover", [&] { addAlbum(true, AlbumType{}); }, {p[0]}},
    };
    const auto name = [&](const QUuid& id) {
        const auto& items = store->photoLibrary().items();
        // The result is dereferenced without a check, so this may be asked only for photos in the
        // library, as all of p are.
        return std::ranges::find(items, id, &ImageItem::id)->filename;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Emptying the cart for each row makes orderedImageIDs below speak of this row's line
        // alone.
        store->orderBook().clearCart();
        const std::size_t before = cart().size();
        row.add();
        ASSERT_EQ(cart().size(), before + 1);
        const CartItem& line = cart().back();
        EXPECT_EQ(line.imageIDs, row.photos);
        // What Make copies into the order folder: the photos of the cart's lines, here of this one alone.
        const IdSet ordered = store->orderBook().orderedImageIDs();
        for (const QUuid& id : row.photos) EXPECT_TRUE(ordered.contains(id));
        const QString wording = line.subtitle + QStringLiteral(" · ") + line.detail;
        // Rows that leave `named` out expect the texts to name the same photos the line lists. A
        // row with {{}} holds an empty list instead, so its texts must name none: the album keeps
        // p[0] in imageIDs while its wording does not mention it.
        const std::vector<QUuid> named = row.named.value_or(row.photos);
        // All five photos are checked, not just the expected ones, so a hidden photo that slips
        // into the wording fails too.
        for (const QUuid& id : p) {
            const bool shown = std::ranges::find(named, id) != named.end();
            EXPECT_EQ(wording.contains(name(id)), shown) << name(id).toStdString() << " in: " << wording.toStdString();
        }
        // Only p[3] is in black and white, and no row shows it. A mark here would mean that the
        // title was built from all the placements and not from the visible openings.
        EXPECT_FALSE(line.title.endsWith(QStringLiteral(" (B&W)"))) << "the black-and-white photo is not shown";
    }
}

TEST_F(AddToCartTest, theButtonsShowThePriceAndTheNumberOfLines) {
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
    EXPECT_EQ(addToCartText(*state), QStringLiteral("Add to Cart")) << "nothing prices it: no price shown";
    AppSettings settings = store->catalogue().settings();
    // One priced size is enough to turn the plain button into one with a price. The expected
    // suffix is made by priceSuffix from the same settings, so the test does not fix the currency
    // format.
    settings.printSizes = {SizePreset{.widthInches = 8, .heightInches = 10, .price = 24}};
    store->catalogue().setSettings(settings);
    EXPECT_EQ(addToCartText(*state), QStringLiteral("Add to Cart") + priceSuffix(settings, 24));

    auto orders = store->orderBook().orders();
    CartItem three;
    three.quantity = 3;
    // The order's cart is replaced by one line of three pieces, so counting pieces would give 3
    // where 1 is expected. Index 0 relies on the fixture's order book already holding an order.
    orders[0].cart = {three};
    store->orderBook().setOrders(orders);
    EXPECT_EQ(viewCartText(store->orderBook()), QStringLiteral("View Cart (1)")) << "lines, not pieces";
}

}  // namespace
}  // namespace corvane::test
