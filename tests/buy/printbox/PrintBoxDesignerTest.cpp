// The print-box designer: the columns the options card offers for a type, what its controls write, the type
// defaults on a new type, and the two Add to Cart buttons.
#include "buy/products/DesignerScreensFixture.h"

#include "buy/controls/ProductControls.h"
#include "buy/controls/AlbumColourField.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/controls/OptionsAndWording.h"
#include "buy/printbox/PrintBoxDesigner.h"
#include "buy/printbox/PrintBoxOptionsPanel.h"
#include "model/AppSettings.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QCheckBox>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

// Builds a type with one 8 × 10 size, an optional choice of finish and a required engraving, so
// that the tests vary only the colours and the logo. `logoAlways` has an effect only when there is
// a logo.
PrintBoxType boxType(const QString& name, int colours, std::optional<QString> logo, bool logoAlways) {
    PrintBoxType type;
    type.name = name;
    AlbumSize size;
    size.widthInches = 8;
    size.heightInches = 10;
    size.price = 40;
    type.sizes = {size};
    for (int i = 0; i < colours; ++i) {
        AlbumColour colour;
        colour.name = QStringLiteral("Colour %1").arg(i);
        colour.texture.clear();
        type.colours.push_back(colour);
    }
    type.logoPath = std::move(logo);
    type.logoAlways = logoAlways;
    AlbumOptionGroup finish;
    finish.title = "Finish";
    finish.entries = {"Matte", "Gloss"};
    type.options = {finish};
    AlbumTextField engraving;
    engraving.title = "Engraving";
    // While this is blank the designer's Add to Cart button stays disabled; a test about something
    // else has to clear the text fields.
    engraving.required = true;
    type.textFields = {engraving};
    return type;
}

class PrintBoxDesignerTest : public DesignerScreensTest {
protected:
    // The types go into the settings before the designer is built, so it opens with them already
    // on offer.
    buy::PrintBoxDesigner* makeDesigner(std::vector<PrintBoxType> types) {
        editSettings([&](AppSettings& s) { s.printBoxTypes = std::move(types); });
        auto* designer = new buy::PrintBoxDesigner(services());
        show(designer);
        return designer;
    }
};

TEST_F(PrintBoxDesignerTest, ColumnsFollowTheType) {
    // One case: the types on offer and which parts must then show. `logoCheck` tells the check box
    // from the fixed label and only counts when `logo` is true.
    struct Row {
        std::vector<PrintBoxType> types;
        bool box, colourField, singleColour, logo, logoCheck;
    };
    // One type needs no type column and two do. No colours hide the colour column, one shows as
    // plain text and two as a field to pick from. In the first case the logo is set to always but
    // there is none, so its column stays away; the second has a fixed logo, the third one that can
    // be ticked.
    const std::vector<Row> rows{
        {{boxType("One", 0, std::nullopt, true)}, false, false, false, false, false},
        {{boxType("Two", 1, "logos/studio.png", true), boxType("B", 2, {}, false)}, true, false, true, true, false},
        {{boxType("Three", 2, "studio.png", false)}, false, true, false, true, true},
    };
    for (const Row& row : rows) {
        // Clears the box chosen in the case before, whose type is no longer among the settings.
        state->setPrintBox({});
        buy::PrintBoxOptionsPanel* panel = makeDesigner(row.types)->options();
        const std::string name = row.types.front().name.toStdString();
        EXPECT_EQ(shown(panel->typeColumn()), row.box) << name;
        EXPECT_TRUE(shown(panel->sizeColumn())) << name;
        // The column appears for either form of the colour, while the two checks after it make
        // sure that only the expected form is inside.
        EXPECT_EQ(shown(panel->colourColumn()), row.colourField || row.singleColour) << name;
        EXPECT_EQ(shown(panel->colourField()), row.colourField) << name;
        EXPECT_EQ(shown(panel->singleColour()), row.singleColour) << name;
        EXPECT_EQ(shown(panel->logoColumn()), row.logo) << name;
        EXPECT_EQ(shown(panel->logoCheckBox()), row.logo && row.logoCheck) << name;
        EXPECT_EQ(shown(panel->logoAlwaysLabel()), row.logo && !row.logoCheck) << name;
    }
}

TEST_F(PrintBoxDesignerTest, ControlsWriteAndTypeChangeClearsChoices) {
    const PrintBoxType first = boxType("First", 2, "studio.png", false);
    const PrintBoxType second = boxType("Second", 2, std::nullopt, false);
    buy::PrintBoxDesigner* designer = makeDesigner({first, second});
    buy::PrintBoxOptionsPanel* panel = designer->options();
    // Emits the signal a user's pick would send, so the handler runs even if the first type is
    // already the current one.
    panel->typePicker()->activated(0);
    ASSERT_EQ(state->printBox().typeID, first.id);

    Q_EMIT panel->colourField()->picked(first.colours[1].id);
    EXPECT_EQ(state->printBox().colourID, first.colours[1].id);
    panel->logoCheckBox()->click();
    EXPECT_TRUE(state->printBox().showLogo);
    // Index 2 gives "Gloss", the second of the two entries, so the picker has one item ahead of
    // them.
    panel->optionsAndWording()->optionPickers().at(0)->activated(2);
    EXPECT_EQ(state->printBox().optionChoices.at(first.options[0].choiceKey()), "Gloss");
    QTest::keyClicks(panel->optionsAndWording()->wordingFields().at(0), "  ");
    EXPECT_FALSE(designer->boxOnlyButton()->isEnabled()) << "required wording of spaces only";
    // The spaces typed before are still there, so the field now holds "  Smith"; one visible word
    // is enough to enable the button.
    QTest::keyClicks(panel->optionsAndWording()->wordingFields().at(0), "Smith");
    EXPECT_TRUE(designer->boxOnlyButton()->isEnabled());

    // The second type has colours, sizes and options with the same names as the first but ids of
    // its own, so the checks below compare ids to see that nothing was carried over.
    panel->typePicker()->activated(1);
    const PrintBoxDesign& box = state->printBox();
    EXPECT_EQ(box.typeID, second.id);
    // The size and colour fall back to the first of the new type, while the option choices and
    // wording are emptied rather than given defaults.
    EXPECT_EQ(box.sizeID, second.sizes[0].id);
    EXPECT_EQ(box.colourID, second.colours[0].id);
    EXPECT_TRUE(box.optionChoices.empty());
    EXPECT_TRUE(box.textValues.empty());
    EXPECT_FALSE(box.showLogo) << "the new type has no logo";
    EXPECT_FALSE(designer->boxOnlyButton()->isEnabled()) << "its engraving is required and now blank";
}

TEST_F(PrintBoxDesignerTest, WithPrintsButtonFollowsTaggedPhotosAndAddsTheBoxFirst) {
    PrintBoxType type = boxType("Box", 1, std::nullopt, false);
    // Without this the required engraving would keep the button disabled, and the click at the end
    // would add nothing.
    type.textFields.clear();
    buy::PrintBoxDesigner* designer = makeDesigner({type});
    EXPECT_EQ(designer->sizeSummary()->text(), "8.0 × 10.0in");
    EXPECT_FALSE(shown(designer->withPrintsButton()));
    EXPECT_TRUE(designer->boxOnlyButton()->text().startsWith("Add to Cart (Print Box only) · "));

    // The Print tag is what makes the second button appear and what its text counts; before this
    // photo there was nothing to add along with the box.
    addPhoto("a", 2000, 3000, Qt::red, {tagID("Print")});
    ASSERT_TRUE(shown(designer->withPrintsButton()));
    EXPECT_TRUE(designer->withPrintsButton()->text().startsWith("Add to Cart (Print Box + 1 print)"));

    designer->boxOnlyButton()->click();
    // The box-only button leaves the tagged photo out: one cart line, not two, although a print is
    // on offer by now.
    ASSERT_EQ(cart().size(), 1u);
    EXPECT_TRUE(cart()[0].title.startsWith("Box"));
    EXPECT_EQ(shell.cartShown, 1);
}

}  // namespace
}  // namespace corvane::test
