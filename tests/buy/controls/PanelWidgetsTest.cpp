// The framed designer's panels on a live Buy state: which sections the options panel shows for each
// product, and that each control writes the design the way the studio expects.

#include "buy/state/BuyStateFixture.h"

#include "buy/framed/ClusterLayoutOptions.h"
#include "buy/controls/CollageLayoutControls.h"
#include "buy/framed/DesignActionsPanel.h"
#include "buy/flat/FlatSizePanel.h"
#include "buy/core/FlatSizes.h"
#include "buy/framed/FrameAndMountRow.h"
#include "buy/framed/FramedDesigner.h"
#include "buy/controls/LayoutWordingList.h"
#include "buy/controls/ProductControls.h"
#include "buy/framed/SingleShapePanel.h"
#include "buy/state/DesignSlots.h"
#include "model/JsonFwd.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Popover.h"
#include "ui/SymbolLabel.h"
#include "ui/account/AccountControls.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;
using namespace buy;

// The helpers write through the live catalogue and the widgets' own controls, so the tests
// exercise the same change signals that a running panel depends on.
class PanelWidgetsTest : public BuyStateTest {
protected:
    // Saves the layout and returns a copy with the same id. A test can change that copy and save
    // it again to replace the stored layout, as the wording and locked-size checks do.
    CustomLayout addLayout(ProductKind kind, int cells, double defaultMount = 1.5) {
        CustomLayout layout;
        layout.name = QStringLiteral("Family");
        layout.kind = kind;
        layout.defaultMountInches = defaultMount;
        for (int i = 0; i < cells; ++i) layout.cells.push_back(LayoutCell{QUuid::createUuid(), 0.5 * i, 0, 0.45, 1});
        store->catalogue().saveCustomLayout(layout);
        return layout;
    }
    void editSettings(const std::function<void(AppSettings&)>& change) {
        // Starts from the current settings because setSettings takes the whole object; a fresh
        // AppSettings would reset everything the change does not touch.
        AppSettings settings = store->catalogue().settings();
        change(settings);
        store->catalogue().setSettings(settings);
    }
    /// The slider moved by the user to `value`.
    static void move(CaptionSlider* slider, double value, double minimum, double step) {
        // The slider counts whole steps from its minimum: 20 with minimum 6 and step 1 is position
        // 14, and 1.25 with step 0.25 is position 5. Rounding keeps a quotient such as 4.9999 from
        // being cut to 4. Minimum and step have to match the slider's real range, or the design
        // receives another value.
        slider->slider()->setValue(static_cast<int>(std::lround((value - minimum) / step)));
    }
};

TEST_F(PanelWidgetsTest, OptionsPanelShowsTheSectionsOfEachProduct) {
    FramedOptionsPanel panel(*state, {});
    // The null pointer passed in carries just the type to look for and is never dereferenced. The
    // search covers the sections box with all its descendants.
    const auto has = [&]<class W>(W*) { return panel.sectionsBox()->findChild<W*>() != nullptr; };
    // Looks the label up on each call, so it reads the hint shown at that moment; a pointer kept
    // from before a change of product could be stale.
    const auto hint = [&] { return panel.sectionsBox()->findChild<ui::SymbolLabel*>()->label()->text(); };

    EXPECT_TRUE(has((FrameAndMountRow*)nullptr));
    EXPECT_TRUE(has((SingleShapePanel*)nullptr));
    EXPECT_EQ(hint(), QStringLiteral("Drag a photo from the left onto the image, or select it to place it."));

    // Entry 2 is the cluster; entry 1, used further down, is the collage.
    panel.typePicker()->activated(2);
    EXPECT_EQ(state->design().framedKind, ProductKind::cluster);
    EXPECT_TRUE(has((ClusterLayoutOptions*)nullptr));
    EXPECT_TRUE(has((FrameAndMountRow*)nullptr));
    EXPECT_TRUE(hint().startsWith(QStringLiteral("Drag photos from the left onto the cells")));

    // The collage's wording shows for the collage only, never for a cluster or a print.
    CustomLayout named = addLayout(ProductKind::collage, 2);
    // The collage needs a layout with at least one text before there is any wording to show.
    // Saving under the same id replaces the layout added a line earlier.
    named.texts = {LayoutText{}};
    store->catalogue().saveCustomLayout(named);
    CollageDesign collage = state->design().collage;
    collage.customLayoutID = named.id;
    // Writes the collage design while the cluster is still the current kind. The wording has to
    // stay hidden until the picker switches to the collage.
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
    EXPECT_FALSE(has((LayoutWordingList*)nullptr));
    panel.typePicker()->activated(1);
    EXPECT_TRUE(has((LayoutWordingList*)nullptr));

    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
    EXPECT_FALSE(has((LayoutWordingList*)nullptr));
    // The picker exists for framed products and is null for a print, so it has to be fetched again
    // after a change of category, not held.
    EXPECT_EQ(panel.typePicker(), nullptr);
    EXPECT_FALSE(has((FrameAndMountRow*)nullptr));
    EXPECT_TRUE(has((FlatSizePanel*)nullptr));

    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });
    EXPECT_FALSE(has((FrameAndMountRow*)nullptr));
    EXPECT_TRUE(has((CollageLayoutControls*)nullptr));
    // Wall art reuses the collage controls without a mount, and mountSlider() then returns null
    // instead of a hidden slider.
    EXPECT_EQ(panel.sectionsBox()->findChild<CollageLayoutControls*>()->mountSlider(), nullptr);
}

TEST_F(PanelWidgetsTest, FrameAndMountRowWritesTheCurrentFramedDesign) {
    FrameAndMountRow row(*state);
    // isVisibleTo asks whether the widget would show if the row did. The row itself is never shown
    // here, so isVisible would be false for all its children.
    EXPECT_FALSE(row.framePicker()->isVisibleTo(&row));
    EXPECT_TRUE(row.noFramesNote()->isVisibleTo(&row));

    // Added after the row was built: the picker has to appear, and the note to go, through the
    // catalogue's change alone.
    const FrameStyle oak = addOakFrame(1.5);
    EXPECT_TRUE(row.framePicker()->isVisibleTo(&row));
    // Oak sits at index 1 because another entry comes before it. Its text is the frame entry title
    // with the moulding width in the current unit.
    EXPECT_EQ(row.framePicker()->comboBox()->itemText(1), QStringLiteral("Oak  \u00B7  1.5in"));
    // Frames are chosen by their bare uuid text, without the prefix that custom layouts carry.
    ASSERT_TRUE(row.framePicker()->choose(json::uuidText(oak.id)));
    EXPECT_EQ(state->design().single.frameID, oak.id);

    // No mount, then single (2 inches and the colour picker), double keeps the width, none clears it.
    FramedDesign single = state->design().single;
    // Starts from no mount, so the 2 inches that follow can only come from the picker.
    single.mountInches = 0;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    EXPECT_FALSE(row.colourPicker()->isVisibleTo(&row));
    row.mountPicker()->activated(1);
    EXPECT_EQ(state->design().single.mountInches, 2.0);
    EXPECT_TRUE(row.colourPicker()->isVisibleTo(&row));
    // Entry 2 sets the double flag and leaves the width at the 2 inches chosen before.
    row.mountPicker()->activated(2);
    EXPECT_TRUE(state->design().single.doubleMount);
    EXPECT_EQ(state->design().single.mountInches, 2.0);
    row.mountPicker()->activated(0);
    EXPECT_EQ(state->design().single.mountInches, 0);
    EXPECT_FALSE(row.colourPicker()->isVisibleTo(&row));

    // A single frame on a custom layout: the choices go to that layout's design.
    const CustomLayout layout = addLayout(ProductKind::single, 1);
    // Single frames keep two designs, one for the plain shapes and one for custom layouts. Setting
    // customLayoutID here makes the second the target of the row's choices.
    CollageDesign custom = state->design().singleCustom;
    custom.customLayoutID = layout.id;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.singleCustom = custom; });
    row.framePicker()->choose(QStringLiteral("none"));
    EXPECT_FALSE(state->design().singleCustom.frameID.has_value());
    // The plain single design still has Oak, which shows that "none" was not written to both
    // designs.
    EXPECT_EQ(state->design().single.frameID, oak.id);
}

TEST_F(PanelWidgetsTest, LayoutMenusApplyTheirChoice) {
    // The default mount of 0.75 differs from the helper's usual 1.5, so the width checked below is
    // clearly this layout's own.
    const CustomLayout family = addLayout(ProductKind::cluster, 2, 0.75);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
    ClusterLayoutOptions cluster(*state);
    EXPECT_TRUE(cluster.shapePicker()->isVisibleTo(&cluster));
    ASSERT_TRUE(cluster.arrangementPicker()->choose(customLayoutKey(family.id)));
    EXPECT_EQ(state->design().cluster.customLayoutID, family.id);
    EXPECT_EQ(state->design().cluster.mountInches, 0.75);  // the layout's default mount came with it
    // A custom layout swaps the controls: its arrangement can be turned, but the gap between
    // frames is no longer offered.
    EXPECT_TRUE(cluster.rotateButton()->isVisibleTo(&cluster));
    EXPECT_FALSE(cluster.gapSlider()->isVisibleTo(&cluster));
    cluster.rotateButton()->click();
    // The angle after the first click is 90, one quarter turn from the unset or zero angle.
    EXPECT_EQ(state->design().cluster.layoutRotation, 90);
    ASSERT_TRUE(cluster.arrangementPicker()->choose(QStringLiteral("2x2")));
    // Choosing a preset has to do two things at once: drop the custom layout's id and store the
    // grid. If the id stayed, the custom layout would still win over the preset.
    EXPECT_FALSE(state->design().cluster.customLayoutID.has_value());
    EXPECT_EQ(state->design().cluster.layoutID, QStringLiteral("2x2"));

    // Wall art only names a custom layout: its mount stays.
    const CustomLayout panel = addLayout(ProductKind::artPanel, 2, 3);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });
    // Read before the choice, so a mount taken over from the layout, whose default is 3, would
    // show up as a change.
    const double mountBefore = state->design().artPanel.mountInches;
    CollageLayoutControls art(*state, ProductKind::artPanel);
    ASSERT_TRUE(art.layoutPicker()->choose(customLayoutKey(panel.id)));
    EXPECT_EQ(state->design().artPanel.customLayoutID, panel.id);
    EXPECT_EQ(state->design().artPanel.mountInches, mountBefore);
    EXPECT_TRUE(art.overallSlider()->isEnabled());
    // A copy keeps the id, so saving it replaces the layout in use and the controls have to react
    // without a new choice. Size and gap lock, while the layout picker stays usable so that
    // another layout can still be chosen.
    CustomLayout locked = panel;
    locked.lockSize = true;
    store->catalogue().saveCustomLayout(locked);
    EXPECT_FALSE(art.overallSlider()->isEnabled());
    EXPECT_FALSE(art.gapSlider()->isEnabled());
    EXPECT_TRUE(art.layoutPicker()->isEnabled());
}

TEST_F(PanelWidgetsTest, SingleShapeAndSizeSliders) {
    SingleShapePanel shape(*state);
    ASSERT_TRUE(shape.shapePicker()->choose(QStringLiteral("shape:square")));
    EXPECT_EQ(state->design().single.aspect, FrameAspect::square);
    // A square turned is the same square, so there is nothing for the button to do.
    EXPECT_FALSE(shape.aspectButton()->isEnabled());
    ASSERT_TRUE(shape.shapePicker()->choose(QStringLiteral("shape:2x3")));
    EXPECT_EQ(state->design().single.aspect, FrameAspect::portrait23);
    shape.aspectButton()->click();
    EXPECT_EQ(state->design().single.aspect, FrameAspect::landscape32);
    // The key names the shape and not its orientation, so turning 2:3 to 3:2 leaves the picker's
    // entry as it was.
    EXPECT_EQ(shape.shapePicker()->selectedKey(), QStringLiteral("shape:2x3"));
    move(shape.imageSlider(), 20, 6, 1);
    EXPECT_EQ(state->design().single.imageInches, 20);
    // The caption shows the length with one decimal and the unit, even for a whole number.
    EXPECT_EQ(shape.imageSlider()->caption(), QStringLiteral("Image size  20.0in"));
    move(shape.mountSlider(), 1.25, 0, 0.25);
    EXPECT_EQ(state->design().single.mountInches, 1.25);
}

TEST_F(PanelWidgetsTest, FlatSizePanelFollowsThePresetsAndTheTaggedPrints) {
    SizePreset landscape, portrait;
    // The chained assignments make one size in two orientations, 10 x 8 and 8 x 10. Both are
    // needed: after the turn, the picker can then still show a preset instead of "custom".
    landscape.widthInches = portrait.heightInches = 10;
    landscape.heightInches = portrait.widthInches = 8;
    // The tag is written in lower case although the button says "Print", because the lookup
    // ignores case.
    TagDef print{QUuid::createUuid(), QStringLiteral("print"), {}, {}};
    editSettings([&](AppSettings& s) {
        s.printSizes = {landscape, portrait};
        s.tags = {print};
    });
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::print; });
    // Declared before the panel, so the counter outlives the callback that refers to it.
    int added = 0;
    FlatSizePanel panel(*state, [&] { ++added; });
    ASSERT_TRUE(panel.sizePicker()->choose(sizeKey(8, 10)));
    EXPECT_EQ(state->design().printDesign.widthInches, 8);
    // Swaps width and height, so 8 x 10 becomes 10 x 8, which is the other preset.
    panel.turnButton()->click();
    EXPECT_EQ(state->design().printDesign.widthInches, 10);
    EXPECT_EQ(panel.sizePicker()->selectedKey(), sizeKey(10, 8));
    // Position 7 on a slider that starts at 4 gives 11. No preset is 11 x 8, so the picker falls
    // to the custom entry.
    move(panel.widthSlider(), 11, 4, 1);
    EXPECT_EQ(panel.sizePicker()->selectedKey(), QStringLiteral("custom"));
    EXPECT_FALSE(panel.addTaggedButton()->isVisibleTo(&panel));

    ImageItem photo;
    photo.tagIDs = {print.id};
    // The same photo is listed twice, which gives the (2) in the button's text. The button appears
    // because the panel follows changes in the library.
    store->photoLibrary().setItems({photo, photo});
    EXPECT_TRUE(panel.addTaggedButton()->isVisibleTo(&panel));
    EXPECT_EQ(panel.addTaggedButton()->text(), QStringLiteral("Add all \u201CPrint\u201D-tagged (2) at this size"));
    panel.addTaggedButton()->click();
    // The callback runs once for the click, not once for each of the two photos.
    EXPECT_EQ(added, 1);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::canvas; });
    // The photos are still tagged; the change from print to canvas alone hides the button.
    EXPECT_FALSE(panel.addTaggedButton()->isVisibleTo(&panel));
}

TEST_F(PanelWidgetsTest, WordingFieldsWriteTheLayoutDesign) {
    // The name text keeps its default number of lines and gets two fields, while the date is cut
    // to one.
    LayoutText name, date;
    date.lines = 1;
    date.placeholder = QStringLiteral("Date");
    LayoutWordingList list(*state, {name, date});
    ASSERT_EQ(list.fields(0).size(), 2u);
    ASSERT_EQ(list.fields(1).size(), 1u);
    EXPECT_EQ(list.fields(1)[0]->placeholderText(), QStringLiteral("Date"));
    // Raises the signal that typing would raise; setText on a line edit does not emit textEdited.
    // Filling the second field alone keeps an empty first line, hence the leading line feed in the
    // stored value.
    list.fields(0)[1]->textEdited(QStringLiteral("Smith"));
    EXPECT_EQ(state->design().singleCustom.textValues.at(json::uuidText(name.id)), QStringLiteral("\nSmith"));
    list.fields(1)[0]->textEdited(QStringLiteral("2026"));
    EXPECT_EQ(state->design().singleCustom.textValues.at(json::uuidText(date.id)), QStringLiteral("2026"));
    // The fields write to the design of the current product, here the single frame on a custom
    // layout. The collage's wording has to stay empty.
    EXPECT_TRUE(state->design().collage.textValues.empty());
}

TEST_F(PanelWidgetsTest, PerFrameMountsPopover) {
    state->editDesign([&](BuyDesignSnapshot& edited) {
        edited.framedKind = ProductKind::cluster;
    });  // the initial cluster has three frames
    ClusterLayoutOptions options(*state);
    // Really shown, unlike in the other tests, because the button is checked with isVisible, which
    // needs a visible parent.
    options.show();
    EXPECT_TRUE(options.frameMountsButton()->isVisible());
    options.frameMountsButton()->click();
    // Whether the list is open is kept in the Buy state as well as in the popover. The click sets
    // both, and closing the popover at the end has to clear the state's flag again.
    EXPECT_TRUE(state->showFrameMounts());
    EXPECT_TRUE(options.frameMountsPopover()->isOpen());
    const auto& rows = options.frameMountsList()->rows();
    // There is one row per cell. The fatal check protects the access to rows[1] that follows.
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(cellCount(*state)));
    // Badges count from one, while the cells count from zero, so cell 1 carries the number 2.
    EXPECT_EQ(rows[1].badge->text(), QStringLiteral("2"));
    EXPECT_FALSE(rows[1].reset->isEnabled());

    move(rows[1].slider, state->design().cluster.mountInches, 0, 0.25);  // the shared width still counts as own
    move(rows[1].slider, 3, 0, 0.25);
    EXPECT_EQ(state->design().cluster.mountInchesForCell(1), 3);
    EXPECT_TRUE(rows[1].reset->isEnabled());
    // The shared slider reaches just the cells without a width of their own: cell 0 follows to 1,
    // and cell 1 keeps its 3.
    move(options.mountSlider(), 1, 0, 0.25);
    EXPECT_EQ(state->design().cluster.mountInchesForCell(1), 3);
    EXPECT_EQ(state->design().cluster.mountInchesForCell(0), 1);
    rows[1].reset->click();
    // Resetting the last own width removes the whole optional, so the design is left with no value
    // there and not with an empty collection.
    EXPECT_FALSE(state->design().cluster.cellMounts.has_value());

    options.frameMountsPopover()->close();
    EXPECT_FALSE(state->showFrameMounts());
}

TEST_F(PanelWidgetsTest, ActionsPanelSizesAndButtons) {
    addOakFrame(1.25);
    FramedDesign single = state->design().single;
    // Adding a frame to the catalogue does not put it on the design. The design needs its id,
    // because the glass size is worked out from the frame's moulding.
    single.frameID = store->catalogue().frames().front().id;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    int carts = 0;
    DesignActions actions;
    actions.showCart = [&] { ++carts; };
    // With this answer Save and Add to Cart are disabled, while View Cart has to stay usable.
    actions.canAddDesign = [] { return false; };
    DesignActionsPanel panel(*state, actions);
    const QSizeF outer = outerSize(*state);
    // The width is written without a unit and the height with one, so the unit appears once at the
    // end. Both go through the settings, which keeps the check right for whichever unit is the
    // default.
    EXPECT_EQ(panel.overallSize()->text(), store->catalogue().settings().formatLengthNumber(outer.width()) +
                                               QStringLiteral(" \u00D7 ") +
                                               store->catalogue().settings().formatLength(outer.height()));
    EXPECT_TRUE(panel.glassSize()->isVisibleTo(&panel));
    EXPECT_FALSE(panel.saveButton()->isEnabled());
    EXPECT_FALSE(panel.addToCartButton()->isEnabled());
    EXPECT_TRUE(panel.viewCartButton()->isEnabled());
    EXPECT_EQ(panel.viewCartButton()->text(), QStringLiteral("View Cart (0)"));
    EXPECT_FALSE(panel.duplicateButton()->isVisibleTo(&panel));
    panel.viewCartButton()->click();
    EXPECT_EQ(carts, 1);
    EXPECT_EQ(panel.addToCartButton()->text(), QStringLiteral("Add to Cart"));

    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
    // A cluster has no single sheet of glass, so the line has to vanish from the panel that is
    // already built.
    EXPECT_FALSE(panel.glassSize()->isVisibleTo(&panel));
}

}  // namespace
}  // namespace corvane::test
