// The sizing rules of the designers: the fitted album and lid widths, the left card of a bottom row, the
// digital photo grid's columns, and the size and count texts of the cards.
#include "buy/printbox/PrintBoxPreviews.h"
#include "buy/album/AlbumDesigner.h"
#include "buy/controls/DesignerLayout.h"
#include "buy/digital/DigitalDesigner.h"
#include "buy/digital/DigitalPhotoGrid.h"
#include "model/AppSettings.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {


TEST(DesignerLayoutTest, FittedWidths) {
    struct Row {
        double aspect;
        QSizeF area;
        double album, box;
    };
    // The box's drawing is its face (width ÷ aspect, the aspect at least 0.4) and a lid band of 0.16 of its
    // shorter side: it fits the height less 48 points.
    const std::vector<Row> rows{
        {1.25, {1000, 600}, 637.5, 552 / (0.8 + 0.16 * 0.8)},  // 10 × 8: the lid 1.25 × 480 would be too tall
        {1 / 3.0, {1000, 600}, 170, 552 / 2.66},               // 4 × 12: 240 wide would be 638 tall
        {1.5, {1000, 600}, 765, 552 / (1 / 1.5 + 0.16 / 1.5)},
        {3, {1000, 600}, 910, 880},         // capped by the width less the margin
        {1, {200, 200}, 160, 152 / 1.16},   // 160, and the box not taller than 200
        {1, {300, 400}, 210, 180},          // never narrower than 180 while it fits
        {0, {1000, 600}, 160, 552 / 2.66},  // a size of width 0
    };
    for (const Row& row : rows) {
        EXPECT_DOUBLE_EQ(buy::AlbumFlatPreview::fittedWidth(row.aspect, row.area), row.album) << row.aspect;
        EXPECT_DOUBLE_EQ(buy::printBoxDisplayWidth(row.area, row.aspect), row.box) << row.aspect;
    }
}

TEST(DesignerLayoutTest, LeftCardAndGridColumns) {
    EXPECT_NEAR(*buy::leftCardWidth(200), 137.64, 1e-9);
    EXPECT_NEAR(*buy::leftCardWidth(1014), 740, 1e-9);
    EXPECT_FALSE(buy::leftCardWidth(0).has_value()) << "before the row is measured";
    // A narrow row leaves the right card its minimum rather than laying one card over the other.
    EXPECT_NEAR(*buy::leftCardWidth(600, 250), 336, 1e-9);
    EXPECT_NEAR(*buy::leftCardWidth(1014, 250), 740, 1e-9) << "a wide row keeps the 74 %";
    EXPECT_EQ(*buy::leftCardWidth(200, 250), 0);
    // The room every designer's options card keeps is given before the share, the right card's before both.
    EXPECT_NEAR(*buy::leftCardWidth(800, 100, 650), 650, 1e-9);
    EXPECT_NEAR(*buy::leftCardWidth(1014, 250, 800), 750, 1e-9);

    struct Row {
        double width;
        int count;
        double side;
    };
    const std::vector<Row> rows{{60, 1, 80},  {80, 1, 80},  {167, 1, 120},
                                {168, 2, 80}, {400, 4, 94}, {1000, 11, 83.6364}};
    for (const Row& row : rows) {
        const auto columns = buy::GridColumns::forWidth(row.width);
        EXPECT_EQ(columns.count, row.count) << row.width;
        EXPECT_NEAR(columns.side, row.side, 1e-3) << row.width;
    }
}

TEST(DesignerLayoutTest, SizeAndCountTexts) {
    AppSettings settings;
    AlbumSize size;
    size.widthInches = 8;
    size.heightInches = 10;
    AlbumSize tall = size;
    tall.widthInches = 10;
    tall.heightInches = 12;
    const std::vector<std::tuple<LengthUnit, AlbumSize, QString>> rows{
        {LengthUnit::inches, size, "8.0 × 10.0in"},
        {LengthUnit::centimetres, size, "20.3 × 25.4cm"},
        {LengthUnit::millimetres, size, "203 × 254mm"},
        {LengthUnit::millimetres, tall, "254 × 305mm"},
    };
    for (const auto& [unit, s, text] : rows) {
        settings.units = unit;
        EXPECT_EQ(buy::sizeSummaryText(settings, s), text);
    }
    EXPECT_EQ(buy::cartItemsText(0), "0 items");
    EXPECT_EQ(buy::cartItemsText(1), "1 item");
    EXPECT_EQ(buy::cartItemsText(3), "3 items");
}

}  // namespace
}  // namespace corvane::test
