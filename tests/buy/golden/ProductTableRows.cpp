// The rows of the product table: one or more designs of every category the Buy screen offers.
#include "ProductTableFixture.h"

#include "buy/digital/DigitalCart.h"
#include "buy/controls/ProductChoices.h"
#include "buy/album/AlbumBindings.h"
#include "buy/printbox/PrintBoxBindings.h"
#include "model/AppSettings.h"
#include "model/Json.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <algorithm>

namespace corvane::test {
namespace {

using namespace buy;

/// The digital option of the settings named `name` (the fixture sets up every name asked for).
const DigitalOption& digitalNamed(const AppSettings& settings, const char* name) {
    // The reference points into the list held by `settings`, so it must not be kept past an edit
    // of the settings.
    return *std::ranges::find(settings.digitalOptions, QString::fromUtf8(name), &DigitalOption::name);
}

/// The Folio's photos with these ids, in the order given.
std::vector<ImageItem> photosOf(store::PhotoLibrary& library, std::initializer_list<QUuid> ids) {
    // The outer loop runs over the ids, which is what keeps their order rather than the library's.
    // An id the library does not hold adds nothing, and one given twice adds its photo twice.
    std::vector<ImageItem> photos;
    for (const QUuid& id : ids)
        for (const ImageItem& item : library.items())
            if (item.id == id) photos.push_back(item);
    return photos;
}

}  // namespace

// Each design step copies the part of the state it changes, edits the copy and writes it back with
// the state's setters, so fields it does not name keep the new state's defaults. The steps capture
// nothing and get the fixture as an argument, because the photo and layout ids differ from test to
// test while the table is shared. Names must be unique and stable: they find a row and form the
// names of its golden images.
const std::vector<ProductRow>& ProductTableTest::rows() {
    // Built once and kept for the whole run, so begin and end taken from separate calls to rows()
    // belong to the same vector and can be compared.
    static const std::vector<ProductRow> table{
        {"single-mounted-options", ProductCategory::framed,
         [](ProductTableTest& t) {
             FramedDesign single = t.state->design().single;
             single.frameID = t.frame;
             single.aspect = FrameAspect::portrait45;
             single.imageInches = 10;
             single.mountInches = 2;
             single.mountColourID = t.creamMount;
             single.placement.imageID = t.b;
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
             // Writing the single design does not choose it: the category covers singles, collages
             // and clusters alike, so the kind must be set as well.
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::single; });
             // Choices and wording are kept by the id of their option group or field, not by
             // title. "Museum" has to match the entry's text in SetUp, where it is the one priced
             // at 45.
             std::map<QString, QString> choices, texts;
             setKeyedText(choices, t.glassOption, QStringLiteral("Museum"));
             setKeyedText(texts, t.engravingField, QStringLiteral("For Grandma"));
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedOptionChoices = choices; });
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedTextValues = texts; });
         }},
        {"single-double-mount-bw", ProductCategory::framed,
         [](ProductTableTest& t) {
             FramedDesign single = t.state->design().single;
             single.frameID = t.oak;
             single.aspect = FrameAspect::landscape54;
             single.imageInches = 16;
             single.mountInches = 3;
             single.doubleMount = true;
             single.mountColourID = t.blackMount;
             single.placement.imageID = t.a;
             single.placement.blackAndWhite = true;
             // An enlarged picture moved sideways, so a change in how zoom or the horizontal
             // offset is applied shows in the golden image. The canvas row does the same for the
             // vertical offset.
             single.placement.zoom = 1.4;
             single.placement.offsetX = 0.1;
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::single; });
         }},
        {"single-unframed-no-mount", ProductCategory::framed,
         [](ProductTableTest& t) {
             FramedDesign single = t.state->design().single;
             // The frame is cleared explicitly rather than left alone, so the row stays unframed
             // whatever frame a new design begins with. The mount is set to 0 below for the same
             // reason.
             single.frameID.reset();
             single.aspect = FrameAspect::square;
             single.imageInches = 8;
             single.mountInches = 0;
             single.placement.imageID = t.c;
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::single; });
         }},
        {"single-oval-layout", ProductCategory::framed,
         [](ProductTableTest& t) {
             // A single on a layout is held apart from the plain single, as a collage design with
             // one opening. The kind is still single, so it is the layout id in `singleCustom`
             // that sets this row apart from the ones above.
             CollageDesign single = t.state->design().singleCustom;
             single.frameID = t.frame;
             single.customLayoutID = t.singleLayout;
             single.overallInches = 20;
             single.mountInches = 2;
             single.mountColourID = t.creamMount;
             single.setImage(t.b, 0);
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.singleCustom = single; });
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::single; });
         }},
        {"collage-grid", ProductCategory::framed,
         [](ProductTableTest& t) {
             CollageDesign collage = t.state->design().collage;
             collage.frameID = t.frame;
             collage.layoutID = QStringLiteral("2x2");
             collage.cellInches = 6;
             collage.mountInches = 2;
             collage.gapInches = 0.75;
             collage.mountColourID = t.creamMount;
             // Photo and cell share an index: a goes to cell 0 and d to cell 3. With four
             // different photos in four cells, a swap of rows and columns would show.
             const QUuid photos[] = {t.a, t.b, t.c, t.d};
             for (std::size_t i = 0; i < 4; ++i) collage.setImage(photos[i], i);
             // Set once the loop has placed the photo, and on one cell only, so the picture shows
             // whether black and white stays with its own cell.
             collage.placements[3].blackAndWhite = true;
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
         }},
        {"collage-layout-bands-wording", ProductCategory::framed,
         [](ProductTableTest& t) {
             CollageDesign collage = t.state->design().collage;
             collage.frameID = t.frame;
             // With a layout chosen, the size is given for the whole piece in `overallInches`,
             // where the grid row gives the size of a cell and the gap between cells.
             collage.customLayoutID = t.bandedLayout;
             collage.overallInches = 24;
             collage.mountInches = 1.5;
             collage.setImage(t.b, 0);
             // The oval's cell is slightly upright: 0.4 of a width of 3 is 1.2, and 0.7 of a
             // height of 2 is 1.4. A landscape photo does not match that shape, so the row also
             // covers how a photo is fitted to an opening.
             collage.setImage(t.a, 1);
             // The key is the text form of the layout line's id, so it must be built from the same
             // `names` line SetUp stored. This wording is drawn in the picture, which is why the
             // row is marked as lettered.
             collage.textValues[json::uuidText(t.namesText)] = QStringLiteral("The Hendersons");
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::collage; });
         },
         true},
        {"cluster-own-mounts", ProductCategory::framed,
         [](ProductTableTest& t) {
             ClusterDesign cluster = t.state->design().cluster;
             cluster.frameID = t.frame;
             cluster.layoutID = QStringLiteral("1x3");
             cluster.eachInches = 8;
             cluster.mountInches = 1.5;
             cluster.gapInches = 2;
             cluster.setImage(t.b, 0);
             cluster.setImage(t.d, 1);
             // The same photo in the first and last frames is intended: a photo may fill more than
             // one cell.
             cluster.setImage(t.b, 2);
             // The mount comes first and the cell second, as in setImage. Cells count from 0, so
             // the middle frame gets 3 inches while its neighbours keep 1.5.
             cluster.setMountInchesForCell(3, 1);
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
         }},
        {"cluster-layout-fixed-price", ProductCategory::framed,
         [](ProductTableTest& t) {
             ClusterDesign cluster = t.state->design().cluster;
             cluster.frameID = t.oak;
             // This layout has a fixed price and a mount of its own on the middle cell, so the row
             // covers a mount that comes from the layout where the row above sets one on the
             // design.
             cluster.customLayoutID = t.clusterLayout;
             cluster.overallInches = 48;
             cluster.mountInches = 1;
             cluster.mountColourID = t.blackMount;
             cluster.setImage(t.b, 0);
             cluster.setImage(t.a, 1);
             cluster.setImage(t.d, 2);
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
             std::map<QString, QString> texts;
             // The spaces in front and the tab behind are deliberate: the text goes in as if typed
             // that way, and what becomes of them is part of what the row records.
             setKeyedText(texts, t.engravingField, QStringLiteral("  The Parkers\t"));
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedTextValues = texts; });
         }},
        {"print-priced-size", ProductCategory::print,
         [](ProductTableTest& t) {
             FlatDesign print = t.state->design().printDesign;
             print.widthInches = 10;
             print.heightInches = 8;
             print.placement.imageID = t.a;
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = print; });
         }},
        {"print-unpriced-size-bw", ProductCategory::print,
         [](ProductTableTest& t) {
             FlatDesign print = t.state->design().printDesign;
             // No print size in SetUp is 5 by 7 either way round, which is what makes this the row
             // without a listed price.
             print.widthInches = 5;
             print.heightInches = 7;
             print.placement.imageID = t.d;
             print.placement.blackAndWhite = true;
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = print; });
         }},
        {"canvas-zoomed", ProductCategory::canvas,
         [](ProductTableTest& t) {
             FlatDesign canvas = t.state->design().canvasDesign;
             // Listed in SetUp as 30 by 20 at 210, the same way round as here.
             canvas.widthInches = 30;
             canvas.heightInches = 20;
             canvas.placement.imageID = t.c;
             canvas.placement.zoom = 1.5;
             canvas.placement.offsetY = -0.1;
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.canvasDesign = canvas; });
         }},
        {"wallart-layout", ProductCategory::artPanel,
         [](ProductTableTest& t) {
             CollageDesign panel = t.state->design().artPanel;
             panel.customLayoutID = t.wallArtLayout;
             // Past the wall-art card's first limit of 30 and within its second of 60, so the row
             // reaches the 240 band.
             panel.overallInches = 40;
             panel.mountInches = 1;
             panel.setImage(t.a, 0);
             panel.setImage(t.b, 1);
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = panel; });
         }},
        {"album-colour-cover", ProductCategory::album,
         [](ProductTableTest& t) {
             AlbumDesign album;
             album.typeID = t.photoBook;
             album.usePhotoCover = false;
             // The album is stored with little more than its type, because the defaults are worked
             // out from the type in the state. It is then read back and the row's own choices are
             // made on top; making them earlier would risk the defaults replacing them.
             t.state->setAlbum(album);
             applyAlbumTypeDefaults(*t.state);
             album = t.state->album();
             const AlbumType& type = t.store->catalogue().settings().albumTypes[0];
             // Positions count from 0: the third cover colour, the second spine colour and the
             // first box colour. They are those of the built-in type, so reordering its colours
             // changes this row's pictures.
             album.coverColourID = type.coverColours.at(2).id;
             album.spineColourID = type.spineColours.at(1).id;
             album.boxColourID = type.boxColours.at(0).id;
             // "40" is the dearer Pages entry, priced at 60; "20" is the default, so the choice
             // has to be made here to be tested.
             setKeyedText(album.optionChoices, type.options[0].id, QStringLiteral("40"));
             setKeyedText(album.textValues, type.textFields[0].id, QStringLiteral("Our Wedding"));
             t.state->setAlbum(album);
         }},
        {"album-photo-cover-bw", ProductCategory::album,
         [](ProductTableTest& t) {
             AlbumDesign album;
             album.typeID = t.photoBook;
             t.state->setAlbum(album);
             applyAlbumTypeDefaults(*t.state);
             album = t.state->album();
             const AlbumType& type = t.store->catalogue().settings().albumTypes[0];
             album.sizeID = type.sizes.at(1).id;  // priced 0: the album price
             // Set after the defaults have been read back, together with the cover's photo, so the
             // row does not depend on what the type chooses for the cover.
             album.usePhotoCover = true;
             album.coverImageID = t.c;
             album.coverPlacement.blackAndWhite = true;
             album.hideRibbon = true;
             t.state->setAlbum(album);
         }},
        {"printbox-logo-wording-with-prints", ProductCategory::printBox,
         [](ProductTableTest& t) {
             PrintBoxDesign box;
             box.typeID = t.keepsakeBox;
             // The same steps as for an album: store the type, apply its defaults, read the box
             // back and then change it.
             t.state->setPrintBox(box);
             applyPrintBoxTypeDefaults(*t.state);
             box = t.state->printBox();
             const PrintBoxType& type = t.store->catalogue().settings().printBoxTypes[0];
             box.colourID = type.colours.at(3).id;
             // The logo is the file SetUp saves in the branding folder; the lid then carries both
             // a logo and wording.
             box.showLogo = true;
             setKeyedText(box.optionChoices, type.options[0].id, QStringLiteral("20"));
             setKeyedText(box.textValues, type.textFields[0].id, QStringLiteral("The Smiths"));
             t.state->setPrintBox(box);
             // Loose prints have no size of their own in the box's design: they share the print
             // product's design, which addLabels also passes on for the button's text.
             FlatDesign print = t.state->design().printDesign;  // the loose prints' size: 8 × 10, priced
             print.widthInches = 8;
             print.heightInches = 10;
             t.state->editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = print; });
         },
         true},
        {"digital-files-tiered", ProductCategory::digital,
         [](ProductTableTest& t) {
             // The selection feeds the display and the button's label, while `digitalAdd` names
             // the photos for the cart. Keep the two lists alike, or the picture and the cart
             // lines will be of different photos.
             t.state->setDigitalSelection({t.a, t.b, t.c});
             // Stored now and run later by addToCart. It takes the fixture as its own argument and
             // captures nothing, so it does not depend on this step's variables.
             t.digitalAdd = [](ProductTableTest& t) {
                 addDigitalFiles(t.store->orderBook(), photosOf(t.store->photoLibrary(), {t.a, t.b, t.c}),
                                 digitalNamed(t.store->catalogue().settings(), "High-resolution file"), t.shell);
             };
         }},
        {"digital-files-untiered", ProductCategory::digital,
         [](ProductTableTest& t) {
             t.state->setDigitalSelection({t.d, t.b});
             t.digitalAdd = [](ProductTableTest& t) {
                 // Two files, one short of the lowest tier's three. The cart gets them as b then
                 // d, since photosOf keeps the order given here.
                 addDigitalFiles(t.store->orderBook(), photosOf(t.store->photoLibrary(), {t.b, t.d}),
                                 digitalNamed(t.store->catalogue().settings(), "Web file"), t.shell);
             };
         }},
        {"digital-all-and-product", ProductCategory::digital,
         [](ProductTableTest& t) {
             t.state->setDigitalSelection({});  // the display shows the photos tagged "Digital": none
             // Two adds in a row, so the lines returned cover both: first the whole library as
             // high-resolution files, then the slideshow, which is priced once at 49 and not per
             // photo.
             t.digitalAdd = [](ProductTableTest& t) {
                 const AppSettings& settings = t.store->catalogue().settings();
                 buyAllDigitals(t.store->photoLibrary(), t.store->orderBook(),
                                digitalNamed(settings, "High-resolution file"), t.shell);
                 addDigitalProduct(t.store->orderBook(), digitalNamed(settings, "Slideshow"), t.shell);
             };
         },
         true},
    };
    return table;
}

}  // namespace corvane::test
