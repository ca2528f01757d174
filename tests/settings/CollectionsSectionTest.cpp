// The "Collections" section: adding, editing and deleting the cart's preset packages, what the settings
// then hold, the caption of the empty list and the currency shown after every price.
#include "ListSectionFixture.h"

#include "settings/fields/NumberField.h"
#include "settings/sections/CollectionsSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using namespace corvane::settings;

class CollectionsSectionTest : public ListSectionTest {
protected:
    CollectionsSection& open() {
        return ListSectionTest::open<CollectionsSection>(SettingsTab::products, "collections");
    }
};

TEST_F(CollectionsSectionTest, AddsEditsAndDeletesCollections) {
    CollectionsSection& section = open();
    EXPECT_TRUE(section.emptyCaption()->isVisible());
    EXPECT_EQ(count(), 0);

    section.addButton()->click();
    section.addButton()->click();
    ASSERT_EQ(settings().collections.size(), 2u);
    EXPECT_EQ(settings().collections[0].name, QStringLiteral("New collection"));
    EXPECT_EQ(settings().collections[0].price, 0);
    EXPECT_NE(settings().collections[0].id, settings().collections[1].id);
    EXPECT_FALSE(section.emptyCaption()->isVisible());
    ASSERT_EQ(section.rows().size(), 2u);
    EXPECT_EQ(section.row(0)->nameField()->text(), QStringLiteral("New collection"));
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(store->catalogue().globalsDirty());

    // The name is stored at every keystroke; the price when it is committed, zero and below as entered, and
    // text that is no number leaves the stored price and shows it again.
    type(section.row(1)->nameField(), QStringLiteral("Gold"));
    EXPECT_EQ(settings().collections[1].name, QStringLiteral("Gold"));
    commit(section.row(1)->priceField(), QStringLiteral("-250"));
    EXPECT_EQ(settings().collections[1].price, -250);
    commit(section.row(1)->priceField(), QStringLiteral("lots"));
    EXPECT_EQ(settings().collections[1].price, -250);
    EXPECT_EQ(section.row(1)->priceField()->lineEdit()->text(), QStringLiteral("-250"));
    EXPECT_EQ(settings().collections[0].name, QStringLiteral("New collection")) << "the other row is untouched";

    const QUuid gold = settings().collections[1].id;
    section.row(0)->deleteButton()->click();
    ASSERT_EQ(settings().collections.size(), 1u);
    EXPECT_EQ(settings().collections[0].id, gold);
    ASSERT_EQ(section.rows().size(), 1u);
    EXPECT_EQ(section.row(0)->nameField()->text(), QStringLiteral("Gold"));
    EXPECT_EQ(count(), 1);
    savePicture(QStringLiteral("settings-collections.png"));

    section.row(0)->deleteButton()->click();
    EXPECT_TRUE(settings().collections.empty());
    EXPECT_TRUE(section.emptyCaption()->isVisible());
}

TEST_F(CollectionsSectionTest, ShowsTheCurrencyWithoutConvertingPrices) {
    store->catalogue().editSettings([](AppSettings& s) {
        s.collections = {{QUuid::createUuid(), QStringLiteral("Silver"), 400}};
    });
    CollectionsSection& section = open();
    EXPECT_EQ(section.row(0)->priceField()->unitLabel(), QStringLiteral("GBP"));
    store->catalogue().editSettings([](AppSettings& s) { s.currencyCode = QStringLiteral("EUR"); });
    EXPECT_EQ(section.row(0)->priceField()->unitLabel(), QStringLiteral("EUR"));
    EXPECT_EQ(settings().collections[0].price, 400);
    EXPECT_EQ(section.row(0)->priceField()->lineEdit()->text(), QStringLiteral("400"));
}

}  // namespace
}  // namespace corvane::test
