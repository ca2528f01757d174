/*
 * Checks when the section of framed options is visible and that what is picked or typed in it
 * reaches the design. The fixture holds one option group with a default and one required text
 * field, and configure() puts either, both or neither into the catalogue's settings. The tests
 * then work on the section from outside, through catalogue and design, and through its own
 * widgets.
 */
#include "buy/framed/CartFixture.h"

#include "buy/framed/FramedOptionFields.h"
#include "buy/controls/ProductControls.h"
#include "model/JsonFwd.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/StudioCatalogue.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace buy;

class FramedOptionFieldsTest : public CartTest {
protected:
    void SetUp() override {
        CartTest::SetUp();
        glass.title = QStringLiteral("Glass");
        glass.entries = {QStringLiteral("Standard"), QStringLiteral("Museum")};
        glass.defaultEntry = QStringLiteral("Standard");
        name.title = QStringLiteral("Name");
        name.required = true;
    }
    // A false flag writes an empty list, so a call replaces both lists whatever an earlier one
    // set.
    void configure(bool groups, bool fields) {
        AppSettings settings = store->catalogue().settings();
        settings.framedOptions = groups ? std::vector{glass} : std::vector<AlbumOptionGroup>{};
        settings.framedTextFields = fields ? std::vector{name} : std::vector<AlbumTextField>{};
        store->catalogue().setSettings(settings);
    }
    AlbumOptionGroup glass;
    AlbumTextField name;
};

TEST_F(FramedOptionFieldsTest, theSectionAppearsForFramedKindsWithSomethingToAsk) {
    FramedOptionFields section(*state);
    EXPECT_TRUE(section.isHidden()) << "nothing configured";
    // The section is already built, so it has to follow the later change of the catalogue.
    configure(false, true);
    EXPECT_FALSE(section.isHidden());
    EXPECT_TRUE(section.findChildren<buy::TextPicker*>().isEmpty()) << "wording alone: no picker row";
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::artPanel; });
    EXPECT_TRUE(section.isHidden());
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::framed; });
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.framedKind = ProductKind::cluster; });
    EXPECT_FALSE(section.isHidden());
}

TEST_F(FramedOptionFieldsTest, picksAndTypingGoIntoTheScreensState) {
    configure(true, true);
    FramedOptionFields section(*state);
    auto* picker = section.findChild<buy::TextPicker*>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->selection(), QStringLiteral("Standard")) << "the default shows while nothing is picked";
    picker->setCurrentIndex(0);  // "—", as the user picks it
    // Qt sends activated() for a user's choice, not for an index set from code, so the test sends
    // it.
    Q_EMIT picker->activated(0);
    // at() throws for a missing key, so this also proves that the empty choice is stored and not
    // merely left out.
    EXPECT_EQ(state->design().framedOptionChoices.at(json::uuidText(glass.id)), QString());
    EXPECT_EQ(picker->selection(), QString()) << "none stays picked although the group has a default";

    auto* entry = section.findChild<buy::WordingField*>();
    ASSERT_NE(entry, nullptr);
    entry->setText(QStringLiteral("Ada"));
    // Like activated() above, textEdited() does not follow from setText().
    Q_EMIT entry->textEdited(entry->text());
    EXPECT_EQ(state->design().framedTextValues.at(json::uuidText(name.id)), QStringLiteral("Ada"));
    bool starred = false;
    for (const QLabel* label : section.findChildren<QLabel*>()) starred |= label->text() == QStringLiteral("Name *");
    EXPECT_TRUE(starred) << "a required field's caption";
}

}  // namespace
}  // namespace corvane::test
