/*
 * Exercises removing and cropping photos through the store, checking the records together with the
 * files in the cache and cart folders. Crops render in the background, so the tests call
 * waitForCrops before looking at a result. Most tests settle the save first, which lets the final
 * pending flag tell whether the operation itself scheduled one.
 */
#include "PhotoOpsFixture.h"

#include "platform/DataFolders.h"
#include "store/photos/PhotoFixtures.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using RemovalTest = PhotoOpsTest;
using CropTest = PhotoOpsTest;

// An empty photo list gives a line that depends on no photo, which a removal must leave alone.
CartItem lineUsing(std::vector<QUuid> photos, const QString& picture) {
    CartItem line;
    line.imageIDs = std::move(photos);
    line.thumbnailPath = picture;
    return line;
}

TEST_F(RemovalTest, EmptySetChangesNothing) {
    addPhotos(2);
    // Adding photos may itself leave a save pending; settling it here makes the last check speak
    // for removeItems alone.
    settleSave();
    store->removeItems({});
    EXPECT_EQ(store->photoLibrary().items().size(), 2u);
    EXPECT_FALSE(store->isSavePending());
}

// One removed photo is followed through everything that refers to it. Of the four lines in the
// active cart, the two using id[1] go, including the collage that also shows photos that stay; the
// line for id[0] and the line without photos remain. The other order keeps its line for id[1] and
// that line's picture.
TEST_F(RemovalTest, RemovesPhotosOrderAndActiveCartLines) {
    addPhotos(3);
    const auto id = ids();
    const QString cart = platform::DataFolders::cartFolder();
    const QString collage = touch(cart + QStringLiteral("/collage.png"));
    const QString otherPicture = touch(cart + QStringLiteral("/other.png"));
    const QString keptPicture = touch(cart + QStringLiteral("/kept.png"));
    // Both paths are taken now, since the item holding them is gone after the removal.
    const QString removedThumb = store->photoLibrary().items()[1].thumbnailPath;
    const QString removedDisplay = store->photoLibrary().items()[1].displayPath;

    CustomerOrder active;
    active.cart = {lineUsing({id[0], id[1], id[2]}, collage),
                   lineUsing({id[1]}, removedThumb),  // a digital-file line showing the photo's thumbnail
                   lineUsing({id[0]}, keptPicture), lineUsing({}, {})};
    CustomerOrder other;
    other.cart = {lineUsing({id[1]}, otherPicture)};
    // The active order is second on purpose: it is found by its ID and not by its position, and
    // orders()[0] below is the untouched one.
    store->orderBook().setOrders({other, active});
    store->orderBook().setActiveOrderID(active.id);
    // Four entries, one of them matching no photo. Only id[1] leaves, so three remain and the
    // unknown entry is among them.
    store->photoLibrary().setShuffledOrder({id[2], id[1], QUuid::createUuid(), id[0]});
    settleSave();

    // An ID that belongs to no photo is passed along and must not disturb the removal of the real
    // one.
    const QUuid stranger = QUuid::createUuid();
    store->removeItems({id[1], stranger});

    EXPECT_EQ(ids(), (std::vector<QUuid>{id[0], id[2]}));
    EXPECT_EQ(store->photoLibrary().shuffledOrder().size(), 3u);
    EXPECT_EQ(store->photoLibrary().shuffledOrder()[0], id[2]);
    EXPECT_FALSE(QFileInfo::exists(removedDisplay));
    EXPECT_FALSE(QFileInfo::exists(removedThumb));
    EXPECT_FALSE(QFileInfo::exists(collage));
    EXPECT_TRUE(QFileInfo::exists(keptPicture));
    EXPECT_TRUE(QFileInfo::exists(otherPicture));
    const auto& activeCart = store->orderBook().activeOrder().cart;
    ASSERT_EQ(activeCart.size(), 2u);
    EXPECT_EQ(activeCart[0].thumbnailPath, keptPicture);
    EXPECT_TRUE(activeCart[1].imageIDs.empty());
    EXPECT_EQ(store->orderBook().orders()[0].cart.size(), 1u);
    EXPECT_TRUE(store->folioDirty());
    EXPECT_TRUE(store->isSavePending());
}

TEST_F(RemovalTest, FilesOutsideTheCacheFolderAreNeverDeleted) {
    const QString outsideDisplay = touch(root() + QStringLiteral("/elsewhere/photo.jpg"));
    const QString sneaky = touch(root() + QStringLiteral("/elsewhere/thumb.jpg"));
    ImageItem photo;
    photo.displayPath = outsideDisplay;
    // The text of this path begins with the cache folder, but its two parent steps lead out again.
    // Comparing prefixes without resolving the path would take it for a cache file.
    photo.thumbnailPath = platform::DataFolders::cacheFolder() + QStringLiteral("/../../elsewhere/thumb.jpg");
    photo.originalPath = outsideDisplay;
    store->photoLibrary().setItems({photo});
    store->removeItems({photo.id});
    EXPECT_TRUE(store->photoLibrary().items().empty());
    EXPECT_TRUE(QFileInfo::exists(outsideDisplay));
    EXPECT_TRUE(QFileInfo::exists(sneaky));
}

// A requested crop and the crop the photo should hold afterwards; nullopt stands for the uncropped
// photo in both.
struct CropRow {
    const char* name;
    std::optional<CropRect> requested;
    std::optional<CropRect> stored;
};

TEST_F(CropTest, RewritesDerivedFilesUnderNewNames) {
    const QString original = root() + QStringLiteral("/shoot/a.jpg");
    QDir().mkpath(root() + QStringLiteral("/shoot"));
    writeGradientJpeg(original, {.width = 200, .height = 100});
    // The near-full row starts 0.01 pixel into the 200 pixel width (0.00005 × 200) and reaches the
    // right edge, so it counts as no crop. The half row covers pixels 100 to 200 and gives a width
    // of 100.
    const std::vector<CropRow> rows = {
        {"none", std::nullopt, std::nullopt},
        {"near full", CropRect{0.00005, 0, 0.99995, 1}, std::nullopt},
        {"half", CropRect{0.5, 0, 0.5, 1}, CropRect{0.5, 0, 0.5, 1}},
    };
    for (const CropRow& row : rows) {
        addPhotos(1);
        // This copy keeps the paths from before the crop, to compare with the new ones and to
        // check that the old files are gone.
        ImageItem photo = store->photoLibrary().items().back();
        std::vector<ImageItem> items = store->photoLibrary().items();
        // Photos from earlier rows stay in the library, so each row works on the last item, the
        // one it has just added.
        items.back().originalPath = original;
        store->photoLibrary().setItems(items);
        settleSave();

        store->photoLibrary().applyCrop(row.requested, photo.id);
        store->photoLibrary().waitForCrops();
        const ImageItem after = store->photoLibrary().items().back();
        EXPECT_EQ(after.crop, row.stored) << row.name;
        // Even a request that stores no crop renders again and moves to new file names.
        EXPECT_NE(after.displayPath, photo.displayPath) << row.name;
        EXPECT_TRUE(QFileInfo::exists(after.displayPath)) << row.name;
        EXPECT_TRUE(QFileInfo::exists(after.thumbnailPath)) << row.name;
        EXPECT_FALSE(QFileInfo::exists(photo.displayPath)) << row.name;
        EXPECT_FALSE(QFileInfo::exists(photo.thumbnailPath)) << row.name;
        EXPECT_EQ(after.pixelWidth, row.stored ? 100 : 200) << row.name;
        EXPECT_EQ(after.pixelHeight, 100) << row.name;
        EXPECT_TRUE(store->isSavePending()) << row.name;
    }
}

TEST_F(CropTest, TheNewestOfTwoCropsWinsWhicheverFinishesFirst) {
    // The slow crop reads a large original, the quick one a small one: the photo's original is switched
    // between the two requests, so that the renders finish in the order the row asks for.
    QDir().mkpath(root() + QStringLiteral("/shoot"));
    const QString large = root() + QStringLiteral("/shoot/large.jpg");
    const QString small = root() + QStringLiteral("/shoot/small.jpg");
    writeGradientJpeg(large, {.width = 4000, .height = 2000});
    writeGradientJpeg(small, {.width = 200, .height = 100});
    // The shapes tell the two results apart. On either 2:1 original the older crop is half as wide
    // as high (50 × 100 from the small one), while the newer is square (100 × 100).
    const CropRect older{0, 0, 0.25, 1};
    const CropRect newer{0.5, 0, 0.5, 1};
    const struct {
        const char* name;
        QString olderSource, newerSource;
    } rows[] = {
        {"older finishes last", large, small},
        {"older finishes first", small, large},
    };
    for (const auto& row : rows) {
        addPhotos(1);
        // Edits a copy of the list and sets it back whole, so the photo keeps its ID and whatever
        // an earlier step stored in it.
        const auto withOriginal = [&](const QString& original) {
            std::vector<ImageItem> items = store->photoLibrary().items();
            items[0].originalPath = original;
            store->photoLibrary().setItems(items);
        };
        withOriginal(row.olderSource);
        const QUuid id = store->photoLibrary().items()[0].id;
        store->photoLibrary().applyCrop(older, id);
        withOriginal(row.newerSource);
        store->photoLibrary().applyCrop(newer, id);
        store->photoLibrary().waitForCrops();

        const ImageItem after = store->photoLibrary().items()[0];
        EXPECT_EQ(after.crop, newer) << row.name;
        EXPECT_EQ(after.pixelWidth, after.pixelHeight) << row.name << ": the newer crop is square";
        QStringList expected{QFileInfo(after.displayPath).fileName(), QFileInfo(after.thumbnailPath).fileName()};
        // Both lists are sorted before joining, so the comparison does not depend on which of the
        // two new names comes first.
        expected.sort();
        EXPECT_EQ(QDir(platform::DataFolders::cacheFolder()).entryList(QDir::Files, QDir::Name).join(u' '),
                  expected.join(u' '))
            << row.name << ": only the photo's own files stay in the cache";
        // Empties library and cache for the next row, which relies on its photo being items()[0]
        // and on the cache holding no other files.
        store->removeItems({id});
    }
}

// The photo is removed right after its crop is requested, with no wait between. Whatever the
// render produces then has no owner, so it must leave neither files nor a change to save.
TEST_F(CropTest, PhotoRemovedWhileRenderingLeavesNoFiles) {
    const QString original = root() + QStringLiteral("/shoot/a.jpg");
    QDir().mkpath(root() + QStringLiteral("/shoot"));
    writeGradientJpeg(original, {});
    addPhotos(1);
    std::vector<ImageItem> items = store->photoLibrary().items();
    items[0].originalPath = original;
    store->photoLibrary().setItems(items);
    const QStringList before = QDir(platform::DataFolders::cacheFolder()).entryList(QDir::Files);

    store->photoLibrary().applyCrop(CropRect{0, 0, 0.5, 0.5}, items[0].id);
    store->removeItems({items[0].id});
    // Settles the save caused by the removal, so a pending one at the end could only come from the
    // finished crop.
    settleSave();
    store->photoLibrary().waitForCrops();
    EXPECT_TRUE(QDir(platform::DataFolders::cacheFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_FALSE(store->isSavePending());
    // Shows that the cache held the photo's two files at the start, without which the empty
    // listing would prove little.
    EXPECT_EQ(before.size(), 2);
}

TEST_F(CropTest, CropWithoutWidthKeepsThePhotoAsItWas) {
    const QString original = root() + QStringLiteral("/shoot/a.jpg");
    QDir().mkpath(root() + QStringLiteral("/shoot"));
    writeGradientJpeg(original, {.width = 200, .height = 100});
    addPhotos(1);
    std::vector<ImageItem> items = store->photoLibrary().items();
    items[0].originalPath = original;
    // The photo starts with a crop, so a refused request that cleared it would be noticed.
    items[0].crop = CropRect{0.5, 0, 0.5, 1};
    store->photoLibrary().setItems(items);
    settleSave();

    // 0.1234 of 200 pixels falls between two pixel edges; widening must not turn no width into one pixel.
    store->photoLibrary().applyCrop(CropRect{0.1234, 0, 0, 1}, items[0].id);
    store->photoLibrary().waitForCrops();
    EXPECT_EQ(store->photoLibrary().items()[0], items[0]);
    EXPECT_EQ(QDir(platform::DataFolders::cacheFolder()).entryList(QDir::Files).size(), 2);
    EXPECT_FALSE(store->isSavePending());
}

// addPhotos sets no original path, so there is nothing to render from and the request must leave
// the photo unchanged.
TEST_F(CropTest, NoOriginalMeansNoCrop) {
    addPhotos(1);
    const ImageItem photo = store->photoLibrary().items()[0];
    store->photoLibrary().applyCrop(CropRect{0, 0, 0.5, 0.5}, photo.id);
    store->photoLibrary().waitForCrops();
    EXPECT_EQ(store->photoLibrary().items()[0], photo);
}

}  // namespace
}  // namespace corvane::test
