/*
 * Prepares photos, settings and a window so that a designer screen can be tried against a real Buy
 * state. Photos and settings go through the store, a screen is then built on that state and handed
 * to show(), and toGallery() grabs whatever window show() made last. One window exists at a time,
 * and it has to be gone before the base fixture is torn down.
 */
#include "buy/products/DesignerScreensFixture.h"

#include "buy/album/AlbumBindings.h"
#include "buy/printbox/PrintBoxBindings.h"
#include "model/AppSettings.h"
#include "model/CustomerOrder.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QVBoxLayout>

namespace corvane::test {

// The base set-up comes first because both calls need the state. From then on, setting a design
// with another type also applies that type's defaults.
void DesignerScreensTest::SetUp() {
    BuyStateTest::SetUp();
    buy::followAlbumTypeChanges(*state);
    buy::followPrintBoxTypeChanges(*state);
}

void DesignerScreensTest::TearDown() {
    // Screens in the window were made with the state, so they are destroyed before the base
    // fixture takes its parts down.
    window.reset();
    BuyStateTest::TearDown();
}

ImageItem DesignerScreensTest::addPhoto(const QString& name, int width, int height, const QColor& colour,
                                        std::vector<QUuid> tags) {
    QDir().mkpath(dataRoot() + "/pictures");
    // The file is a tenth of the stated size: a 3000 × 2000 photo gets a 300 × 200 picture, while
    // the item keeps the full numbers. A side under 10 would divide to 0 and give a null image.
    QImage picture(width / 10, height / 10, QImage::Format_RGB32);
    picture.fill(colour);
    const QString path = dataRoot() + "/pictures/" + name + ".png";
    picture.save(path);
    ImageItem photo;
    photo.filename = name + ".jpg";
    photo.displayPath = path;
    photo.thumbnailPath = path;
    photo.pixelWidth = width;
    photo.pixelHeight = height;
    photo.tagIDs = std::move(tags);
    // setItems takes the complete list, so the present items are copied and the new one appended;
    // passing the photo alone would drop the earlier ones.
    std::vector<ImageItem> items = store->photoLibrary().items();
    items.push_back(photo);
    store->photoLibrary().setItems(std::move(items));
    return photo;
}

// The match is exact, including letter case, and an unknown name gives a null id.
QUuid DesignerScreensTest::tagID(const QString& name) const {
    for (const TagDef& tag : store->catalogue().settings().tags)
        if (tag.name == name) return tag.id;
    return {};
}

void DesignerScreensTest::editSettings(const std::function<void(AppSettings&)>& change) {
    AppSettings settings = store->catalogue().settings();
    change(settings);
    store->catalogue().setSettings(std::move(settings));
}

const std::vector<CartItem>& DesignerScreensTest::cart() const { return store->orderBook().activeOrder().cart; }

void DesignerScreensTest::show(QWidget* screen, QSize size) {
    // Replacing the window deletes the previous one with its screen, so a screen that was already
    // shown can't be passed again.
    window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(screen);
    window->resize(size);
    window->show();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void DesignerScreensTest::toGallery(const QString& name) {
    const QString folder = qEnvironmentVariable("CORVANE_GALLERY_DIR");
    // Does nothing when no folder is named or no screen has been shown. The folder has to exist,
    // as saving does not create it.
    if (folder.isEmpty() || !window) return;
    QApplication::processEvents();
    window->grab().save(QDir(folder).filePath(name + ".png"));
}

}  // namespace corvane::test
