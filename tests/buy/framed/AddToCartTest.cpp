#include "buy/framed/CartFixture.h"

#include "buy/framed/AddToCart.h"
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
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"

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
    settings.framedRateCard.bands = {PriceBand{.upTo = 40, .price = 100}};
    store->catalogue().setSettings(settings);
    const QUuid frame = addFrame(1);
    const auto photos = addPhotos({"a.jpg"});
    designSingle(frame, photos[0]);
    auto single = state->design().single;  // a 16 × 12 in landscape photo in a 1 in moulding: 18 × 14 overall
    single.aspect = FrameAspect::landscape54;
    single.imageInches = 16;
    single.mountInches = 0;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });

    addDesignToCart(*state, shell);
    addDesignToCart(*state, shell);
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
    EXPECT_EQ(QFileInfo(line.thumbnailPath).absolutePath(),
              QFileInfo(platform::DataFolders::cartFolder()).absoluteFilePath());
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
    EXPECT_TRUE(cart()[0].thumbnailPath.isEmpty()) << "the line is there before its picture";
    EXPECT_EQ(shell.cartRequests, 1);
    ASSERT_EQ(store->orderBook().savedDesigns().size(), 1u) << "and so is the Designs pane's card";
    const SavedDesign record = store->orderBook().savedDesigns()[0];
    EXPECT_FALSE(record.imageFile.isEmpty());
    EXPECT_TRUE(store->orderBook().picturesPending());

    single.aspect = FrameAspect::portrait45;  // an edit made while the pictures are drawn
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    store->orderBook().finishPictures();

    ASSERT_EQ(cart().size(), 1u);
    const QImage picture(cart()[0].thumbnailPath);
    EXPECT_EQ(picture.width(), 1528);
    EXPECT_LT(picture.height(), picture.width()) << "drawn from the design as it was added: landscape";
    const QImage panePicture(QDir(platform::DataFolders::designsFolder()).filePath(record.imageFile));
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
    addDesignToCart(*state, shell);
    const SavedDesign record = store->orderBook().savedDesigns().at(0);

    single.aspect = FrameAspect::portrait45;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    updateDesignInPane(*state);  // the refresh half a second after the edit
    QCoreApplication::processEvents();

    const QImage stored(QDir(platform::DataFolders::designsFolder()).filePath(record.imageFile));
    EXPECT_LT(stored.width(), stored.height()) << "the edited, portrait design";
    EXPECT_EQ(designsPane->picture(record.id).size(), stored.size());
}

TEST_F(AddToCartTest, aDesignWhosePicturesCannotBeWrittenKeepsItsLine) {
    const QUuid frame = addFrame(1);
    const auto photos = addPhotos({"a.jpg"});
    designSingle(frame, photos[0]);
    const QString cartFolder = platform::DataFolders::cartFolder();
    ASSERT_TRUE(QDir(cartFolder).removeRecursively());
    QFile blocker(cartFolder);  // a file where the folder should be
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::LogCapture log;

    addDesignToCart(*state, shell);
    store->orderBook().finishPictures();

    ASSERT_EQ(cart().size(), 1u);
    EXPECT_TRUE(cart()[0].thumbnailPath.isEmpty());
    EXPECT_EQ(cart()[0].title, QStringLiteral("Framed image"));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: writeCartThumbnail failed: ")));
}

TEST_F(AddToCartTest, aDesignPlacingAPhotoTheFolioDoesNotHoldAddsNothing) {
    const QUuid frame = addFrame(1);
    const auto photos = addPhotos({"a.jpg", "b.jpg"});
    designSingle(frame, photos[0]);
    ASSERT_TRUE(canAddDesign(*state));
    store->photoLibrary().setItems({store->photoLibrary().items()[1]});  // a.jpg leaves the Folio

    EXPECT_FALSE(canAddDesign(*state)) << "Save and Add to Cart are dimmed";
    addDesignToCart(*state, shell);
    EXPECT_TRUE(cart().empty());
    EXPECT_TRUE(store->orderBook().savedDesigns().empty()) << "and no card joins the Designs pane";
    EXPECT_EQ(shell.cartRequests, 0);
}

TEST_F(AddToCartTest, theButtonsShowThePriceAndTheNumberOfLines) {
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
    EXPECT_EQ(addToCartText(*state), QStringLiteral("Add to Cart")) << "nothing prices it: no price shown";
    AppSettings settings = store->catalogue().settings();
    settings.printSizes = {SizePreset{.widthInches = 8, .heightInches = 10, .price = 24}};
    store->catalogue().setSettings(settings);
    EXPECT_EQ(addToCartText(*state), QStringLiteral("Add to Cart") + priceSuffix(settings, 24));

    auto orders = store->orderBook().orders();
    CartItem three;
    three.quantity = 3;
    orders[0].cart = {three};
    store->orderBook().setOrders(orders);
    EXPECT_EQ(viewCartText(store->orderBook()), QStringLiteral("View Cart (1)")) << "lines, not pieces";
}

}  // namespace
}  // namespace corvane::test
