// The Products & Pricing sections driven through their controls: product types and built-in layouts, the
// framed options with their option-group cards, mount colours and defaults, the two rate cards, and the
// order PDF's letterhead with its logo; each section's picture against its reference.
#include "ListSectionFixture.h"

#include "GoldenImage.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "settings/catalogue/OptionGroupEditor.h"
#include "settings/fields/NumberField.h"
#include "settings/sections/FramedOptionsSection.h"
#include "settings/sections/MountsSection.h"
#include "settings/sections/OrderPdfSection.h"
#include "settings/sections/ProductsSection.h"
#include "settings/sections/RateCardsSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/ColourWell.h"
#include "ui/FlowChips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

/// The open section's content drawn for its reference picture.
::testing::AssertionResult sectionMatches(const QString& name, QWidget& content) {
    // Lets pending events, such as layout requests from the last clicks, run before the content is
    // measured.
    QTest::qWait(0);
    content.adjustSize();
    // The width is fixed at 560 so that wrapped text breaks in the same places each time.
    // heightForWidth() gives -1 when the layout has no such rule, and the size hint's height is
    // used then.
    const QSize size(560, content.heightForWidth(560) > 0 ? content.heightForWidth(560) : content.sizeHint().height());
    content.resize(size);
    // DrawChildren without DrawWindowBackground leaves the section's own window background out of
    // the picture.
    return matchesGolden(
        name, size, [&](QPainter& p) { content.render(&p, QPoint(), QRegion(), QWidget::DrawChildren); }, withText,
        QColor(255, 255, 255));
}

// Adds nothing to the shared fixture; it gives these tests their suite name.
class ProductsPricingTest : public ListSectionTest {};

TEST_F(ProductsPricingTest, productTypesMoveSwitchAndRename) {
    auto& section = open<ProductsSection>(SettingsTab::products, "products");
    ASSERT_EQ(section.rows().size(), 7u);
    EXPECT_FALSE(section.rows().front().up->isEnabled());
    EXPECT_FALSE(section.rows().back().down->isEnabled());
    // The built-in name is only a placeholder: the field's text is an override, stored separately
    // in productCategoryNames.
    EXPECT_EQ(section.rows()[0].name->placeholderText(), "Framed");
    for (const BuiltInLayoutSwitch& layout : section.layoutSwitches()) EXPECT_TRUE(layout.box->isChecked());
    EXPECT_EQ(section.layoutSwitches().size(), 17u);

    // Moving row 0 down swaps "Framed" with "Print". From here on row 0 is Print and row 1 is
    // Framed, and the indexes below rely on that.
    section.rows()[0].down->click();
    EXPECT_EQ(settings().productOrder,
              (std::vector<QString>{"Print", "Framed", "Canvas", "Wall Art", "Album", "Print box", "Digital"}));
    EXPECT_EQ(section.rows()[0].category, ProductCategory::print) << "the rows follow the stored order";

    // Rows 1 to 6 are switched off one by one, which leaves Print as the only enabled type.
    // Switching that off too must change neither the stored list nor its box.
    for (std::size_t i = 1; i < 7; ++i) section.rows()[i].enabled->click();
    EXPECT_EQ(settings().enabledProductCategories, (std::vector<QString>{"Print"}));
    section.rows()[0].enabled->click();
    EXPECT_EQ(settings().enabledProductCategories, (std::vector<QString>{"Print"})) << "the last one stays on";
    EXPECT_TRUE(section.rows()[0].enabled->isChecked());

    // A name is stored with its spaces as typed, under the built-in key "Framed". Text made of
    // spaces alone counts as no name and removes the key, so the built-in name applies again.
    type(section.rows()[1].name, " Frames ");
    EXPECT_EQ(settings().productCategoryNames.at("Framed"), " Frames ");
    type(section.rows()[1].name, "  ");
    EXPECT_FALSE(settings().productCategoryNames.contains("Framed"));

    // The setting lists what is hidden, by layout id, so a layout missing from the list is shown.
    // Hiding one id must not hide a similar layout with another id.
    section.layoutSwitches()[0].box->click();
    EXPECT_EQ(settings().hiddenDefaultLayouts, (std::vector<QString>{"collage:1x2"}));
    EXPECT_TRUE(section.layoutSwitches().back().box->isChecked()) << "the wall-art twin stays shown";
    EXPECT_TRUE(sectionMatches("settings-products", section));
}

TEST_F(ProductsPricingTest, frameOptionsEditGroupsEntriesPricesAndFields) {
    auto& section = open<FramedOptionsSection>(SettingsTab::products, "frameOptions");
    section.groups().addButton()->click();
    section.groups().addButton()->click();
    section.textFields().addButton()->click();
    ASSERT_EQ(settings().framedOptions.size(), 2u);
    EXPECT_NE(settings().framedOptions[0].id, settings().framedOptions[1].id);
    // The count covers both lists: two option groups and one text field make 3.
    EXPECT_EQ(count(), 3);

    // This reference is used through all the edits below, so the section has to update the group's
    // editor in place. Rebuilding it after a change would leave the reference dangling.
    OptionGroupEditor& editor = *section.groups().row(0)->editor();
    EXPECT_FALSE(editor.chips()->isVisibleTo(&editor)) << "no entries: no chips, rows or footnote";
    EXPECT_FALSE(editor.addButton()->isEnabled());
    type(editor.titleField(), "Glass");
    // Entries are trimmed before they are compared and stored, unlike product names. The first
    // becomes "Standard", so the third is a duplicate and is refused. The add button starts
    // disabled and click() does nothing on a disabled button, so setting the text must also enable
    // it.
    for (const char* entry : {"  Standard ", "Museum glass", "Standard"}) {
        editor.newEntryField()->setText(entry);
        editor.addButton()->click();
    }
    EXPECT_EQ(settings().framedOptions[0].title, "Glass");
    EXPECT_EQ(settings().framedOptions[0].entries, (std::vector<QString>{"Standard", "Museum glass"}));
    EXPECT_EQ(editor.newEntryField()->text(), "Standard") << "a duplicate keeps the typed text";
    ASSERT_EQ(editor.entryRows().size(), 2u);
    EXPECT_EQ(editor.entryRows()[1].currency->text(), "+ £");

    // Prices are keyed by entry name and only priced entries have a key. "abc" is not a number, so
    // "Standard" gets no key and the map holds one pair.
    commit(editor.entryRows()[1].price, "45");
    commit(editor.entryRows()[0].price, "abc");
    EXPECT_EQ(settings().framedOptions[0].prices, (std::map<QString, double>{{"Museum glass", 45}}));
    editor.entryRows()[1].star->click();
    EXPECT_EQ(settings().framedOptions[0].defaultEntry, "Museum glass");
    EXPECT_EQ(editor.entryRows()[1].star->symbol(), "star.fill");
    commit(editor.entryRows()[1].price, "0");
    EXPECT_TRUE(settings().framedOptions[0].prices.empty()) << "a price of 0 removes its key";
    // Puts the price back after the zero check, so the remaining entry has one when the picture is
    // taken.
    commit(editor.entryRows()[1].price, "45");

    ASSERT_EQ(editor.chips()->chips().size(), 2u);
    // Chip 0 stands for "Standard". Removing it must take that entry alone and leave the priced
    // default, "Museum glass".
    editor.chips()->chips()[0]->removeButton()->click();
    EXPECT_EQ(settings().framedOptions[0].entries, (std::vector<QString>{"Museum glass"}));

    FramedTextFieldRow& field = *section.textFields().row(0);
    EXPECT_EQ(field.titleField()->text(), "New field");
    type(field.titleField(), "Engraving");
    field.requiredBox()->click();
    EXPECT_EQ(settings().framedTextFields[0].title, "Engraving");
    EXPECT_TRUE(settings().framedTextFields[0].required);

    // Deleting the second group must leave the first one, with its title, at index 0.
    section.groups().row(1)->editor()->deleteButton()->click();
    ASSERT_EQ(settings().framedOptions.size(), 1u);
    EXPECT_EQ(settings().framedOptions[0].title, "Glass");
    EXPECT_TRUE(sectionMatches("settings-frame-options", section));
}

// Removing the only entry empties the group, the state in which chips and rows are hidden. The row
// must leave entryRows() as well as disappear from view, and it must do so before the event loop
// runs.
TEST_F(ProductsPricingTest, anOptionGroupsLastEntryTakesItsRowAlong) {
    auto& section = open<FramedOptionsSection>(SettingsTab::products, "frameOptions");
    section.groups().addButton()->click();
    OptionGroupEditor& editor = *section.groups().row(0)->editor();
    editor.newEntryField()->setText("Standard");
    editor.addButton()->click();
    ASSERT_EQ(editor.entryRows().size(), 1u);

    editor.chips()->chips()[0]->removeButton()->click();
    ASSERT_TRUE(settings().framedOptions[0].entries.empty());
    EXPECT_TRUE(editor.entryRows().empty()) << "no row is kept for an entry that went";
    // The row is deleted once its click is over; the next change of the settings must not reach it.
    QCoreApplication::processEvents();
    // Entry rows show a currency sign, so a currency change is one that refreshes them. If the
    // editor still held the deleted row, this would touch freed memory.
    store->catalogue().editSettings([](AppSettings& s) { s.currencyCode = "EUR"; });
    EXPECT_TRUE(editor.entryRows().empty());
}

TEST_F(ProductsPricingTest, mountColoursAndDefaults) {
    auto& section = open<MountsSection>(SettingsTab::products, "mounts");
    EXPECT_EQ(count(), 5);
    EXPECT_FALSE(section.emptyCaption()->isVisible());
    // Five colours make six choices because the picker has one extra item ahead of them. Picker
    // index n therefore stands for colour n - 1.
    EXPECT_EQ(section.defaultMountPicker()->count(), 6);
    EXPECT_EQ(section.sizeField()->unitLabel(), "in");

    MountColourRow& first = *section.colours().row(0);
    // Half of a channel comes to 128 of 255, which is hex 80, so the fill is stored as #8000FF.
    first.well()->pick(QColor::fromRgbF(0.5, 0, 1));
    EXPECT_EQ(settings().mountColours[0].fillHex, "#8000FF");
    EXPECT_TRUE(section.colours().row(1)->keylineBox()->isChecked());
    // Unticking clears the optional keyline colour altogether. Ticking again stores white, so the
    // box shows whether a colour is set.
    section.colours().row(1)->keylineBox()->click();
    EXPECT_FALSE(settings().mountColours[1].keylineHex);
    section.colours().row(1)->keylineBox()->click();
    EXPECT_EQ(settings().mountColours[1].keylineHex, "#FFFFFF");

    const QUuid grey = settings().mountColours[2].id;
    // Index 3 is colour 2 because of the extra first item. setCurrentIndex() does not emit
    // activated(), which QComboBox sends only for a user's choice, so the test emits it by hand.
    section.defaultMountPicker()->setCurrentIndex(3);
    Q_EMIT section.defaultMountPicker()->activated(3);
    EXPECT_EQ(settings().defaultMountColourID, grey);
    section.mountStylePicker()->setCurrentIndex(1);
    Q_EMIT section.mountStylePicker()->activated(1);
    EXPECT_TRUE(settings().defaultDoubleMount);
    // Sizes have no lower limit, so -2 is stored. "nan" parses to no finite number and leaves -2
    // in place.
    commit(section.sizeField(), "-2");
    EXPECT_EQ(settings().defaultMountInches, -2) << "stored as entered";
    commit(section.sizeField(), "nan");
    EXPECT_EQ(settings().defaultMountInches, -2);
    EXPECT_TRUE(sectionMatches("settings-mounts", section));

    while (!section.colours().rows().empty()) section.colours().row(0)->deleteButton()->click();
    EXPECT_TRUE(section.emptyCaption()->isVisible());
    EXPECT_FALSE(section.defaultMountPicker()->isVisible());
    // The stored id now names a colour that is gone. Deleting colours does not reset the default,
    // so code that looks it up must cope with finding no match.
    EXPECT_EQ(settings().defaultMountColourID, grey) << "the default is left alone";
    section.colours().addButton()->click();
    EXPECT_EQ(settings().mountColours.back().name, "New mount");
    EXPECT_TRUE(settings().defaultDoubleMount);
    EXPECT_TRUE(section.defaultMountPicker()->isVisible());
}

TEST_F(ProductsPricingTest, rateCardsAddBandsWithoutSortingAndKeepWhatIsHidden) {
    auto& section = open<RateCardsSection>(SettingsTab::products, "rateCards");
    RateCardEditor& framed = *section.framedEditor();
    // A switched-off card hides its details, and the collage switch shows only while the framed
    // card is on.
    EXPECT_FALSE(framed.details()->isVisible());
    EXPECT_FALSE(section.collageSwitch()->isVisible());
    framed.enabledSwitch()->click();
    EXPECT_TRUE(settings().framedRateCard.enabled);
    EXPECT_TRUE(section.collageSwitch()->isVisible());
    EXPECT_NE(framed.dimensionPicker(), nullptr);
    // The wall-art card offers no choice of dimension, so its editor returns null here and callers
    // must check before using it.
    EXPECT_EQ(section.wallArtEditor()->dimensionPicker(), nullptr);
    EXPECT_EQ(framed.rulePicker()->itemText(1), "United inches (W + H)");

    for (int i = 0; i < 3; ++i) framed.addBandButton()->click();
    ASSERT_EQ(framed.bandRows().size(), 3u);
    // The first band gets a bound of 100 while the later ones keep theirs, so the order checked
    // below is that of adding, not of size.
    commit(framed.bandRows()[0]->boundField(), "100");
    commit(framed.bandRows()[1]->priceField(), "85");
    // "nan" is refused, while the negative price after it is stored.
    commit(framed.bandRows()[2]->priceField(), "nan");
    commit(framed.bandRows()[2]->priceField(), "-5");
    const auto& bands = settings().framedRateCard.bands;
    EXPECT_EQ(bands[0].upTo, 100) << "the first stays first";
    EXPECT_EQ(bands[1].price, 85);
    EXPECT_EQ(bands[2].price, -5);
    framed.addBandButton()->click();
    // The new band goes to the end with a bound of 108, above the 100 typed into the first band.
    EXPECT_EQ(settings().framedRateCard.bands.back().upTo, 108);
    EXPECT_EQ(framed.bandRows()[0]->currencyLabel()->text(), "GBP");
    EXPECT_EQ(framed.bandRows()[0]->unitLabel()->text(), "in");
    // Changing the rule changes only what the bounds mean: the label turns from "in" to "sq in"
    // and the 100 stays 100. As with the pickers above, the signal is emitted by hand.
    framed.rulePicker()->setCurrentIndex(2);
    Q_EMIT framed.rulePicker()->activated(2);
    EXPECT_EQ(framed.bandRows()[0]->unitLabel()->text(), "sq in");
    EXPECT_EQ(settings().framedRateCard.bands[0].upTo, 100) << "the numbers are not converted";
    framed.bandRows()[3]->deleteButton()->click();
    EXPECT_EQ(settings().framedRateCard.bands.size(), 3u);
    // Switched on before the card is turned off, so that the last checks can tell a hidden setting
    // from a cleared one.
    section.collageSwitch()->click();
    EXPECT_TRUE(sectionMatches("settings-rate-cards", section));

    framed.enabledSwitch()->click();
    EXPECT_FALSE(section.collageSwitch()->isVisible());
    EXPECT_TRUE(settings().collagesUseFramedCard) << "hidden, not cleared";
    EXPECT_EQ(settings().framedRateCard.bands.size(), 3u);
}

TEST_F(ProductsPricingTest, typedNumbersAreStoredAsTypedUnlessNotFiniteOrBeyondAnyPrice) {
    // The same typings in order into each size and price field: no range check, nothing stored that is not
    // a finite number, and no price that a cart could not hold.
    const struct {
        // size and price are the values expected in the store after each typing, so a refused one
        // repeats the row before. "1e400" overflows a double and keeps -5. "-1e13" and "1e308" are
        // finite, so a size takes them, but a price stays at 1e12. 12.5 then shows that both kinds
        // of field still accept a normal number.
        const char* typed;
        double size, price;
    } typings[] = {
        {"-5", -5, -5},       {"abc", -5, -5},        {"nan", -5, -5},        {"inf", -5, -5},      {"1e400", -5, -5},
        {"1e12", 1e12, 1e12}, {"-1e13", -1e13, 1e12}, {"1e308", 1e308, 1e12}, {"12.5", 12.5, 12.5},
    };
    enum Kind { size, price };
    // The field and the stored value are passed as functions and looked up again for each typing,
    // so a row rebuilt after a commit leaves no stale pointer behind.
    const auto typeEach = [&](const char* what, Kind kind, const std::function<ValueField*()>& field,
                              const std::function<double()>& stored) {
        for (const auto& row : typings) {
            commit(field(), QString::fromLatin1(row.typed));
            EXPECT_EQ(stored(), kind == size ? row.size : row.price) << what << ": " << row.typed;
        }
    };

    RateCardEditor& framed = *open<RateCardsSection>(SettingsTab::products, "rateCards").framedEditor();
    framed.enabledSwitch()->click();
    framed.addBandButton()->click();
    typeEach(
        "band bound", size, [&] { return framed.bandRows()[0]->boundField(); },
        [&] { return settings().framedRateCard.bands[0].upTo; });
    typeEach(
        "band price", price, [&] { return framed.bandRows()[0]->priceField(); },
        [&] { return settings().framedRateCard.bands[0].price; });

    MountsSection& mounts = open<MountsSection>(SettingsTab::products, "mounts");
    typeEach(
        "mount size", size, [&] { return mounts.sizeField(); }, [&] { return settings().defaultMountInches; });

    FramedOptionsSection& options = open<FramedOptionsSection>(SettingsTab::products, "frameOptions");
    options.groups().addButton()->click();
    OptionGroupEditor& editor = *options.groups().row(0)->editor();
    editor.newEntryField()->setText("Glass");
    editor.addButton()->click();
    // price() looks the amount up by entry name, so the entry has to be added before the typings
    // start.
    typeEach(
        "option price", price, [&] { return editor.entryRows()[0].price; },
        [&] { return settings().framedOptions[0].price("Glass"); });
}

TEST_F(ProductsPricingTest, orderPdfLetterheadAndLogo) {
    platform::ScriptedFileChooser chooser;  // the page takes the chooser it is opened with
    auto& section = open<OrderPdfSection>(SettingsTab::general, "orderPDF");
    EXPECT_EQ(section.logoPreview()->text(), "None");
    EXPECT_FALSE(section.removeButton()->isVisible());
    EXPECT_FALSE(section.companyField()->isVisible());

    QTemporaryDir dir;
    // The ending is in capitals on purpose: the file must still be taken as a PDF, and its stored
    // name ends in ".pdf".
    const QString pdf = dir.filePath("Logo.PDF");
    {
        // The enclosing braces end the painter and then the writer, so the PDF is complete on disk
        // before the section reads it.
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QSizeF(200, 100), QPageSize::Point));
        QPainter painter(&writer);
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), QColor(30, 90, 160));
    }
    // The answer is queued first because chooseLogo() asks the chooser during the call.
    chooser.openAnswer({pdf});
    section.chooseLogo();
    ASSERT_TRUE(settings().logoPath);
    // The setting holds a new name beginning with "logo-", not the path that was picked. The file
    // itself lies in the branding folder, where the test removes it below.
    EXPECT_TRUE(settings().logoPath->startsWith("logo-"));
    EXPECT_TRUE(settings().logoPath->endsWith(".pdf"));
    ASSERT_FALSE(section.logoPreview()->pixmap().isNull()) << "a PDF logo is drawn";
    // Measured in device-independent pixels, so the check holds on screens with any scale factor.
    EXPECT_EQ(section.logoPreview()->pixmap().deviceIndependentSize().height(), 34);
    EXPECT_TRUE(section.removeButton()->isVisible());

    // A logo whose file is gone (not synced yet) shows "None" and can still be removed.
    QFile::remove(platform::DataFolders::brandingFolder() + "/" + *settings().logoPath);
    // Deleting the file changes no setting, so the path is edited too, which makes the section
    // look for the logo again.
    store->catalogue().editSettings([](AppSettings& s) { s.logoPath = QStringLiteral("/elsewhere/") + *s.logoPath; });
    EXPECT_EQ(section.logoPreview()->text(), "None");
    section.removeButton()->click();
    EXPECT_FALSE(settings().logoPath);

    section.companySwitch()->click();
    type(section.companyField(), "Willow Lane");
    section.companySwitch()->click();
    EXPECT_FALSE(section.companyField()->isVisible());
    EXPECT_EQ(settings().companyName, "Willow Lane") << "hidden, kept";
    section.companySwitch()->click();
    // One character over the limit: the last x is cut off and the rest is stored.
    section.footerField()->setPlainText(QString(json::kLongestText + 1, QLatin1Char('x')));
    EXPECT_EQ(settings().orderFooterText, QString(json::kLongestText, QLatin1Char('x')));
    section.footerField()->setPlainText("Line 1\nLine 2");
    EXPECT_EQ(settings().orderFooterText, "Line 1\nLine 2");
    commit(section.marginField(), "-3");
    EXPECT_EQ(settings().logoMarginMM, -3);
    // "abc" is refused, but 1e308 is finite and is stored, since lengths do not have the upper
    // limit that prices have.
    commit(section.topSpacerField(), "abc");
    commit(section.topSpacerField(), "1e308");
    EXPECT_EQ(settings().letterheadTopMM, 1e308);
    // Nothing was stored here before, so refusing "nan" leaves the default of 0.
    commit(section.bottomSpacerField(), "nan");
    EXPECT_EQ(settings().letterheadBottomMM, 0);
    // Replaces the huge spacer with an ordinary one before the picture is drawn.
    commit(section.topSpacerField(), "12");
    EXPECT_TRUE(sectionMatches("settings-order-pdf", section));
}

}  // namespace
}  // namespace corvane::test
