// The album and print-box pieces on the Buy screen's state: bindings, type defaults on a type change, the
// customer-display views and Add to Cart of the current designs.
#include "buy/printbox/PrintBoxResolution.h"
#include "buy/album/AlbumBindings.h"
#include "buy/printbox/PrintBoxBindings.h"
#include "buy/controls/ProductBindings.h"
#include "model/AppSettings.h"

#include "ProductStoreFixture.h"
#include "store/StudioCatalogue.h"

#include <QImage>

#include <gtest/gtest.h>

namespace corvane::buy {
namespace {

// Fills the catalogue with two album types and two box types that differ in size, so a change of
// type shows in the design. The second album type also refuses photo covers.
class ProductStateTest : public ProductStoreTest {
protected:
    void SetUp() override {
        ProductStoreTest::SetUp();
        AlbumType first, second;
        first.sizes = {AlbumSize{.widthInches = 12, .heightInches = 8}};
        second.sizes = {AlbumSize{.widthInches = 10, .heightInches = 10}};
        second.allowPhotoCover = false;
        AlbumOptionGroup pages;
        pages.entries = {QStringLiteral("20"), QStringLiteral("40")};
        pages.defaultEntry = QStringLiteral("20");
        // Both types get a copy of one group, so its option id is the same in each.
        first.options = second.options = {pages};
        PrintBoxType box;
        box.sizes = {AlbumSize{.widthInches = 7, .heightInches = 5}};
        box.textFields = {AlbumTextField{.title = QStringLiteral("Lid")}};
        PrintBoxType other = box;
        // The second box type is a copy and would share the first one's id; a design's typeID
        // could then not tell them apart. The Lid field keeps its shared id.
        other.id = QUuid::createUuid();
        other.sizes = {AlbumSize{.widthInches = 4, .heightInches = 12}};
        store->catalogue().editSettings([&](AppSettings& s) {
            s.albumTypes = {first, second};
            s.printBoxTypes = {box, other};
        });
        // The types are read back after the write, so the tests compare against the ids the store
        // holds.
        albumTypes = store->catalogue().settings().albumTypes;
        boxTypes = store->catalogue().settings().printBoxTypes;
    }
    std::vector<AlbumType> albumTypes;
    std::vector<PrintBoxType> boxTypes;
};

// Checks each binding from both sides: a value set through it must appear in the state's design,
// and reading the binding must give it back.
TEST_F(ProductStateTest, BindingsReadAndWriteTheLiveDesigns) {
    const QUuid pages = albumTypes[0].options[0].id;
    const TextBinding option = albumOptionBinding(*state, pages);
    EXPECT_EQ(option.get(), QStringLiteral("20"));  // the default entry
    option.set(QStringLiteral("40"));
    // Choices are keyed by the option id as upper-case text without braces. A key in another form
    // would make at() throw.
    EXPECT_EQ(state->album().optionChoices.at(pages.toString(QUuid::WithoutBraces).toUpper()), QStringLiteral("40"));
    EXPECT_EQ(option.get(), QStringLiteral("40"));

    const QUuid lid = boxTypes[0].textFields[0].id;
    const TextBinding wording = printBoxTextBinding(*state, lid);
    wording.set(QStringLiteral("Smith"));
    // The engraving is resolved from the type and the design, so this also shows that the binding
    // stores the wording under the key the resolver looks up.
    EXPECT_EQ(printBoxEngravingText(boxTypes[0], state->printBox()), QStringLiteral("Smith"));
    EXPECT_EQ(wording.get(), QStringLiteral("Smith"));
}

// The size id is made up and matches no size, so it shows whether defaults ran: it survives while
// the type stays the same and is replaced once the type changes.
TEST_F(ProductStateTest, PickingAnotherTypeRunsItsDefaultsButTheFirstValueDoesNot) {
    AlbumDesign album = state->album();
    album.sizeID = QUuid::createUuid();  // stale, left alone until the type changes
    state->setAlbum(album);
    followAlbumTypeChanges(*state);
    followPrintBoxTypeChanges(*state);
    // Sets the design again with its type unchanged after the followers are attached, which must
    // not count as picking a type.
    state->setAlbum(album);
    EXPECT_EQ(state->album().sizeID, album.sizeID);

    album.typeID = albumTypes[1].id;
    // The cover is asked for together with the new type, and that type's rule wins: the flag is
    // off again when setAlbum returns.
    album.usePhotoCover = true;
    state->setAlbum(album);
    EXPECT_EQ(state->album().sizeID, albumTypes[1].sizes[0].id);
    EXPECT_FALSE(state->album().usePhotoCover);

    PrintBoxDesign box = state->printBox();
    box.typeID = boxTypes[1].id;
    // A stray text value is put in along with the new type to show that the change clears the
    // wording.
    box.textValues = {{QStringLiteral("K"), QStringLiteral("V")}};
    state->setPrintBox(box);
    EXPECT_EQ(state->printBox().sizeID, boxTypes[1].sizes[0].id);
    EXPECT_TRUE(state->printBox().textValues.empty());
}

// Draws each view at 640 × 360 and samples single pixels: the corner for the backdrop, the centre
// for the product, then one point on either side of the product's left edge.
TEST_F(ProductStateTest, DisplayViewsCentreTheProductOnTheGreyBackdrop) {
    for (const bool album : {true, false}) {
        PrintBoxDesign box;
        box.typeID = boxTypes[1].id;  // 4 × 12 in: aspect raised to 0.5
        state->setPrintBox(box);
        auto view = album ? makeAlbumDisplayView(*state) : makePrintBoxDisplayView(*state);
        view->resize(640, 360);
        const QImage picture = view->grab().toImage();
        EXPECT_EQ(picture.pixel(2, 2), qRgb(230, 230, 230)) << album;
        EXPECT_NE(picture.pixelColor(320, 180), picture.pixelColor(2, 2)) << album;
        // 12 × 8 album: 1.5 × 240 = 360 points wide; print box: 0.5 × 240 = 120, raised to 180 points but
        // drawn no taller than 360 less 48: its face at aspect 0.4 and lid band make (360 − 48) / 2.66 ≈ 117.
        const int half = album ? 180 : 58;
        // For the album the left edge lies at 320 − 180 = 140, so x = 110 must be backdrop and x =
        // 152 product. For the box the edge is at 262, with samples at 232 and 274.
        EXPECT_EQ(picture.pixelColor(320 - half - 30, 180), picture.pixelColor(2, 2)) << album;
        EXPECT_NE(picture.pixelColor(320 - half + 12, 180), picture.pixelColor(2, 2)) << album;
    }
}

// Uses the calls that take the state instead of separate store parts. No type is picked, and the
// titles show the first type of each kind with its size.
TEST_F(ProductStateTest, AddToCartTakesTheCurrentDesigns) {
    AlbumDesign album = state->album();
    album.usePhotoCover = false;
    state->setAlbum(album);
    addAlbumToCart(*state, shell);
    addPrintBoxToCart(*state, shell);
    ASSERT_EQ(cart().size(), 2u);
    EXPECT_EQ(cart()[0].title, QStringLiteral("Album · 12 × 8 in"));
    EXPECT_EQ(cart()[1].title, QStringLiteral("Print box · 7 × 5 in"));
    EXPECT_EQ(state->album(), album);  // the design stays
    EXPECT_EQ(shell.cartShown, 2);
}

}  // namespace
}  // namespace corvane::buy
