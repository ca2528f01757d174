/*
 * Puts photos and frames into the store together with the image files they point to, so that
 * drawing code can load them. Both helpers write the file first, then copy the store's list,
 * append to it and set it whole, which keeps what earlier calls added. The id returned is the one
 * the tests place in designs.
 */
#include "PreviewFixture.h"

#include "RenderFixtures.h"
#include "platform/DataFolders.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QDir>

namespace corvane::test {

QUuid PreviewTest::addPhoto(const QImage& picture, bool blackAndWhite, Decision decision) {
    ImageItem item;
    item.filename = item.id.toString(QUuid::WithoutBraces) + QStringLiteral(".jpg");
    QDir().mkpath(dataRoot() + QStringLiteral("/photos"));
    // The display copy is a PNG, so its pixels are read back exactly as given; `filename` is only
    // a name, and no such file is written.
    item.displayPath = dataRoot() + QStringLiteral("/photos/") + item.id.toString(QUuid::WithoutBraces) + ".png";
    picture.save(item.displayPath);
    item.pixelWidth = picture.width();
    item.pixelHeight = picture.height();
    item.blackAndWhite = blackAndWhite;
    item.decision = decision;
    std::vector<ImageItem> items = store->photoLibrary().items();
    items.push_back(item);
    store->photoLibrary().setItems(std::move(items));
    return item.id;
}

// scaled() ignores the proportions by default, so the photo gets exactly the size asked for, such
// as 300 × 100.
QUuid PreviewTest::addPhotoOfSize(int width, int height) { return addPhoto(landscapePhoto(240).scaled(width, height)); }

QUuid PreviewTest::addFrame(double widthInches, bool noTileMirror) {
    FrameStyle frame;
    frame.name = QStringLiteral("Walnut");
    // Only the file name is stored, relative to the frames folder, unlike a photo's display path,
    // which starts at the data root.
    frame.swatchPath = frame.id.toString(QUuid::WithoutBraces) + QStringLiteral(".png");
    frame.widthInchesParsed = widthInches;
    frame.noTileMirror = noTileMirror;
    QDir().mkpath(platform::DataFolders::framesFolder());
    mouldingSwatch(240, 40).save(QDir(platform::DataFolders::framesFolder()).filePath(frame.swatchPath));
    std::vector<FrameStyle> frames = store->catalogue().frames();
    frames.push_back(frame);
    store->catalogue().setFrames(std::move(frames));
    return frame.id;
}

}  // namespace corvane::test
