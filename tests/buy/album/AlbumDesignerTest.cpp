// The album designer: which options the card offers for a type, what the controls write, the handlers that
// answer a new type or cover photo, drops on the preview, the toolbar and crop bar, and the actions card.
#include "buy/products/DesignerScreensFixture.h"

#include "buy/controls/ProductControls.h"
#include "buy/controls/AlbumColourField.h"
#include "buy/album/AlbumDesigner.h"
#include "buy/album/AlbumOptionsPanel.h"
#include "buy/album/AlbumToolbar.h"
#include "ui/CircleButton.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/controls/OptionsAndWording.h"
#include "model/AppSettings.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/account/AccountControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QMimeData>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Names no swatch image. A colour is told from another by the id the record carries, and the tests
// below compare ids rather than names.
AlbumColour colour(const QString& name) {
    AlbumColour c;
    c.name = name;
    c.texture.clear();
    return c;
}

// The price is per size and defaults to 0 for tests in which it plays no part.
AlbumSize size(double w, double h, double price = 0) {
    AlbumSize s;
    s.widthInches = w;
    s.heightInches = h;
    s.price = price;
    return s;
}

/// A type with two sizes, two colours of every part, a solid box, one option group and one required field.
AlbumType fullType(const QString& name) {
    // Copies of the returned type keep their ids, so a test can hold one, pass a copy to the
    // settings and compare the design's ids with the one it holds.
    AlbumType type;
    type.name = name;
    // The order matters to the tests: row 0 of the size picker is 10 × 12, which a change of type
    // must select, and row 1 is 8 × 8.
    type.sizes = {size(10, 12, 300), size(8, 8, 200)};
    type.coverColours = {colour("Black"), colour("Red")};
    type.spineColours = {colour("Black"), colour("Tan")};
    type.ribbonColours = {colour("Gold"), colour("Silver")};
    type.boxColours = {colour("Oak"), colour("Ash")};
    type.boxMode = AlbumBoxMode::solid;
    AlbumOptionGroup pages;
    pages.title = "Pages";
    pages.entries = {"20", "30"};
    pages.defaultEntry = "20";
    type.options = {pages};
    AlbumTextField names;
    names.title = "Names";
    // An empty required field holds Add to Cart back, so a test that needs the button has to fill
    // in the names first.
    names.required = true;
    type.textFields = {names};
    return type;
}

class AlbumDesignerTest : public DesignerScreensTest {
protected:
    buy::AlbumDesigner* makeDesigner(std::vector<AlbumType> types) {
        // The types go into the settings before the designer is built, so its first state already
        // reflects them. The lambda moves the list out, so it can supply it only once.
        editSettings([&](AppSettings& s) { s.albumTypes = std::move(types); });
        auto* designer = new buy::AlbumDesigner(services());
        show(designer);
        return designer;
    }
    /// Drags `data` over the preview and drops it; whether the drop was taken.
    static bool dropOnPreview(buy::AlbumDesigner* designer, const QMimeData& data) {
        // Looked up by type, so the helper needs no accessor for the preview area.
        QWidget* area = designer->findChild<buy::DesignerPreviewArea*>();
        const QPointF at(area->width() / 2.0, 30);
        // The enter event has to come first: QApplication passes a drop on to the widget that
        // accepted the drag, so without an accepted enter the drop reaches no handler.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &drop);
        // A QDropEvent starts out ignored, so this is true only when a handler accepted the drop.
        return drop.isAccepted();
    }
    // Edits a copy and hands the whole album back through setAlbum, the way a change from outside
    // the controls reaches the designer, which then has to bring its widgets up to date.
    void editAlbum(const std::function<void(AlbumDesign&)>& change) {
        AlbumDesign album = state->album();
        change(album);
        state->setAlbum(album);
    }
};

TEST_F(AlbumDesignerTest, OptionsFollowTheType) {
    // The opposite of fullType: no sizes, colours, options or wording, and each optional part
    // switched off, so that no row's control has a reason to appear.
    AlbumType bare;
    bare.name = "Bare";
    bare.allowPhotoCover = false;
    bare.hasSpine = false;
    bare.hasRibbon = false;
    bare.boxMode = AlbumBoxMode::none;
    AlbumType clear = fullType("Clear");
    // A clear box still expects the box control; only the mode none takes it away.
    clear.boxMode = AlbumBoxMode::clear;

    // One list of types and, for the first type in it, which controls must be visible.
    struct Row {
        std::vector<AlbumType> types;
        bool typePicker, sizePicker, coverMode, spine, ribbon, box, optionsAndWording;
    };
    // The type picker needs at least two types, so only the third row shows it. The size picker is
    // absent for the fallback type and for the type without sizes, and present for the two types
    // with two sizes each.
    const std::vector<Row> rows{
        {{}, false, false, true, true, true, true, false},  // the fallback type
        {{bare}, false, false, false, false, false, false, false},
        {{fullType("Full"), bare}, true, true, true, true, true, true, true},
        {{clear}, false, true, true, true, true, true, true},
    };
    for (const Row& row : rows) {
        // Starts each row from a default album, so that a type or cover choice from the row before
        // cannot decide what is shown.
        state->setAlbum({});
        buy::AlbumDesigner* designer = makeDesigner(row.types);
        buy::AlbumOptionsPanel* panel = designer->options();
        // Labels a failure with the first type's name; an empty list has no front() to ask, hence
        // the separate case.
        const std::string name = row.types.empty() ? "none" : row.types.front().name.toStdString();
        EXPECT_EQ(shown(panel->typePicker()), row.typePicker) << name;
        EXPECT_EQ(shown(panel->sizePicker()), row.sizePicker) << name;
        EXPECT_EQ(shown(panel->coverMode()), row.coverMode) << name;
        EXPECT_EQ(shown(panel->spineColour()), row.spine) << name;
        EXPECT_EQ(shown(panel->ribbonColour()), row.ribbon) << name;
        EXPECT_EQ(shown(panel->boxColour()), row.box) << name;
        EXPECT_EQ(shown(panel->optionsAndWording()), row.optionsAndWording) << name;
        // The cover colour gives way only to a photo cover. Where no cover mode is offered it must
        // show whatever usePhotoCover says, as for the bare type; otherwise the flag in the design
        // decides.
        EXPECT_EQ(shown(panel->coverColour()), !row.coverMode || !state->album().usePhotoCover) << name;
    }
}

TEST_F(AlbumDesignerTest, ControlsWriteTheDesignAndTypeChangeAppliesDefaults) {
    const AlbumType first = fullType("First");
    const AlbumType second = fullType("Second");
    buy::AlbumDesigner* designer = makeDesigner({first, second});
    buy::AlbumOptionsPanel* panel = designer->options();
    // Names the first type in the design, so the later switch to the second is a real change of
    // id.
    editAlbum([&](AlbumDesign& a) { a.typeID = first.id; });

    auto* picker = panel->optionsAndWording()->optionPickers().at(0);
    EXPECT_EQ(picker->currentText(), "20") << "the default entry while nothing is chosen";
    // Emits the signal a user's choice would send. Row 0 is the dash and the entries follow it, so
    // "20" is row 1.
    picker->activated(0);  // "—"
    // Choosing the dash stores an empty text under the group's key instead of leaving the key out;
    // at() would throw if it were missing. That keeps "chosen as none" apart from "not chosen
    // yet", which shows the default.
    EXPECT_EQ(state->album().optionChoices.at(first.options[0].choiceKey()), "");
    QTest::keyClicks(panel->optionsAndWording()->wordingFields().at(0), "Ann");
    EXPECT_EQ(state->album().textValues.at(first.textFields[0].valueKey()), "Ann");

    panel->hideRibbon()->click();
    EXPECT_TRUE(state->album().hideRibbon);
    EXPECT_FALSE(panel->ribbonColour()->isEnabled()) << "dimmed and inert while hidden";
    Q_EMIT panel->ribbonColour()->picked(first.ribbonColours[1].id);

    // The type picker has no dash row, so its row 1 is the second type.
    panel->typePicker()->activated(1);
    EXPECT_EQ(state->album().typeID, second.id);
    // Sizes and colours belong to one type, so their ids mean nothing in another and are replaced
    // by the new type's first entries.
    EXPECT_EQ(state->album().sizeID, second.sizes[0].id) << "the new type's first size";
    EXPECT_EQ(state->album().coverColourID, second.coverColours[0].id);
    EXPECT_EQ(state->album().textValues.at(first.textFields[0].valueKey()), "Ann") << "wording stays";
    // Hiding the ribbon is a choice about the design, not an id of the old type, so it survives
    // the switch.
    EXPECT_TRUE(state->album().hideRibbon);

    panel->sizePicker()->activated(1);
    EXPECT_EQ(state->album().sizeID, second.sizes[1].id);
    Q_EMIT panel->boxColour()->picked(second.boxColours[1].id);
    EXPECT_EQ(state->album().boxColourID, second.boxColours[1].id);
}

TEST_F(AlbumDesignerTest, CoverPhotoStatusDropsAndReset) {
    const AlbumType type = fullType("Full");
    buy::AlbumDesigner* designer = makeDesigner({type});
    buy::AlbumOptionsPanel* panel = designer->options();
    editAlbum([](AlbumDesign& a) { a.usePhotoCover = true; });
    EXPECT_EQ(panel->coverStatus()->text(), "Click a photo to set the cover");
    EXPECT_FALSE(designer->addToCartButton()->isEnabled()) << "a photo cover without its photo";
    EXPECT_FALSE(shown(designer->toolbar()->crop()));

    const ImageItem photo = addPhoto("cover", 3000, 2000, Qt::darkCyan);
    // Gives the placement values away from its defaults before any cover exists, so the drop below
    // can show which are reset (zoom, offset) and which are kept (black and white).
    editAlbum([](AlbumDesign& a) {
        a.coverPlacement.zoom = 3;
        a.coverPlacement.offsetX = 0.5;
        a.coverPlacement.blackAndWhite = true;
    });
    // Text that holds no photo id must be turned down and leave the design as it was.
    QMimeData refused;
    refused.setText("not a photo");
    EXPECT_FALSE(dropOnPreview(designer, refused));
    EXPECT_FALSE(state->album().coverImageID.has_value());

    QMimeData two;
    // A drop carries one id per line. The upper-case id shows that matching ignores case, and the
    // second id belongs to no photo in the library, which must not spoil the drop.
    two.setText(photo.id.toString(QUuid::WithoutBraces).toUpper() + "\n" +
                QUuid::createUuid().toString(QUuid::WithoutBraces));
    EXPECT_TRUE(dropOnPreview(designer, two));
    EXPECT_EQ(state->album().coverImageID, photo.id) << "the first photo of the drop";
    const Placement& placement = state->album().coverPlacement;
    EXPECT_EQ(placement.zoom, 1) << "a new cover starts centred at zoom 1";
    EXPECT_EQ(placement.offsetX, 0);
    EXPECT_TRUE(placement.blackAndWhite);
    EXPECT_EQ(panel->coverStatus()->text(), "Cover set");
    EXPECT_TRUE(shown(designer->toolbar()->crop()));
    EXPECT_TRUE(shown(designer->toolbar()->blackAndWhite()));
    EXPECT_EQ(designer->toolbar()->blackAndWhite()->toolTip(), "Black & white — click for colour");

    EXPECT_FALSE(shown(designer->cropBar()));
    designer->toolbar()->crop()->click();
    EXPECT_TRUE(shown(designer->cropBar()));
    // The last slider step is the largest zoom, 4, the same ceiling clampPlacement keeps.
    designer->cropBar()->zoomSlider()->setValue(buy::AlbumCropBar::kZoomSteps);
    EXPECT_DOUBLE_EQ(state->album().coverPlacement.zoom, 4);
    // The bar needs both crop mode and a photo cover in use; taking away the second hides it
    // without touching the first, so it returns once the photo cover does.
    editAlbum([](AlbumDesign& a) { a.usePhotoCover = false; });
    EXPECT_FALSE(shown(designer->cropBar())) << "no cover photo in use";
    EXPECT_TRUE(state->showAlbumCrop()) << "crop mode itself stays on";
    editAlbum([](AlbumDesign& a) { a.usePhotoCover = true; });
    designer->cropBar()->doneButton()->click();
    EXPECT_FALSE(state->showAlbumCrop());
    EXPECT_TRUE(shown(designer->cropBar())) << "Done fades the bar out over 0.15 s";
    // Moves the test clock 160 ms, just past the 150 ms fade, so no real waiting is needed.
    clock.advance(160);
    EXPECT_FALSE(shown(designer->cropBar()));
}

TEST_F(AlbumDesignerTest, ToolbarSwitchesTo3DAndBack) {
    buy::AlbumDesigner* designer = makeDesigner({fullType("Full")});
    ui::CircleButton* toggle = designer->toolbar()->toggle3D();
    // The label names the view a click leads to, not the one on screen, so it reads "2D" once the
    // model is shown.
    EXPECT_EQ(toggle->text(), "3D");
    EXPECT_EQ(toggle->toolTip(), "View as a 3D model — drag to rotate, scroll to zoom");
    toggle->click();
    EXPECT_TRUE(state->album3D());
    // The choice is also written to the preferences, not just to the state.
    EXPECT_EQ(prefs().value("vmv.buyAlbum3D").toBool(), true);
    EXPECT_EQ(toggle->text(), "2D");
    ASSERT_NE(designer->model(), nullptr);
    state->setShowAlbumCrop(true);
    EXPECT_TRUE(shown(designer->cropLayer())) << "the drag layer lies over the model in crop mode";
    toggle->click();
    EXPECT_FALSE(state->album3D());
    // The accessor drops the model as soon as 3D is left, even if the old one has not yet been
    // destroyed.
    EXPECT_EQ(designer->model(), nullptr);
    // No event loop turn or clock step comes between the two clicks, so this meets the old model
    // on its way out and must still yield one.
    toggle->click();
    EXPECT_NE(designer->model(), nullptr) << "back to 3D before the old model is gone";
}

TEST_F(AlbumDesignerTest, ActionsCardPricesAddsAndShowsTheCart) {
    const AlbumType type = fullType("Full");
    buy::AlbumDesigner* designer = makeDesigner({type});
    // Changed after the designer is on screen, so the summary has to follow the settings.
    editSettings([](AppSettings& s) { s.units = LengthUnit::millimetres; });
    editAlbum([&](AlbumDesign& a) {
        a.typeID = type.id;
        a.sizeID = type.sizes[0].id;
        // With a photo cover the missing photo would also disable the button; switching it off
        // leaves the names as the one thing missing.
        a.usePhotoCover = false;
    });
    // 10 × 25.4 is 254 and 12 × 25.4 is 304.8, rounded to 305.
    EXPECT_EQ(designer->sizeSummary()->text(), "254 × 305mm");
    EXPECT_FALSE(designer->addToCartButton()->isEnabled()) << "the required names are missing";
    editAlbum([&](AlbumDesign& a) { a.textValues[type.textFields[0].valueKey()] = "Ann & Bo"; });
    ASSERT_TRUE(designer->addToCartButton()->isEnabled());
    EXPECT_TRUE(designer->addToCartButton()->text().startsWith("Add to Cart · "));
    EXPECT_EQ(designer->viewCartButton()->text(), "View Cart (0)");

    designer->addToCartButton()->click();
    ASSERT_EQ(cart().size(), 1u);
    // Adding opens the cart by itself, so the count is 1 here and 2 after View Cart is clicked.
    EXPECT_EQ(shell.cartShown, 1);
    EXPECT_EQ(designer->viewCartButton()->text(), "View Cart (1)");
    designer->viewCartButton()->click();
    EXPECT_EQ(shell.cartShown, 2);
}

}  // namespace
}  // namespace corvane::test
