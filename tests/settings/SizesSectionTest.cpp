// The print and canvas size sections: adding a 10 × 8 in size, editing widths in the display unit (stored in
// inches), deleting one size of several, the two lists staying apart, and a price typed as "-0" kept as 0.
#include "ListSectionFixture.h"

#include "platform/DataFolders.h"
#include "settings/fields/InchesField.h"
#include "settings/fields/NumberField.h"
#include "settings/sections/SizesSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"

#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace corvane::test {
namespace {

using namespace corvane::settings;

// Print and canvas sizes share one section class. The key given to `open`, "printSizes" or
// "canvasSizes", picks the list, so the tests also check that the other list is left alone.
class SizesSectionTest : public ListSectionTest {};

TEST_F(SizesSectionTest, AddsAndEditsSizesInTheDisplayUnit) {
    store->catalogue().editSettings([](AppSettings& s) {
        s.canvasSizes.clear();
        s.units = LengthUnit::millimetres;
    });
    // Kept to compare at the end: nothing done to the canvas sizes may reach the print sizes.
    const auto printSizes = settings().printSizes;
    auto& canvas = open<SizesSection>(ui::SettingsTab::products, "canvasSizes");
    EXPECT_TRUE(canvas.emptyCaption()->isVisible());
    EXPECT_TRUE(canvas.rows().empty());

    canvas.addButton()->click();
    ASSERT_EQ(canvas.rows().size(), 1u);
    EXPECT_FALSE(canvas.emptyCaption()->isVisible());
    EXPECT_EQ(count(), 1);
    // This reference is used through all the edits and the change of unit below, so the test
    // relies on the section keeping its row objects when a value changes.
    SizeRow& row = *canvas.sizeRow(0);
    // A new size is 10 × 8 in, shown in millimetres: 10 × 25.4 = 254 and 8 × 25.4 = 203.2.
    EXPECT_EQ(row.widthField()->lineEdit()->text(), QStringLiteral("254"));
    EXPECT_EQ(row.heightField()->lineEdit()->text(), QStringLiteral("203.2"));
    EXPECT_EQ(row.heightField()->unitLabel(), QStringLiteral("mm"));
    EXPECT_EQ(row.priceField()->lineEdit()->text(), QStringLiteral("0"));
    const SizePreset added = settings().canvasSizes[0];
    // Compared exactly: the inches are stored as they are, not converted back from the millimetres
    // shown.
    EXPECT_EQ(added.widthInches, 10);
    EXPECT_EQ(added.heightInches, 8);
    EXPECT_EQ(added.price, 0);

    commit(row.widthField(), "300");
    commit(row.priceField(), "45");
    commit(row.heightField(), "wide");  // not a number: nothing changes
    EXPECT_DOUBLE_EQ(settings().canvasSizes[0].widthInches, 300 / 25.4);
    EXPECT_EQ(settings().canvasSizes[0].heightInches, 8);
    EXPECT_EQ(settings().canvasSizes[0].price, 45);
    EXPECT_EQ(row.widthField()->lineEdit()->text(), QStringLiteral("300"));
    // The refused "wide" is gone from the field, which shows the stored 8 in again.
    EXPECT_EQ(row.heightField()->lineEdit()->text(), QStringLiteral("203.2"));
    savePicture(QStringLiteral("settings-canvas-sizes.png"));

    store->catalogue().editSettings([](AppSettings& s) { s.units = LengthUnit::inches; });
    EXPECT_DOUBLE_EQ(settings().canvasSizes[0].widthInches, 300 / 25.4);
    EXPECT_EQ(row.widthField()->lineEdit()->text(), QStringLiteral("11.8110236220472")) << "15 significant digits";
    // The shown text is rounded: 300 / 25.4 is about 11.81102362204724, slightly more than the
    // text says. Storing the text again would shift the width, hence the exact comparison that
    // follows.
    commit(row.widthField(), row.widthField()->lineEdit()->text());
    EXPECT_EQ(settings().canvasSizes[0].widthInches, 300 / 25.4) << "the shown text left as it was writes nothing";
    EXPECT_EQ(row.widthField()->unitLabel(), QStringLiteral("in"));
    EXPECT_EQ(settings().printSizes, printSizes);
}

TEST_F(SizesSectionTest, AZeroTypedWithASignIsStoredAsZero) {
    store->catalogue().editSettings([](AppSettings& s) {
        s.printSizes = {SizePreset{QUuid::createUuid(), 10, 8, 20}};
    });
    auto& print = open<SizesSection>(ui::SettingsTab::products, "printSizes");
    NumberField* price = print.sizeRow(0)->priceField();
    for (const char* typed : {"-0", "-0.00"}) {
        SCOPED_TRACE(typed);
        // Starting from 20 each time makes the typed zero a real change. Otherwise the second pass
        // would go from 0 to 0 and prove nothing.
        commit(price, "20");
        ASSERT_EQ(settings().printSizes[0].price, 20);
        commit(price, QString::fromLatin1(typed));
        EXPECT_EQ(settings().printSizes[0].price, 0);
        // The comparison above can't tell the two zeros apart, since -0.0 == 0 holds for floating
        // point. Only the sign bit shows the difference.
        EXPECT_FALSE(std::signbit(settings().printSizes[0].price));
        EXPECT_EQ(price->lineEdit()->text(), QStringLiteral("0"));
    }
    store->saveGlobals();
    const QByteArray globals = readFile(platform::DataFolders::globalsFile());
    // Guards the check below, which would also pass on an empty file or one without the sizes.
    ASSERT_TRUE(globals.contains("\"printSizes\""));
    EXPECT_FALSE(globals.contains("\"price\":-0")) << "a zero is written as 0";
}

TEST_F(SizesSectionTest, DeletesOneSizeAndKeepsDuplicates) {
    const SizePreset first{QUuid::createUuid(), 10, 8, 20};
    // Same measurements and price as `first`, with only the id different, so deleting by
    // measurements could remove the wrong one or both. The canvas list gets this very preset too,
    // id included, and must keep it.
    const SizePreset middle{QUuid::createUuid(), 10, 8, 20};
    const SizePreset last{QUuid::createUuid(), 20, 16, 60};
    store->catalogue().editSettings([&](AppSettings& s) {
        s.printSizes = {first, middle, last};
        s.canvasSizes = {middle};
    });
    auto& print = open<SizesSection>(ui::SettingsTab::products, "printSizes");
    ASSERT_EQ(print.rows().size(), 3u);
    print.sizeRow(1)->deleteButton()->click();
    EXPECT_EQ(settings().printSizes, (std::vector<SizePreset>{first, last}));
    EXPECT_EQ(settings().canvasSizes, std::vector<SizePreset>{middle});
    ASSERT_EQ(print.rows().size(), 2u);
    // The rows have moved up: index 1 now shows `last`, 20 in wide.
    EXPECT_EQ(print.sizeRow(1)->widthField()->lineEdit()->text(), QStringLiteral("20"));

    // Index 0 both times, because the remaining row moves up after the first deletion. The row is
    // looked up again for each click, as the deleted one can't be used any more.
    print.sizeRow(0)->deleteButton()->click();
    print.sizeRow(0)->deleteButton()->click();
    EXPECT_TRUE(settings().printSizes.empty());
    EXPECT_TRUE(print.emptyCaption()->isVisible());
}

}  // namespace
}  // namespace corvane::test
