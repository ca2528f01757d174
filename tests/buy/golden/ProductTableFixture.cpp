/*
 * Fills a store with fixed photos, mouldings, layouts, prices and options, then takes one row's
 * design at a time through the Buy screen's own functions. SetUp writes the catalogue and keeps
 * the ids it creates in the fixture's members, which the rows' design steps read. A test calls
 * apply first; it replaces the state, and addToCart, addLabels and paintPreview then work from
 * that state. Adding picks its function by category and waits for the drawing jobs before it
 * returns the new cart lines.
 */
#include "ProductTableFixture.h"

#include "RenderFixtures.h"
#include "buy/framed/AddToCart.h"
#include "buy/drawing/DesignPictures.h"
#include "buy/drawing/PreviewGeometry.h"
#include "buy/digital/DigitalCart.h"
#include "buy/album/AlbumCart.h"
#include "buy/printbox/PrintBoxCart.h"
#include "buy/flat/TaggedPrints.h"
#include "buy/state/TaggedPhotos.h"
#include "buy/album/AlbumBindings.h"
#include "buy/printbox/PrintBoxBindings.h"
#include "buy/controls/ProductBindings.h"
#include "buy/state/DesignSlots.h"
#include "jobs/Job.h"
#include "model/AppSettings.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "render/display/PresentationViews.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QDir>

#include <algorithm>

namespace corvane::test {
namespace {

using namespace buy;

// Entries left out of `prices` get no price here: Glass offers Standard and Museum but prices just
// Museum, at 45. The group keeps the id it was constructed with, and code that needs to choose an
// entry reads that id back from the settings.
AlbumOptionGroup optionGroup(const char* title, std::vector<QString> entries, std::map<QString, double> prices,
                             const char* defaultEntry = "") {
    AlbumOptionGroup group;
    group.title = QString::fromUtf8(title);
    group.entries = std::move(entries);
    group.prices = std::move(prices);
    group.defaultEntry = QString::fromUtf8(defaultEntry);
    return group;
}

AlbumTextField textField(const char* title, bool required = false) {
    AlbumTextField field;
    field.title = QString::fromUtf8(title);
    field.required = required;
    return field;
}

DigitalOption digitalOption(const char* name, bool perImage, double price) {
    DigitalOption option;
    option.name = QString::fromUtf8(name);
    option.perImage = perImage;
    option.price = price;
    return option;
}

// Gives a null id when no colour has this name, so a renamed colour does not stop the set-up; it
// surfaces later as a design with a null mount id.
QUuid mountNamed(const AppSettings& settings, const char* name) {
    const auto found = std::ranges::find(settings.mountColours, QString::fromUtf8(name), &MountColour::name);
    return found == settings.mountColours.end() ? QUuid() : found->id;
}

}  // namespace

// The library is changed by copying its list, editing the entry that addPhoto made and setting the
// whole list again. The thumbnail is pointed at the display picture, so a line that shows the
// photo's thumbnail has a file to load.
QUuid ProductTableTest::addNamedPhoto(const QImage& picture, const QString& name) {
    const QUuid id = addPhoto(picture);
    auto items = store->photoLibrary().items();
    for (ImageItem& item : items)
        if (item.id == id) {
            item.filename = name;
            item.thumbnailPath = item.displayPath;
        }
    store->photoLibrary().setItems(std::move(items));
    return id;
}

// The order matters: the base set-up comes first because the store is used straight after it, and
// the tags go on the photos last because the tag's id exists only once the settings are edited.
// Ids are created anew for each test, so rows must refer to the members and never to fixed ids.
void ProductTableTest::SetUp() {
    PreviewTest::SetUp();
    a = addNamedPhoto(landscapePhoto(360), QStringLiteral("a.jpg"));
    b = addNamedPhoto(portraitPhoto(360), QStringLiteral("b.jpg"));
    c = addNamedPhoto(landscapePhoto(300).mirrored(true, false), QStringLiteral("c.jpg"));
    d = addNamedPhoto(portraitPhoto(300).mirrored(true, true), QStringLiteral("d.jpg"));
    frame = addFrame(1.5);
    oak = addFrame(1);
    // The last frame in the list is taken to be the one `oak` names, so nothing may add another
    // moulding between addFrame and here.
    auto frames = store->catalogue().frames();  // the second moulding adds a tenth to a framed price
    frames.back().name = QStringLiteral("Oak");
    frames.back().priceUplift = 10;
    frames.back().upliftIsPercent = true;
    store->catalogue().setFrames(std::move(frames));

    CustomLayout banded;  // a collage layout of two openings and a wording line, priced by its own bands
    banded.name = QStringLiteral("Pair");
    banded.kind = ProductKind::collage;
    banded.aspectW = 3;
    banded.aspectH = 2;
    // Cells and texts are placed in fractions of the layout. The openings run from 0.06 to 0.46
    // and from 0.54 to 0.94, leaving equal margins of 0.06 and 0.08 between them; they end at 0.78
    // down, above the wording that starts at 0.82.
    banded.cells = {LayoutCell{QUuid::createUuid(), 0.06, 0.08, 0.4, 0.7},
                    LayoutCell{QUuid::createUuid(), 0.54, 0.08, 0.4, 0.7, CellShape::oval}};
    LayoutText names;
    names.x = 0.1;
    names.y = 0.82;
    names.w = 0.8;
    names.h = 0.12;
    names.lines = 1;
    banded.texts = {names};
    // The collage row on this layout is 24 inches overall, past the first limit of 20 and within
    // the second of 40, so it tests a band other than the first.
    banded.priceBands = {PriceBand{.upTo = 20, .price = 150}, PriceBand{.upTo = 40, .price = 260}};
    CustomLayout wallArt;  // a wall-art panel of a wide opening and a circle on a board, priced by the card
    wallArt.name = QStringLiteral("Panorama");
    wallArt.kind = ProductKind::artPanel;
    wallArt.aspectW = 2;
    wallArt.aspectH = 1;
    // The second cell is square on the panel although its fractions differ: on a 2 by 1 shape,
    // 0.25 of the width and 0.5 of the height are both 0.5. Changing the aspect without changing
    // the cell would stretch the circle's box.
    wallArt.cells = {LayoutCell{QUuid::createUuid(), 0.05, 0.1, 0.6, 0.8},
                     LayoutCell{QUuid::createUuid(), 0.7, 0.25, 0.25, 0.5, CellShape::circle}};
    CustomLayout trio;  // a cluster layout of three frames, the middle one with its own mount, at a fixed price
    trio.name = QStringLiteral("Trio");
    trio.kind = ProductKind::cluster;
    trio.aspectW = 5;
    trio.aspectH = 2;
    trio.cells = {LayoutCell{QUuid::createUuid(), 0.02, 0.15, 0.25, 0.7},
                  LayoutCell{QUuid::createUuid(), 0.33, 0.05, 0.34, 0.9},
                  LayoutCell{QUuid::createUuid(), 0.73, 0.15, 0.25, 0.7}};
    // Set on one cell, so that the frames of this cluster differ: the row that uses the layout
    // asks for a 1 inch mount overall.
    trio.cells[1].mountInches = 2.5;
    trio.price = 180;
    CustomLayout cameo;  // a single on a layout of one oval opening, priced by the framed card
    cameo.name = QStringLiteral("Cameo");
    cameo.kind = ProductKind::single;
    cameo.aspectW = 4;
    cameo.aspectH = 5;
    cameo.cells = {LayoutCell{QUuid::createUuid(), 0.15, 0.12, 0.7, 0.76, CellShape::oval}};
    // The list takes copies, so the ids can still be read from the local layouts afterwards.
    store->catalogue().setCustomLayouts({banded, wallArt, trio, cameo});
    singleLayout = cameo.id;
    bandedLayout = banded.id;
    clusterLayout = trio.id;
    wallArtLayout = wallArt.id;
    namesText = names.id;

    // The folder is made first because saving an image does not create missing folders. The print
    // box below stores just the file name, so the file has to be in the branding folder when the
    // lid is drawn.
    const QString logo = QStringLiteral("logo.png");  // the lid's logo, by its name in the branding folder
    QDir().mkpath(platform::DataFolders::brandingFolder());
    logoImage().save(QDir(platform::DataFolders::brandingFolder()).filePath(logo));
    store->catalogue().editSettings([&](AppSettings& s) {
        s.currencyCode = QStringLiteral("GBP");
        // The name is looked up as text in addLabels, so the two must stay the same.
        TagDef print{.name = QStringLiteral("Print")};
        TagDef digital{.name = QStringLiteral("Digital")};
        s.tags = {print, digital};
        printTag = print.id;
        s.framedRateCard = RateCard{.enabled = true,
                                    .bands = {PriceBand{.upTo = 16, .price = 95}, PriceBand{.upTo = 24, .price = 140},
                                              PriceBand{.upTo = 60, .price = 310}}};
        s.collagesUseFramedCard = true;
        s.wallArtRateCard = RateCard{
            .enabled = true, .bands = {PriceBand{.upTo = 30, .price = 180}, PriceBand{.upTo = 60, .price = 240}}};
        // The print row asks for 10 by 8 while the size is listed as 8 by 10, so it also covers a
        // size turned on its side. The other print row's 5 by 7 is left out of this list on
        // purpose, to stay unpriced.
        s.printSizes = {SizePreset{.widthInches = 8, .heightInches = 10, .price = 24},
                        SizePreset{.widthInches = 10, .heightInches = 15, .price = 36}};
        s.canvasSizes = {SizePreset{.widthInches = 16, .heightInches = 20, .price = 120},
                         SizePreset{.widthInches = 30, .heightInches = 20, .price = 210}};
        s.framedOptions = {optionGroup("Glass", {QStringLiteral("Standard"), QStringLiteral("Museum")},
                                       {{QStringLiteral("Museum"), 45}}, "Standard")};
        s.framedTextFields = {textField("Engraving")};
        glassOption = s.framedOptions[0].id;
        engravingField = s.framedTextFields[0].id;

        // The built-in type supplies what is not replaced here, among it the cover, spine and box
        // colours and the text field that the album rows pick by position.
        AlbumType book = AlbumType::makeBuiltIn();
        book.name = QStringLiteral("Photo book");
        book.sizes = {AlbumSize{.widthInches = 10, .heightInches = 10, .price = 240},
                      AlbumSize{.widthInches = 12, .heightInches = 8, .price = 0}};
        book.options = {
            optionGroup("Pages", {QStringLiteral("20"), QStringLiteral("40")}, {{QStringLiteral("40"), 60}}, "20")};
        book.boxMode = AlbumBoxMode::solid;
        s.albumTypes = {book};
        s.albumPrice = 199;
        photoBook = book.id;

        // Sizes, options and text fields are replaced, but the colours stay those of the built-in
        // type; a row picks the fourth of them.
        PrintBoxType box = PrintBoxType::makeBuiltIn();
        box.name = QStringLiteral("Keepsake");
        box.sizes = {AlbumSize{.widthInches = 7, .heightInches = 5, .price = 85}};
        box.logoPath = logo;
        box.options = {
            optionGroup("Prints", {QStringLiteral("10"), QStringLiteral("20")}, {{QStringLiteral("20"), 25}})};
        box.textFields = {textField("Lid")};
        s.printBoxTypes = {box};
        keepsakeBox = box.id;

        s.digitalOptions = {digitalOption("High-resolution file", true, 15), digitalOption("Web file", true, 8),
                            digitalOption("Slideshow", false, 49)};
        // The tiers meet without overlapping: three files fall in the first, four or more in the
        // open-ended second, and two in neither. The digital rows add three and two files to cover
        // both sides of the lower limit.
        s.digitalPriceTiers = {DigitalPriceTier{.price = 40, .minQty = 3, .maxQty = 3},
                               DigitalPriceTier{.price = 60, .minQty = 4, .maxQty = std::nullopt}};
    });
    const AppSettings& settings = store->catalogue().settings();
    creamMount = mountNamed(settings, "Cream");
    blackMount = mountNamed(settings, "Black with white keyline");

    auto items = store->photoLibrary().items();  // a.jpg and d.jpg tagged for loose prints
    for (ImageItem& item : items)
        if (item.id == a || item.id == d) item.tagIDs = {printTag};
    store->photoLibrary().setItems(std::move(items));
}

// The category is set before the row's design step, which fills in that category's part of the
// state and does not set the category itself. `digitalAdd` belongs to the fixture and outlives the
// state, so each digital row has to set its own.
void ProductTableTest::apply(const ProductRow& row) {
    auto orders = store->orderBook().orders();  // each row starts on an empty cart as a new design
    orders[static_cast<std::size_t>(store->orderBook().activeOrderIndex())].cart.clear();
    store->orderBook().setOrders(std::move(orders));
    state.reset();  // nothing of the row before carries over: options, wording, placements
    state = makeState();
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = row.category; });
    row.design(*this);
}

// Call it after apply with the same row: the category comes from `row`, but the design that is
// added comes from the state. The cart's length beforehand marks where the new lines begin, which
// relies on lines being added at the end.
std::vector<CartItem> ProductTableTest::addToCart(const ProductRow& row) {
    const std::size_t before = store->orderBook().activeOrder().cart.size();
    switch (row.category) {
        case ProductCategory::framed:
        case ProductCategory::print:
        case ProductCategory::canvas:
        case ProductCategory::artPanel:
            addDesignToCart(*state, shell);
            break;
        case ProductCategory::album:
            addAlbumToCart(*state, shell);
            break;
        case ProductCategory::printBox:
            addPrintBoxToCart(*state, shell);
            // The box goes in first, so its line comes before the prints'. Printing may give no
            // job to wait for, hence the test; a job is finished here so that its lines are in the
            // cart before it is read.
            if (auto job = addTaggedPrintsToCart(*state, shell)) job->finish();
            break;
        case ProductCategory::digital:
            digitalAdd(*this);
            break;
    }
    store->orderBook().finishPictures();  // the pictures follow the lines from jobs
    // Read after the pictures are finished, so the copies returned carry the final thumbnail
    // paths. With two lines before and three after, just the third is returned.
    const auto& cart = store->orderBook().activeOrder().cart;
    return {cart.begin() + static_cast<std::ptrdiff_t>(before), cart.end()};
}

QStringList ProductTableTest::addLabels(const ProductRow& row) {
    const AppSettings& settings = store->catalogue().settings();
    switch (row.category) {
        case ProductCategory::framed:
        case ProductCategory::print:
        case ProductCategory::canvas:
        case ProductCategory::artPanel:
            return {addToCartText(*state)};
        case ProductCategory::album:
            return {albumAddToCartText(settings, state->album())};
        case ProductCategory::printBox: {
            const auto tagged = imagesTagged(store->photoLibrary(), settings, QStringLiteral("Print"));
            return {printBoxOnlyAddToCartText(settings, state->printBox()),
                    printBoxWithPrintsAddToCartText(settings, state->printBox(), tagged, state->design().printDesign)};
        }
        case ProductCategory::digital:
            return {digitalCartLabel(settings, static_cast<std::int64_t>(state->digitalSelection().size())),
                    buyAllDigitalsLabel(static_cast<std::int64_t>(store->photoLibrary().items().size()))};
    }
    return {};
}

// Goes by the state's category and takes no row, so it draws whatever apply last set up.
void ProductTableTest::paintPreview(QPainter& painter, const QRectF& area) {
    const AppSettings& settings = store->catalogue().settings();
    switch (state->design().category) {
        case ProductCategory::framed:
        case ProductCategory::print:
        case ProductCategory::canvas:
        case ProductCategory::artPanel: {
            // The scale comes from the design's own outer size, so a 5 by 7 print and a 48 inch
            // cluster are each fitted to the same area.
            const double ppi = fittedPointsPerInch(area.size(), outerSize(*state));
            paintDesignDrawing(painter, area, previewDrawing(designPictureSource(*state), ppi),
                               designRenderContext(designPictureSource(*state)));
            return;
        }
        case ProductCategory::album:
        case ProductCategory::printBox: {
            auto view = state->design().category == ProductCategory::album ? makeAlbumDisplayView(*state)
                                                                           : makePrintBoxDisplayView(*state);
            // The view is never shown, so no layout gives it a size; it must be resized before
            // render, which draws the widget at its current size.
            view->resize(area.size().toSize());
            view->render(&painter, area.topLeft().toPoint());
            return;
        }
        case ProductCategory::digital: {
            display::DigitalPresentationView view(
                digitalDisplayItems(store->photoLibrary(), settings, state->digitalSelection()));
            view.resize(area.size().toSize());
            view.render(&painter, area.topLeft().toPoint());
            return;
        }
    }
}

}  // namespace corvane::test
