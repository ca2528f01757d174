/*
 * Fills the store and the screen state that the cart tests share. Frames and photos go in by
 * copying the catalogue's or library's list, appending to the copy and setting it back, so earlier
 * entries stay. The returned ids are what designSingle() then writes into the design.
 */
#include "buy/framed/CartFixture.h"

#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

namespace corvane::test {

QUuid CartTest::addFrame(double width) {
    FrameStyle frame;
    frame.name = QStringLiteral("Oak");
    frame.swatchPath = QStringLiteral("oak.png");
    frame.widthInchesParsed = width;
    auto frames = store->catalogue().frames();
    frames.push_back(frame);
    store->catalogue().setFrames(std::move(frames));
    return frame.id;
}

std::vector<QUuid> CartTest::addPhotos(const QStringList& names, bool portrait) {
    auto items = store->photoLibrary().items();
    std::vector<QUuid> ids;
    for (const QString& name : names) {
        ImageItem photo;
        photo.filename = name;
        // 800 × 1200 for portrait and 1200 × 800 otherwise, so a photo is 2:3 or 3:2 and never
        // square.
        photo.pixelWidth = portrait ? 800 : 1200;
        photo.pixelHeight = portrait ? 1200 : 800;
        ids.push_back(photo.id);
        items.push_back(photo);
    }
    store->photoLibrary().setItems(std::move(items));
    return ids;
}

void CartTest::designSingle(const QUuid& frame, const QUuid& photo) {
    // Starts from the current single design, so the fields not set here keep their values.
    auto single = state->design().single;
    single.frameID = frame;
    single.placement.imageID = photo;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
}

const std::vector<CartItem>& CartTest::cart() const { return store->orderBook().activeOrder().cart; }

}  // namespace corvane::test
