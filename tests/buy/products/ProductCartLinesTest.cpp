// Album, print-box and tagged-print lines added to the active cart with their pictures, and the photos
// tagged "Print" priced at the print designer's size.
#include "buy/album/AlbumCart.h"
#include "buy/printbox/PrintBoxCart.h"
#include "buy/flat/TaggedPrints.h"
#include "buy/state/TaggedPhotos.h"
#include "jobs/Job.h"
#include "model/AppSettings.h"
#include "store/photos/ImageCache.h"

#include "ProductStoreFixture.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace corvane::buy {
namespace {

// Adds a photo set and an image cache to the store fixture. addTaggedPhotos() replaces the tags,
// the print sizes and the library's items, so a test calls it before anything that reads them.
class ProductCartTest : public ProductStoreTest {
protected:
    /// Photos b.jpg (portrait), a.jpg and c.jpg (landscape); a and b tagged with the studio tag "print".
    void addTaggedPhotos() {
        store->catalogue().editSettings([](AppSettings& s) {
            TagDef print;
            print.name = QStringLiteral("print");  // found whatever its letter case
            s.tags = {print};
            // With a single size on offer, each matching print costs 12, which the totals below
            // build on.
            s.printSizes = {SizePreset{.widthInches = 10, .heightInches = 8, .price = 12}};
        });
        // The edit replaced the whole tag list, so entry 0 is the tag just made. Its id is needed
        // to mark the photos.
        const QUuid tag = store->catalogue().settings().tags[0].id;
        std::vector<ImageItem> photos(3);
        // The names are out of order on purpose: b.jpg is stored before a.jpg, so a result in
        // library order would differ from one in file name order.
        const char* names[] = {"b.jpg", "a.jpg", "c.jpg"};
        for (int i = 0; i < 3; ++i) {
            photos[i].filename = QString::fromUtf8(names[i]);
            photos[i].pixelWidth = i == 0 ? 2000 : 3000;
            photos[i].pixelHeight = i == 0 ? 3000 : 2000;
        }
        // c.jpg stays untagged, so a search by tag has something to leave out.
        photos[0].tagIDs = photos[1].tagIDs = {tag};
        store->photoLibrary().setItems(photos);
    }

    ImageCache images;
};

// Adds the same album twice and a box once. Equal designs must still give separate lines, each
// with its own id and picture file, and each call asks the shell for the cart once, hence 3.
TEST_F(ProductCartTest, AlbumAndBoxLinesGoToTheActiveCartWithTheirOwnPictures) {
    AlbumDesign album;
    album.usePhotoCover = false;
    addAlbumToCart(store->photoLibrary(), store->orderBook(), store->catalogue().settings(), images, album, shell);
    addAlbumToCart(store->photoLibrary(), store->orderBook(), store->catalogue().settings(), images, album, shell);
    addPrintBoxToCart(store->orderBook(), store->catalogue().settings(), images, PrintBoxDesign{}, shell);
    ASSERT_EQ(cart().size(), 3u);
    EXPECT_EQ(shell.cartShown, 3);
    EXPECT_TRUE(store->folioDirty());
    EXPECT_TRUE(store->isSavePending());
    // The thumbnails are opened only after this call; before it their files may not be written
    // yet.
    store->orderBook().finishPictures();  // the pictures follow the lines from jobs
    EXPECT_NE(cart()[0].id, cart()[1].id);
    EXPECT_NE(cart()[0].thumbnailPath, cart()[1].thumbnailPath);
    for (const CartItem& line : cart()) {
        const QImage picture(line.thumbnailPath);
        // A null picture has width 0, so this stops with the line's title before the width is
        // compared. The expected width is 848 pixels.
        ASSERT_FALSE(picture.isNull()) << line.title.toStdString();
        EXPECT_EQ(picture.width(), (420 + 4) * 2);  // 420 points, 2-point margins, scale 2
    }
}

// Follows two tagged photos from the search through the price and the button text to the cart. The
// design is 8 × 10, and each line takes the orientation of its own photo.
TEST_F(ProductCartTest, TaggedPrintsFollowTheBoxInFileNameOrderTurnedToEachPhoto) {
    addTaggedPhotos();
    const auto tagged = imagesTagged(store->photoLibrary(), store->catalogue().settings(), QStringLiteral("Print"));
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[0].filename, QStringLiteral("a.jpg"));

    FlatDesign printDesign;
    printDesign.widthInches = 8;  // matches the 10 × 8 size in either orientation
    printDesign.heightInches = 10;
    const PrintBoxDesign box;
    // Two photos at 12 each make 24.
    EXPECT_DOUBLE_EQ(taggedPrintsPrice(store->catalogue().settings(), tagged, printDesign), 24);
    // The amount equals the prints' total of 24, so the default box adds nothing to it here.
    EXPECT_EQ(
        printBoxWithPrintsAddToCartText(store->catalogue().settings(), box, tagged, printDesign),
        QStringLiteral("Add to Cart (Print Box + 2 prints) · ") + store->catalogue().settings().formatCurrency(24));
    // The span's first photo alone gives the singular wording and a price of 12.
    EXPECT_EQ(
        printBoxWithPrintsAddToCartText(store->catalogue().settings(), box, std::span(tagged).first(1), printDesign),
        QStringLiteral("Add to Cart (Print Box + 1 print) · ") + store->catalogue().settings().formatCurrency(12));
    printDesign.widthInches = 5;  // no such print size: the prints add nothing
    EXPECT_DOUBLE_EQ(taggedPrintsPrice(store->catalogue().settings(), tagged, printDesign), 0);
    // Puts back a width that matches the 10 × 8 size, since the same design is used to add the
    // prints below.
    printDesign.widthInches = 8;

    addPrintBoxToCart(store->orderBook(), store->catalogue().settings(), images, box, shell);
    auto job = addTaggedPrintsToCart(store->photoLibrary(), store->orderBook(), store->catalogue().settings(), images,
                                     printDesign, shell);
    ASSERT_TRUE(job);
    // The cart and the thumbnail file are checked only once the job has been run to its end.
    job->finish();
    ASSERT_EQ(cart().size(), 3u);
    EXPECT_EQ(cart()[1].title, QStringLiteral("Print · 10×8\""));  // a.jpg, landscape
    EXPECT_EQ(cart()[1].detail, QStringLiteral("Image: a.jpg"));
    EXPECT_EQ(cart()[2].title, QStringLiteral("Print · 8×10\""));  // b.jpg, portrait
    EXPECT_EQ(cart()[2].imageIDs, std::vector<QUuid>{tagged[1].id});
    EXPECT_DOUBLE_EQ(cart()[2].price, 12);
    EXPECT_TRUE(QFileInfo::exists(cart()[2].thumbnailPath));
    // One request comes from the box and one from the whole batch of prints, not one for each
    // print.
    EXPECT_EQ(shell.cartShown, 2);

    store->catalogue().editSettings([](AppSettings& s) { s.tags.clear(); });  // a tag only in the Folio does not count
    store->photoLibrary().addFolioTag(QStringLiteral("Print"));
    EXPECT_TRUE(imagesTagged(store->photoLibrary(), store->catalogue().settings(), QStringLiteral("Print")).empty());
    // With no photo found under a studio tag there is nothing to add, and the call returns no job.
    EXPECT_FALSE(addTaggedPrintsToCart(store->photoLibrary(), store->orderBook(), store->catalogue().settings(), images,
                                       printDesign, shell));
}

}  // namespace
}  // namespace corvane::buy
