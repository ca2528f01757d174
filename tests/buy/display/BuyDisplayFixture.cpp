/*
 * Builds a store, a Buy screen state and the display objects on top of them for each test, and
 * fills them with known photos, rooms and saved designs in plain colours. The helpers write
 * through the store, the state and the Designs pane; the reading methods then look at the windows
 * that result. SetUp creates the objects in order of dependence, and TearDown releases them from
 * the top down.
 */
#include "BuyDisplayFixture.h"

#include "buy/screen/ProductEntries.h"
#include "buy/state/DesignSlots.h"
#include "platform/DataFolders.h"
#include "render/display/CompareWindowController.h"
#include "render/display/CustomerWindow.h"
#include "render/display/PresentationController.h"
#include "store/FolioDocument.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPainter>

namespace corvane::test {

namespace {

/// A view filled with one colour: what the album and print-box designers would put on the customer display.
class Fill : public QWidget {
public:
    explicit Fill(QColor colour) : m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

}  // namespace

// The order matters: the store is given a raw pointer to prefs, the pane the store's order book,
// the state the pane, and the display both the state and the context.
void BuyDisplayTest::SetUp() {
    DisplayTest::SetUp();
    prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/buy-prefs.ini"));
    prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    store::StoreHooks hooks;
    hooks.preferences = prefs.get();
    hooks.starterAsset = [](const QString&) { return std::optional<QByteArray>(); };
    hooks.audioDuration = [](const QString&) { return 0.0; };
    store = std::make_unique<store::FolioDocument>(hooks);
    designsPane = std::make_unique<buy::BuyCompareSession>(store->orderBook());
    state = std::make_unique<buy::BuyState>(buy::BuyStateServices{
        store->photoLibrary(), store->orderBook(), store->catalogue(), *designsPane, *prefs, images, clock});
    m_context = std::make_unique<ui::SectionContext>(
        ui::SectionContext{ui::AppSection::buy, *store, store->photoLibrary(), store->orderBook(), store->catalogue(),
                           store->preferences(), store->audioDuration(), images, m_prompter, m_files,
                           [] { return platform::ScreenDirectory::screens(); }, m_commands, m_shell});

    buy::DisplayPictures pictures = buy::designerPictures(*state);
    // Drawn at 20 pixels per inch, so an outer size of 16 × 20 inches gives 320 × 400 pixels. The
    // lambda captures the fixture to count its runs.
    pictures.design = [this] {
        ++designDrawings;
        const QSizeF inches = buy::outerSize(*state);
        QImage picture(QSizeF(inches * 20).toSize(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(designColour());
        return picture;
    };
    pictures.categories[ProductCategory::album].view = [] { return std::make_unique<Fill>(QColor(40, 90, 200)); };
    pictures.categories[ProductCategory::printBox].view = [] { return std::make_unique<Fill>(QColor(40, 160, 80)); };
    display = std::make_unique<buy::BuyDisplay>(*state, *m_context, std::move(pictures));
}

// Releases users before what they use: the display before the state, the state before the pane,
// the pane before the store, and prefs after the store that points to it.
void BuyDisplayTest::TearDown() {
    closeMainWindow();
    display.reset();
    state.reset();
    settle();
    designsPane.reset();
    store.reset();
    images.waitForLoads();
    prefs.reset();
    DisplayTest::TearDown();
}

// Photo i is named IMG_(1000 + i) but lies on disk as i.jpg, and its thumbnail path is the same
// file. The ids are collected before the list is moved into the library.
std::vector<QUuid> BuyDisplayTest::setPhotos(int count) {
    const QString folder = root() + QStringLiteral("/photos");
    QDir().mkpath(folder);
    std::vector<ImageItem> items;
    std::vector<QUuid> ids;
    for (int i = 0; i < count; ++i) {
        ImageItem p;
        p.filename = QStringLiteral("IMG_%1.jpg").arg(1000 + i);
        p.displayPath = folder + QStringLiteral("/%1.jpg").arg(i);
        p.thumbnailPath = p.displayPath;
        p.decision = Decision::yes;
        QImage picture(300, 200, QImage::Format_RGB32);
        // Steps of 67 degrees keep neighbours apart: 0, 67, 134, 201, and past the full circle 402
        // becomes 42.
        picture.fill(QColor::fromHsv((i * 67) % 360, 140, 210));
        picture.save(p.displayPath, "JPEG", 90);
        ids.push_back(p.id);
        items.push_back(p);
    }
    store->photoLibrary().setItems(std::move(items));
    return ids;
}

RoomScene BuyDisplayTest::addRoom(const QString& name, double pixelsPerInch, std::optional<double> lineMidY) {
    RoomScene room;
    room.name = name;
    room.filename = name + QStringLiteral(".jpg");
    room.pixelsPerInch = pixelsPerInch;
    room.lineMidY = lineMidY;
    QImage photo(2000, 1000, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(photo.rect(), QColor(214, 205, 190));              // the wall
    painter.fillRect(QRect(0, 780, 2000, 220), QColor(120, 90, 60));    // the floor
    painter.fillRect(QRect(300, 560, 700, 220), QColor(90, 110, 130));  // a sofa
    painter.end();
    // An EXPECT, since gtest's ASSERT macros need a function returning void. The file is written
    // before the settings name the room.
    EXPECT_TRUE(photo.save(QDir(platform::DataFolders::roomsFolder()).filePath(room.filename), "JPEG", 90));
    store->catalogue().editSettings([&](AppSettings& s) { s.roomScenes.push_back(room); });
    return room;
}

SavedDesign BuyDisplayTest::addDesign(const QString& title, QSizeF size, const QColor& colour, double price) {
    SavedDesign record;
    record.title = title;
    record.sizeText = QStringLiteral("%1 × %2in").arg(size.width()).arg(size.height());
    record.price = price;
    record.outerW = size.width();
    record.outerH = size.height();
    // At 15 pixels per inch, 16 × 20 inches become 240 × 300 pixels. The picture is set before the
    // record is appended, so it is there when the order book changes.
    QImage picture(QSizeF(size * 15).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(colour);
    designsPane->setPicture(record.id, picture);
    auto records = store->orderBook().savedDesigns();
    records.push_back(record);
    store->orderBook().editSavedDesigns(std::move(records));
    return record;
}

void BuyDisplayTest::fillSingle(const QUuid& photo) {
    FramedDesign single = state->design().single;
    single.placement.imageID = photo;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
}

display::CustomerWindow* BuyDisplayTest::presentation() const { return state->presenter().window(); }

// Looks the widget up again at each call, so a test can compare two results to see whether the
// content was replaced.
QWidget* BuyDisplayTest::shown() const {
    display::CustomerWindow* window = presentation();
    if (!window || !window->content() || !window->content()->layout()) return nullptr;
    return window->content()->layout()->itemAt(0)->widget();
}

// The presentation comes first; the comparison mirror counts only when no presentation is visible.
QImage BuyDisplayTest::customerPicture() const {
    if (display::CustomerWindow* window = presentation(); window && window->isVisible())
        return window->grab().toImage();
    if (display::CustomerWindow* mirror = state->photoCompareWindow().mirror(); mirror && mirror->isVisible())
        return mirror->grab().toImage();
    return {};
}

void BuyDisplayTest::snapshot(const QString& name) {
    // Events run before and after the wait, so that finished loads can reach the widgets before
    // the grab.
    QApplication::processEvents();
    images.waitForLoads();
    QApplication::processEvents();
    mainWindow().grab().save(corvane::test::galleryPath(QStringLiteral("buy-%1-main.png").arg(name)));
    const QImage customer = customerPicture();
    if (!customer.isNull()) customer.save(corvane::test::galleryPath(QStringLiteral("buy-%1-customer.png").arg(name)));
}

}  // namespace corvane::test
