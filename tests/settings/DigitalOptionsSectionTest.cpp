// The "Digital File options" section: adding, editing, turning off and deleting digital products, and what
// the settings then hold.
#include "ListSectionFixture.h"

#include "settings/fields/NumberField.h"
#include "settings/sections/DigitalOptionsSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"

#include <QCheckBox>
#include <QLabel>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

// Works the digital products list through its widgets and compares the stored settings after the
// steps. One test starts from the three options that new settings hold and changes them in place;
// the other empties the list before the page opens and builds it up with the add button. Rows and
// stored options are matched by position, so row(1) stands for digitalOptions[1].
class DigitalOptionsSectionTest : public ListSectionTest {
protected:
    DigitalOptionsSection& open() {
        // The base class must be named here, because this open() hides the template it calls.
        return ListSectionTest::open<DigitalOptionsSection>(SettingsTab::products, "digital");
    }
};

TEST_F(DigitalOptionsSectionTest, ShowsTheBuiltInOptionsAndEditsThem) {
    DigitalOptionsSection& section = open();
    ASSERT_EQ(section.rows().size(), 3u);
    EXPECT_FALSE(section.emptyCaption()->isVisible());
    EXPECT_EQ(section.row(1)->nameField()->text(), QStringLiteral("Slideshow"));
    EXPECT_FALSE(section.row(1)->perPhotoBox()->isChecked());
    EXPECT_TRUE(section.row(0)->perPhotoBox()->isChecked());

    // Off dims the row and keeps every value; on again restores it.
    commit(section.row(0)->priceField(), QStringLiteral("12.5"));
    // The price was changed to 12.5 just before, so the check below shows that switching off keeps
    // an edited value and not merely a default.
    section.row(0)->enabledBox()->click();
    EXPECT_FALSE(settings().digitalOptions[0].enabled);
    EXPECT_EQ(section.row(0)->opacity(), 0.5);
    EXPECT_EQ(settings().digitalOptions[0].price, 12.5);
    EXPECT_TRUE(settings().digitalOptions[0].perImage);
    EXPECT_EQ(settings().digitalOptions[0].name, QStringLiteral("Digital File"));
    section.row(0)->enabledBox()->click();
    EXPECT_TRUE(settings().digitalOptions[0].enabled);
    EXPECT_EQ(section.row(0)->opacity(), 1.0);

    section.row(1)->perPhotoBox()->click();
    EXPECT_TRUE(settings().digitalOptions[1].perImage);
    type(section.row(2)->nameField(), QStringLiteral("Web files"));
    EXPECT_EQ(settings().digitalOptions[2].name, QStringLiteral("Web files"));
    // With the last option off, the saved picture holds a dimmed row beside full ones.
    section.row(2)->enabledBox()->click();
    savePicture(QStringLiteral("settings-digital-options.png"));
}

TEST_F(DigitalOptionsSectionTest, AddsAndDeletesOptionsByIdentity) {
    store->catalogue().editSettings([](AppSettings& s) { s.digitalOptions.clear(); });
    DigitalOptionsSection& section = open();
    EXPECT_TRUE(section.emptyCaption()->isVisible());
    EXPECT_EQ(count(), 0);
    section.addButton()->click();
    section.addButton()->click();
    ASSERT_EQ(settings().digitalOptions.size(), 2u);
    // This reference points into the stored list, so it is read only before the deletion below
    // changes that list.
    const DigitalOption& added = settings().digitalOptions[0];
    EXPECT_EQ(added.name, QStringLiteral("New digital"));
    EXPECT_FALSE(added.perImage);
    EXPECT_EQ(added.price, 0);
    EXPECT_TRUE(added.enabled);
    EXPECT_FALSE(section.emptyCaption()->isVisible());
    EXPECT_EQ(count(), 2);

    // Two options of the same name stay two: deleting one leaves the other.
    const QUuid kept = settings().digitalOptions[1].id;
    // Both options are called "New digital", so only the id can tell which one is left: the second
    // moves to index 0 and must still carry the id copied beforehand.
    section.row(0)->deleteButton()->click();
    ASSERT_EQ(settings().digitalOptions.size(), 1u);
    EXPECT_EQ(settings().digitalOptions[0].id, kept);
    EXPECT_EQ(section.rows().size(), 1u);
    EXPECT_TRUE(store->catalogue().globalsDirty());
}

}  // namespace
}  // namespace corvane::test
