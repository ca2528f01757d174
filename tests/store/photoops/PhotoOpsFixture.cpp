/*
 * Builds and tears down the store that the photo operation tests share, and gives it photos whose
 * derived files really exist on disk. Tests add photos first, then call settleSave, so that dirty
 * and pending flags seen later come from the operation under test.
 */
#include "PhotoOpsFixture.h"

#include "platform/DataFolders.h"

namespace corvane::test {

void PhotoOpsTest::SetUp() {
    StoreTest::SetUp();
    skipStarterContent();
    store = makeDocument();
}

// Background work is stopped and the pending save written while the store still exists; only then
// may the base class tear down its part.
void PhotoOpsTest::TearDown() {
    if (store) {
        store->photoLibrary().cancelImports();
        store->photoLibrary().waitForCrops();
        store->flushPendingSave();
    }
    store.reset();
    StoreTest::TearDown();
}

QString PhotoOpsTest::touch(const QString& path) {
    writeFile(path, "x");
    return path;
}

void PhotoOpsTest::addPhotos(int count) {
    std::vector<ImageItem> items = store->photoLibrary().items();
    const QString cache = platform::DataFolders::cacheFolder();
    for (int i = 0; i < count; ++i) {
        ImageItem photo;
        // Numbering continues from the photos already there: with two present, the next is
        // "p3.jpg".
        photo.filename = QStringLiteral("p%1.jpg").arg(items.size() + 1);
        photo.decision = Decision::yes;
        const QString stem = photo.id.toString(QUuid::WithoutBraces).toUpper();
        photo.displayPath = touch(cache + QLatin1Char('/') + stem + QStringLiteral("_display.jpg"));
        photo.thumbnailPath = touch(cache + QLatin1Char('/') + stem + QStringLiteral("_thumb.jpg"));
        items.push_back(photo);
    }
    store->photoLibrary().setItems(std::move(items));
}

std::vector<QUuid> PhotoOpsTest::ids() const {
    std::vector<QUuid> result;
    for (const ImageItem& photo : store->photoLibrary().items()) result.push_back(photo.id);
    return result;
}

void PhotoOpsTest::settleSave() {
    store->flushPendingSave();
    store->setFolioDirty(false);
}

}  // namespace corvane::test
