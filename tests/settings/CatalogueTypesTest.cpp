// The album-type and print-box-type panes: their rules as tables (new types, the default handed on when the
// default type goes, stale selections, "Untitled", the colour lists' defaults and removal, the lid previews'
// inputs), then each pane driven through its controls, the print-box logo with hostile files, and each
// pane's picture against its reference.
#include "ListSectionFixture.h"
#include "PictureFiles.h"
#include "SectionGolden.h"

#include "platform/DataFolders.h"
#include "support/EventWaits.h"
#include "settings/catalogue/AlbumSettingsBody.h"
#include "settings/catalogue/OptionGroupEditor.h"
#include "settings/catalogue/PrintBoxSettingsBody.h"
#include "settings/catalogue/TypeEditorRules.h"
#include "settings/fields/ValueField.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/ColourWell.h"
#include "ui/EntryNotice.h"
#include "ui/account/AccountControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QPdfWriter>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

// Starts from newAlbumType(), so two types of the same name still have different ids, which is
// what the rules go by.
AlbumType albumNamed(const QString& name, bool isDefault) {
    AlbumType type = newAlbumType();
    type.name = name;
    type.isDefault = isDefault;
    return type;
}

// Pins the values a type has right after being added. The pane tests below build on them, for
// example on 54 colours, the clear box and the 8 by 10 print box.
TEST(CatalogueTypeRules, newTypesHoldTheirDefaults) {
    const AlbumType album = newAlbumType();
    EXPECT_EQ(album.name, "New album");
    EXPECT_FALSE(album.isDefault);
    ASSERT_EQ(album.sizes.size(), 1u);
    EXPECT_EQ(album.sizes[0].widthInches, 10);
    EXPECT_EQ(album.sizes[0].heightInches, 10);
    EXPECT_EQ(album.sizes[0].price, 0);
    EXPECT_TRUE(album.options.empty() && album.textFields.empty());
    EXPECT_EQ(album.coverColours.size(), 54u);
    // Equality covers the ids too. As the three lists share ids, one selected id can match a
    // swatch in all of them, which the pane relies on when it opens a card under several lists.
    EXPECT_EQ(album.coverColours, album.spineColours) << "one built-in list, the same ids";
    EXPECT_EQ(album.coverColours, album.boxColours);
    EXPECT_EQ(album.ribbonColours.size(), 15u);
    EXPECT_FALSE(album.defaultCoverColourID || album.defaultSpineColourID || album.defaultRibbonColourID ||
                 album.defaultBoxColourID);
    EXPECT_TRUE(album.allowPhotoCover && album.hasSpine && album.hasRibbon);
    EXPECT_EQ(album.boxMode, AlbumBoxMode::clear);
    EXPECT_EQ(newAlbumType().coverColours[0].id, album.coverColours[0].id) << "built once per run";
    // The type gets a new id each time, while its built-in colours keep theirs for the whole run.
    // A default or selection stored by colour id thus fits the same built-in colour in any type
    // made in that run.
    EXPECT_NE(newAlbumType().id, album.id);

    const PrintBoxType box = newPrintBoxType();
    EXPECT_EQ(box.name, "New box");
    ASSERT_EQ(box.sizes.size(), 1u);
    EXPECT_EQ(box.sizes[0].widthInches, 8);
    EXPECT_EQ(box.sizes[0].heightInches, 10);
    EXPECT_FALSE(box.logoPath);
    EXPECT_EQ(box.logoScale, 0.5);
    EXPECT_EQ(box.logoX, 0.5);
    // The centre button writes 0.5 on both axes, so a new box starts with its logo and its writing
    // centred across but not down.
    EXPECT_EQ(box.logoY, 0.42);
    EXPECT_FALSE(box.logoAlways);
    EXPECT_EQ(box.textX, 0.5);
    EXPECT_EQ(box.textY, 0.85);
    EXPECT_EQ(box.colours.size(), 54u);
    EXPECT_FALSE(box.defaultColourID);

    const AlbumColour colour = newAlbumColour();
    EXPECT_EQ(colour.name, "New colour");
    // The add tile appends a colour made with these values; the pane test recognises it by this
    // hex.
    EXPECT_EQ(colour.hex, "#CFC9C0");
    EXPECT_EQ(colour.material, "Cloud Leatherette");
    EXPECT_TRUE(colour.code.isEmpty() && colour.texture.isEmpty());
}

// When the type deleted was a default, the first remaining type carries the flag afterwards;
// otherwise the flags stay as they were. The next selection is the first remaining type, whether
// or not it is the default. A list of one is never emptied.
TEST(CatalogueTypeRules, deletingATypeHandsOnTheDefaultAndPicksTheFirst) {
    struct Case {
        const char* name;
        std::vector<bool> defaults;  // isDefault of types A, B, C (as many as given)
        int deleted;                 // index of the type deleted
        // False when the deletion is refused; the list is then unchanged and no next selection is
        // returned.
        bool deletes;
        std::vector<bool> after;
        int selected;  // index, in the list after, of the type selected next; -1 none
    };
    // Traced for the second row: A is the default and goes, B and C remain, B takes the flag, so
    // the flags read true, false and index 0 is selected. In the row with two defaults C goes and
    // A already has the flag, so B must not get one.
    const Case cases[] = {
        {"the default goes: the first remaining becomes it", {false, true, false}, 1, true, {true, false}, 0},
        {"the first, default, goes", {true, false, false}, 0, true, {true, false}, 0},
        {"a plain type goes: the default stays", {false, false, true}, 0, true, {false, true}, 0},
        {"two defaults: only the first remaining gains", {true, false, true}, 2, true, {true, false}, 0},
        {"a single type is kept", {true}, 0, false, {true}, -1},
    };
    for (const Case& c : cases) {
        std::vector<AlbumType> types;
        for (std::size_t i = 0; i < c.defaults.size(); ++i)
            types.push_back(albumNamed(QString(QChar('A' + int(i))), c.defaults[i]));
        // Copied before the call, because the element it comes from is erased.
        const QUuid gone = types[std::size_t(c.deleted)].id;
        // Starts as true, so the refused case passes only if the function really writes false.
        bool deleted = true;
        const auto next = deleteCatalogueType(types, gone, deleted);
        EXPECT_EQ(deleted, c.deletes) << c.name;
        std::vector<bool> after;
        for (const AlbumType& type : types) after.push_back(type.isDefault);
        EXPECT_EQ(after, c.after) << c.name;
        if (c.selected < 0)
            EXPECT_FALSE(next) << c.name;
        else
            EXPECT_EQ(next, types[std::size_t(c.selected)].id) << c.name;
    }
}

// The pane keeps a selection by id, and that id may outlive its type. The lookup turns it into a
// usable index and gives none only for an empty list.
TEST(CatalogueTypeRules, staleOrEmptySelectionsFallBackToTheFirstType) {
    const std::vector<AlbumType> types{albumNamed("A", false), albumNamed("B", false)};
    const struct {
        const char* name;
        std::optional<QUuid> selected;
        std::optional<std::size_t> index;
    } cases[] = {
        {"none picked", std::nullopt, 0},
        {"the second picked", types[1].id, 1},
        {"a deleted type", QUuid::createUuid(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(selectedTypeIndex(types, c.selected), c.index) << c.name;
    EXPECT_EQ(selectedTypeIndex(std::vector<AlbumType>{}, types[0].id), std::nullopt);

    // Only a wholly empty name is replaced, and only for display; the stored name stays empty.
    EXPECT_EQ(typeChipTitle(""), "Untitled");
    EXPECT_EQ(typeChipTitle("  "), "  ") << "spaces are a name";
    EXPECT_EQ(typeChipTitle("Go book"), "Go book");
}

// Album lists clear a default whose colour is removed; the print box keeps the id although no
// colour has it any more. The pane tests below check both through the controls.
TEST(CatalogueTypeRules, colourDefaultsAndRemovalFollowThePane) {
    AlbumColour red = newAlbumColour(), blue = newAlbumColour();
    const struct {
        const char* name;
        DefaultOnRemove rule;
        bool defaultIsRemoved;
        bool defaultAfter;
    } cases[] = {
        {"album, default removed: cleared", DefaultOnRemove::clear, true, false},
        {"album, other removed: kept", DefaultOnRemove::clear, false, true},
        {"print box, default removed: left dangling", DefaultOnRemove::keep, true, true},
    };
    for (const auto& c : cases) {
        // Removing red takes both copies and leaves blue, one colour; removing blue leaves the two
        // reds.
        std::vector<AlbumColour> colours{red, blue, red};  // two colours may share an id
        std::optional<QUuid> def = red.id;
        removeColour(colours, def, c.defaultIsRemoved ? red.id : blue.id, c.rule);
        EXPECT_EQ(colours.size(), c.defaultIsRemoved ? 1u : 2u) << c.name << ": every colour with the id goes";
        EXPECT_EQ(def.has_value(), c.defaultAfter) << c.name;
    }
    // One function covers the three cases: none set takes the id, a different id replaces it, and
    // the same id clears it.
    std::optional<QUuid> def;
    toggleDefaultColour(def, red.id);
    EXPECT_EQ(def, red.id);
    toggleDefaultColour(def, blue.id);
    EXPECT_EQ(def, blue.id);
    toggleDefaultColour(def, blue.id);
    EXPECT_FALSE(def);

    // The aspect is the first size's width divided by its height: 8 / 10 = 0.8. The height is
    // raised to at least 0.1 before dividing, so 10 by 0 gives 10 / 0.1 = 100 and not a division
    // by zero. With no size it is 1.3.
    const struct {
        const char* name;
        std::vector<AlbumSize> sizes;
        double aspect;
    } aspects[] = {
        {"no sizes", {}, 1.3},
        {"8 by 10", {newAlbumSize(10)}, 0.8},
        {"10 by 0: height at least 0.1", {AlbumSize{QUuid::createUuid(), 10, 0, 0}}, 100},
    };
    for (const auto& a : aspects) EXPECT_DOUBLE_EQ(lidPreviewAspect(a.sizes), a.aspect) << a.name;
    // No colours at all gives a darker grey than a first colour that cannot be read, 0.25 against
    // 0.5.
    EXPECT_EQ(lidPreviewColour({}), QColor::fromRgbF(0.25f, 0.25f, 0.25f));
    AlbumColour notAColour = newAlbumColour();
    notAColour.hex = "brown";
    // The second colour has a readable hex, yet it is not tried: only the first one counts.
    EXPECT_EQ(lidPreviewColour({notAColour, red}), QColor::fromRgbF(0.5f, 0.5f, 0.5f))
        << "the first colour, read as grey when its text is no colour";
}

// Drives the two panes through their own controls and reads the outcome from the settings, so a
// test covers the way from a click to the stored value and back to what is shown.
class CatalogueTypesTest : public ListSectionTest {
protected:
    /// The panes open on empty lists (the settings' defaults hold one type of each).
    void SetUp() override {
        // Must run first, as the store edited below comes from the base. The lists are cleared
        // before any pane is opened, so a pane starts with its empty text.
        ListSectionTest::SetUp();
        store->catalogue().editSettings([](AppSettings& s) {
            s.albumTypes.clear();
            s.printBoxTypes.clear();
        });
    }
    AlbumSettingsBody& openAlbums() { return open<AlbumSettingsBody>(SettingsTab::products, "album"); }
    PrintBoxSettingsBody& openBoxes() { return open<PrintBoxSettingsBody>(SettingsTab::products, "printBox"); }
    /// Lets widgets added to shown parents come on screen (a layout shows them once events run).
    static void settle() { QCoreApplication::processEvents(); }
};

// One long walk through the pane. The steps build on each other: the type added first is edited,
// renamed and made the default, and is then the one deleted at the end.
TEST_F(CatalogueTypesTest, albumPaneAddsEditsAndDeletesTypes) {
    AlbumSettingsBody& pane = openAlbums();
    // A widget counts as visible only when its parents are shown too, so these checks need the
    // pane on screen.
    EXPECT_TRUE(pane.emptyText()->isVisible());
    EXPECT_EQ(pane.emptyText()->text(), "Add an album type to get started.");
    EXPECT_TRUE(pane.strip()->chips().empty());
    EXPECT_EQ(pane.detail(), nullptr);

    pane.strip()->addChip()->click();
    settle();
    // The lines below index this list, so the test stops here if the chip added nothing.
    ASSERT_EQ(settings().albumTypes.size(), 1u);
    EXPECT_EQ(count(), 1);
    AlbumTypeDetail* detail = pane.albumDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(pane.emptyText()->isVisible());
    EXPECT_EQ(detail->nameRow()->nameField()->text(), "New album");
    EXPECT_FALSE(detail->nameRow()->deleteButton()->isVisible()) << "one type cannot be deleted";
    EXPECT_TRUE(detail->photoCoverToggle()->isChecked());
    EXPECT_TRUE(detail->spineToggle()->isChecked() && detail->ribbonToggle()->isChecked());
    // The picker's entries are 0 for no box, 1 for a box and 2 for the clear one, which a new type
    // starts with.
    EXPECT_EQ(detail->boxPicker()->currentIndex(), 2);
    EXPECT_EQ(detail->boxCaption()->text(), "Clear acrylic lid; the box sides come in these colours:");

    // Sizes, a priced option and a required field, typed as a person would.
    detail->sizes()->addButton()->click();
    ASSERT_EQ(settings().albumTypes[0].sizes.size(), 2u);
    // A size added here is 8 high, while the print-box list adds one 10 high.
    EXPECT_EQ(settings().albumTypes[0].sizes[1].heightInches, 8);
    // Written with the current locale's decimal sign, as the field reads it; a fixed "95.5" would
    // fail where the sign is a comma.
    commit(detail->sizes()->row(1)->priceField(), QLocale().toString(95.5));
    EXPECT_EQ(settings().albumTypes[0].sizes[1].price, 95.5);
    // This is a valid number but too large, so the stored price stays and a notice appears at the
    // field. Compare the width below, where -3 is accepted.
    commit(detail->sizes()->row(1)->priceField(), "1e13");
    EXPECT_EQ(settings().albumTypes[0].sizes[1].price, 95.5) << "a price beyond what a cart line can hold";
    EXPECT_FALSE(ui::EntryNotice::shownFor(detail->sizes()->row(1)->priceField()->lineEdit()).isEmpty());
    commit(detail->sizes()->row(1)->widthField(), "-3");
    EXPECT_EQ(settings().albumTypes[0].sizes[1].widthInches, -3) << "stored as typed";
    commit(detail->sizes()->row(1)->widthField(), "wide");
    EXPECT_EQ(settings().albumTypes[0].sizes[1].widthInches, -3) << "text that is no number changes nothing";
    detail->options()->addButton()->click();
    OptionGroupEditor* group = detail->options()->row(0)->editor();
    group->newEntryField()->setText("Gilded edges");
    // The entry text is only set on the field; it reaches the group when addEntry() runs.
    group->addEntry();
    EXPECT_EQ(settings().albumTypes[0].options[0].title, "New option");
    EXPECT_EQ(settings().albumTypes[0].options[0].entries, std::vector<QString>{"Gilded edges"});
    detail->textFields()->addButton()->click();
    detail->textFields()->row(0)->requiredBox()->click();
    EXPECT_TRUE(settings().albumTypes[0].textFields[0].required);
    type(detail->nameRow()->nameField(), "Go book");
    EXPECT_EQ(settings().albumTypes[0].name, "Go book");
    // Cleared by key press and not by setText(), because QLineEdit reports a user's edit
    // separately from a change made in code.
    detail->nameRow()->nameField()->selectAll();
    QTest::keyClick(detail->nameRow()->nameField(), Qt::Key_Backspace);
    EXPECT_EQ(settings().albumTypes[0].name, "");
    EXPECT_EQ(pane.strip()->chips()[0]->text(), "Untitled");
    // The name is restored so that the deletion at the end can tell this type from the second one,
    // "New album".
    type(detail->nameRow()->nameField(), "Go book");

    // Off hides the list and keeps its colours; "No box" hides the caption and the box list.
    detail->spineToggle()->click();
    EXPECT_FALSE(settings().albumTypes[0].hasSpine);
    EXPECT_FALSE(detail->spineColours()->isVisible());
    EXPECT_EQ(settings().albumTypes[0].spineColours.size(), 54u);
    // Switched back on after showing that the 54 colours outlived the hidden list.
    detail->spineToggle()->click();
    detail->boxPicker()->setCurrentIndex(0);
    // QComboBox emits activated() only when a user chooses, not from setCurrentIndex(), so the
    // signal is sent by hand.
    Q_EMIT detail->boxPicker()->activated(0);
    EXPECT_EQ(settings().albumTypes[0].boxMode, AlbumBoxMode::none);
    EXPECT_FALSE(detail->boxCaption()->isVisible() || detail->boxColours()->isVisible());
    // The picker itself still stands at 0; the mode follows the index the signal carries.
    Q_EMIT detail->boxPicker()->activated(1);
    EXPECT_EQ(detail->boxCaption()->text(), "Box colours:");

    // A second type; the default type deleted hands the flag on and selects the first.
    store->catalogue().editSettings([](AppSettings& s) { s.albumTypes[0].isDefault = true; });
    pane.strip()->addChip()->click();
    settle();
    ASSERT_EQ(settings().albumTypes.size(), 2u);
    // Adding a type also shows it. The detail is fetched anew from here on, as the earlier pointer
    // was taken for the first type.
    EXPECT_EQ(pane.shownID(), settings().albumTypes[1].id);
    EXPECT_TRUE(pane.albumDetail()->nameRow()->deleteButton()->isVisible());
    // Back to the first type, "Go book", now the default. Deleting it leaves the second type,
    // which must become both the default and the selected one.
    pane.strip()->chips()[0]->click();
    EXPECT_EQ(pane.shownID(), settings().albumTypes[0].id);
    pane.albumDetail()->nameRow()->deleteButton()->click();
    ASSERT_EQ(settings().albumTypes.size(), 1u);
    EXPECT_EQ(settings().albumTypes[0].name, "New album");
    EXPECT_TRUE(settings().albumTypes[0].isDefault);
    EXPECT_EQ(pane.selectedID(), settings().albumTypes[0].id);
    EXPECT_EQ(count(), 1);
}

// The pane holds a single selected colour id, and a list opens its card when it contains that id.
// Edits made in a card, in contrast, go to that card's own list.
TEST_F(CatalogueTypesTest, oneColourSelectionServesEveryListOfThePane) {
    AlbumSettingsBody& pane = openAlbums();
    pane.strip()->addChip()->click();
    settle();
    AlbumTypeDetail* detail = pane.albumDetail();
    detail->coverColours()->swatches()[3]->click();
    // Read from the cover list, but the same id stands at index 3 of the spine and box lists,
    // since all three began as copies of one built-in list.
    const QUuid picked = settings().albumTypes[0].coverColours[3].id;
    EXPECT_EQ(pane.colourSelection().id(), picked);
    // Cover, spine and box hold the built-in colours: the card opens under each; the ribbon has others.
    EXPECT_TRUE(detail->coverColours()->card()->isVisible());
    EXPECT_TRUE(detail->spineColours()->card()->isVisible());
    EXPECT_TRUE(detail->boxColours()->card()->isVisible());
    EXPECT_FALSE(detail->ribbonColours()->card()->isVisible());
    EXPECT_TRUE(detail->spineColours()->swatches()[3]->isSelected());

    // Renaming in one card renames that list's copy only; the well stores upper-case hex.
    type(detail->spineColours()->card()->nameField(), "Midnight");
    // The two lists hold separate copies, so the shared id does not make a rename spread.
    EXPECT_EQ(settings().albumTypes[0].spineColours[3].name, "Midnight");
    EXPECT_NE(settings().albumTypes[0].coverColours[3].name, "Midnight");
    detail->coverColours()->card()->well()->pick(QColor(255, 0, 0));
    // QColor's own name() gives lower-case letters, so the upper case has to be made on the way to
    // the settings.
    EXPECT_EQ(settings().albumTypes[0].coverColours[3].hex, "#FF0000");

    // Default on and off; removing the spine's default clears only the spine's.
    detail->spineColours()->card()->defaultButton()->click();
    // Spine and cover now have the same id as their default, so the removal below shows whether
    // the clearing stays within one list.
    detail->coverColours()->card()->defaultButton()->click();
    EXPECT_EQ(settings().albumTypes[0].defaultSpineColourID, picked);
    EXPECT_TRUE(detail->spineColours()->swatches()[3]->isDefault());
    EXPECT_EQ(detail->spineColours()->card()->defaultButton()->text(), "Default");
    detail->spineColours()->card()->removeButton()->click();
    EXPECT_FALSE(settings().albumTypes[0].defaultSpineColourID);
    EXPECT_EQ(settings().albumTypes[0].defaultCoverColourID, picked);
    EXPECT_EQ(settings().albumTypes[0].spineColours.size(), 53u);
    // The cover list still has the colour and its default, yet its card closes, because the shared
    // selection is gone.
    EXPECT_FALSE(pane.colourSelection().id());
    EXPECT_FALSE(detail->coverColours()->card()->isVisible()) << "removing closes every card";

    // The add tile appends a colour and opens its card.
    detail->ribbonColours()->addTile()->click();
    EXPECT_EQ(settings().albumTypes[0].ribbonColours.back().hex, "#CFC9C0");
    EXPECT_TRUE(detail->ribbonColours()->card()->isVisible());
    // The new colour has an id of its own that is no default, so the button offers to set it.
    EXPECT_EQ(detail->ribbonColours()->card()->defaultButton()->text(), "Set default");
    // The picture is taken of the state left by all the steps above, so changing a step that shows
    // in the pane also changes what the reference must hold.
    EXPECT_TRUE(sectionMatchesGolden("settings-album-types", pane));
}

// Covers what differs from the album pane: the default colour is not cleared on removal, and the
// pane has a logo section and sliders for the writing.
TEST_F(CatalogueTypesTest, printBoxPaneKeepsADanglingDefaultColourAndPlacesTheWriting) {
    PrintBoxSettingsBody& pane = openBoxes();
    EXPECT_EQ(pane.emptyText()->text(), "Add a print box to get started.");
    pane.strip()->addChip()->click();
    settle();
    PrintBoxTypeDetail* detail = pane.boxDetail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->nameRow()->nameField()->text(), "New box");
    EXPECT_EQ(detail->logo()->logoThumb()->text(), "No logo");
    EXPECT_FALSE(detail->logo()->removeButton()->isVisible());
    EXPECT_FALSE(detail->logo()->preview()->isVisible()) << "no logo: no preview, sliders or toggle";
    detail->sizes()->addButton()->click();
    EXPECT_EQ(settings().printBoxTypes[0].sizes[1].heightInches, 10);

    detail->colours()->swatches()[0]->click();
    detail->colours()->card()->defaultButton()->click();
    // Copied before the removal; afterwards index 0 holds what was the second colour.
    const QUuid first = settings().printBoxTypes[0].colours[0].id;
    EXPECT_EQ(settings().printBoxTypes[0].defaultColourID, first);
    detail->colours()->card()->removeButton()->click();
    EXPECT_EQ(settings().printBoxTypes[0].defaultColourID, first) << "left naming no colour";
    // The stored id matches nothing, so resolving it falls back to the first remaining colour. The
    // swatches compare with the stored id instead, which is why none of them is marked as the
    // default.
    EXPECT_EQ(settings().printBoxTypes[0].resolvedDefaultColourID(), settings().printBoxTypes[0].colours[0].id);
    for (ColourSwatch* swatch : detail->colours()->swatches()) EXPECT_FALSE(swatch->isDefault());

    // The slider counts in thousandths: 200 stores 0.2. The result comes from a computation, hence
    // the tolerance, while the centre button's 0.5 is compared exactly.
    detail->writing()->xSlider()->slider()->setValue(200);
    EXPECT_NEAR(settings().printBoxTypes[0].textX, 0.2, 1e-9);
    detail->writing()->centreButton()->click();
    EXPECT_EQ(settings().printBoxTypes[0].textX, 0.5);
    EXPECT_EQ(settings().printBoxTypes[0].textY, 0.5);
    EXPECT_EQ(settings().printBoxTypes[0].logoY, 0.42) << "the logo is not moved";
    // Still 8 / 10 from the first size, although a second size was added above.
    EXPECT_DOUBLE_EQ(detail->writing()->preview()->box().aspect, 0.8);
}

// The refusals come before any good logo, so that an empty branding folder can prove that nothing
// was copied. Good files follow, first a picture and then a PDF that replaces it.
TEST_F(CatalogueTypesTest, printBoxLogoTakesOnlyFilesThatReadAsLogos) {
    platform::ScriptedFileChooser chooser;
    PrintBoxSettingsBody& pane = openBoxes();
    pane.strip()->addChip()->click();
    settle();
    PrintBoxLogoSection* logo = pane.boxDetail()->logo();
    QTemporaryDir files;
    QStringList hostile = hostilePictures(files.path());
    // It starts like a PDF but refers to a page tree that is not in the file, so accepting it by
    // its first bytes would be caught.
    QFile damagedPdf(files.path() + "/Damaged.pdf");
    ASSERT_TRUE(damagedPdf.open(QIODevice::WriteOnly));
    damagedPdf.write("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >>\nendobj\ntrailer <<>>\n%%EOF garbage");
    // Closed here so that the bytes are on the disk before the section reads the file.
    damagedPdf.close();
    hostile.append(damagedPdf.fileName());
    for (const QString& path : hostile) {
        // One answer is queued for each call of chooseLogo(), which the number of requests
        // confirms below.
        chooser.openAnswer({path});
        logo->chooseLogo();
        EXPECT_FALSE(settings().printBoxTypes[0].logoPath) << path.toStdString();
        EXPECT_TRUE(logo->problemText()->isVisible()) << path.toStdString();
    }
    // The damaged PDF was appended last, so its message is the one still shown. The file name
    // stands between the Unicode isolate marks U+2068 and U+2069, which keep a right-to-left name
    // from reordering the sentence around it.
    EXPECT_TRUE(logo->problemText()->text().startsWith("“\u2068Damaged.pdf\u2069” was not used:"))
        << logo->problemText()->text().toStdString();
    EXPECT_TRUE(QDir(platform::DataFolders::brandingFolder()).entryList(QDir::Files).isEmpty());
    ASSERT_EQ(chooser.openRequests().size(), hostile.size());
    EXPECT_EQ(chooser.openRequests()[0].message, "Choose a logo image for this print box");

    // A good logo, then a PDF one: only the newest copy stays, named by a new id with the lower-case extension.
    writeBytes(files.path() + "/Studio.PNG", pictureBytes("PNG", QColor(30, 60, 200), {120, 120}));
    chooser.openAnswer({files.path() + "/Studio.PNG"});
    logo->chooseLogo();
    // The path is optional and is dereferenced next, so the test must stop if the logo was
    // refused.
    ASSERT_TRUE(settings().printBoxTypes[0].logoPath);
    EXPECT_TRUE(settings().printBoxTypes[0].logoPath->startsWith("boxlogo-"));
    EXPECT_TRUE(settings().printBoxTypes[0].logoPath->endsWith(".png"));
    // A logo that is accepted also clears the message left by the last refusal.
    EXPECT_FALSE(logo->problemText()->isVisible());
    EXPECT_TRUE(logo->preview()->isVisible());
    EXPECT_FALSE(logo->preview()->box().logo.isNull());
    // The slider's lowest position stores 0.1 and not 0, so the logo cannot be shrunk to nothing.
    logo->sizeSlider()->slider()->setValue(0);
    EXPECT_NEAR(settings().printBoxTypes[0].logoScale, 0.1, 1e-9) << "the size slider starts at 0.1";
    logo->alwaysToggle()->click();
    EXPECT_TRUE(settings().printBoxTypes[0].logoAlways);

    QPdfWriter pdf(files.path() + "/Mark.pdf");
    // A page of 2 by 1 inches without margins, so the ellipse drawn over the painter's window
    // fills it.
    pdf.setPageSize(QPageSize(QSizeF(2, 1), QPageSize::Inch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    {
        // Kept in a block of its own: the PDF is completed when the painter is destroyed, which
        // must happen before the section opens the file.
        QPainter painter(&pdf);
        painter.setBrush(QColor(200, 40, 40));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(painter.window());
    }
    chooser.openAnswer({files.path() + "/Mark.pdf"});
    logo->chooseLogo();
    EXPECT_TRUE(settings().printBoxTypes[0].logoPath->endsWith(".pdf"));
    // The first logo goes once the settings file that names the second is on the disk.
    EXPECT_TRUE(corvane::test::waitUntil(
        [] { return QDir(platform::DataFolders::brandingFolder()).entryList(QDir::Files).size() == 1; }));

    // Puts the logo at a fixed size for the picture, as the earlier step left the slider at its
    // lowest position.
    logo->sizeSlider()->slider()->setValue(400);
    EXPECT_TRUE(sectionMatchesGolden("settings-print-box-types", pane));
    logo->removeButton()->click();
    EXPECT_FALSE(settings().printBoxTypes[0].logoPath);
    EXPECT_EQ(logo->logoThumb()->text(), "No logo");
    // The path is cleared at once, but the copy goes later, as with the replaced logo, so the
    // folder is polled again.
    EXPECT_TRUE(corvane::test::waitUntil(
        [] { return QDir(platform::DataFolders::brandingFolder()).entryList(QDir::Files).isEmpty(); }));
}

}  // namespace
}  // namespace corvane::test
