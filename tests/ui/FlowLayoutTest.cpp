// The wrapping rule of FlowLayout, measured and placed alike, as a table; the layout placing real widgets,
// centring them in their rows and narrowing one that wraps its own contents; a segmented control that runs
// on to further rows rather than shorten a name; and FlowChips reporting the chip whose button was clicked.
#include "ui/Button.h"
#include "ui/FlowChips.h"
#include "ui/FlowLayout.h"
#include "ui/account/AccountControls.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using ui::flowPlacement;

// With a spacing of 6, the third child of 40 would start at 92 and end at 132, beyond 100, so it
// opens a row at 20 + 6 = 26. Without a width the total counts a spacing after the last child too:
// 40 + 6 + 50 + 6 = 102. A child wider than the row is still placed, alone and at its own size.
TEST(FlowLayout, wrapsBeforeAChildThatWouldOverflow) {
    const struct {
        const char* name;
        std::vector<QSize> sizes;
        std::optional<int> width;
        std::vector<QPoint> origins;
        QSize size;
    } rows[] = {
        {"no children", {}, 100, {}, {100, 0}},
        {"no children, no width", {}, std::nullopt, {}, {0, 0}},
        {"three of 40 in 100", {{40, 20}, {40, 20}, {40, 20}}, 100, {{0, 0}, {46, 0}, {0, 26}}, {100, 46}},
        {"one row without a width",
         {{40, 20}, {40, 20}, {40, 20}},
         std::nullopt,
         {{0, 0}, {46, 0}, {92, 0}},
         {138, 20}},
        {"a trailing spacing counts", {{40, 10}, {50, 10}}, std::nullopt, {{0, 0}, {46, 0}}, {102, 10}},
        {"wider than the row stands alone", {{150, 10}, {20, 10}}, 100, {{0, 0}, {0, 16}}, {100, 26}},
        {"width 0: a row each", {{10, 10}, {10, 12}}, 0, {{0, 0}, {0, 16}}, {0, 28}},
        {"tallest sets the row",
         {{20, 8}, {20, 30}, {20, 12}, {80, 5}},
         100,
         {{0, 0}, {26, 0}, {52, 0}, {0, 36}},
         {100, 41}},
    };
    for (const auto& row : rows) {
        const ui::FlowPlacement placement = flowPlacement(row.sizes, row.width, 6);
        ASSERT_EQ(placement.boxes.size(), row.origins.size()) << row.name;
        for (std::size_t i = 0; i < row.origins.size(); ++i) {
            EXPECT_EQ(placement.boxes[i].topLeft(), row.origins[i]) << row.name << " child " << i;
            EXPECT_EQ(placement.boxes[i].size(), row.sizes[i]) << row.name << " keeps its ideal size";
        }
        EXPECT_EQ(placement.size, row.size) << row.name;
    }
}

TEST(FlowLayout, centresRowsAndNarrowsAChildThatWrapsItsOwnContents) {
    // The last argument centres a child in its row's height: the first is 10 high in a row of 30,
    // so it starts at (30 - 10) / 2 = 10. The third would end at 132 and moves to 30 + 6 = 36.
    const ui::FlowPlacement centred = flowPlacement({{20, 10}, {20, 30}, {80, 6}}, 100, 6, true);
    EXPECT_EQ(centred.boxes[0], QRect(0, 10, 20, 10));
    EXPECT_EQ(centred.boxes[1], QRect(26, 0, 20, 30));
    EXPECT_EQ(centred.boxes[2], QRect(0, 36, 80, 6));

    QWidget holder;
    auto* flow = new ui::FlowLayout(6, &holder);
    auto* short_ = new QWidget;
    short_->setFixedSize(40, 20);
    flow->addWidget(short_);
    auto* segments = new ui::SegmentedControl(
        {QStringLiteral("Framed"), QStringLiteral("Print"), QStringLiteral("Canvas"), QStringLiteral("Wall Art")});
    segments->setWrapping(true);
    flow->addWidget(segments);
    const int oneRow = segments->sizeHint().width();
    // Too narrow for the four names in one row, yet above the minimum width, so they can wrap
    // without being shortened.
    const int room = oneRow - 40;
    ASSERT_GT(room, segments->minimumSizeHint().width());
    const int twoRows = segments->heightForWidth(room);
    EXPECT_GT(twoRows, segments->sizeHint().height()) << "the names run on to a second row";
    // The control does not fit beside the short widget, so it takes the next row, narrowed to the
    // room there is: 20 for the first row, 6 of spacing, then its own wrapped height.
    EXPECT_EQ(flow->heightForWidth(room), 20 + 6 + twoRows);
    holder.resize(room, flow->heightForWidth(room));
    // The holder is not shown, so the layout is run by hand.
    flow->setGeometry(QRect(0, 0, room, flow->heightForWidth(room)));
    EXPECT_EQ(segments->geometry(), QRect(0, 26, room, twoRows));
    EXPECT_TRUE(segments->showsWholeTexts());
    // The first two names share a row and the last one stands lower.
    EXPECT_EQ(segments->segmentRect(0).top(), segments->segmentRect(1).top());
    EXPECT_GT(segments->segmentRect(3).top(), segments->segmentRect(0).top());
}

TEST(FlowLayout, placesWidgetsAsItMeasuresAndChipsReportTheirText) {
    QWidget holder;
    auto* flow = new ui::FlowLayout(6, &holder);
    std::vector<QWidget*> children;
    for (int i = 0; i < 3; ++i) {
        auto* child = new QWidget;
        child->setFixedSize(40, 20);
        flow->addWidget(child);
        children.push_back(child);
    }
    EXPECT_EQ(flow->sizeHint(), QSize(138, 20));
    EXPECT_EQ(flow->heightForWidth(100), 46);
    // The rectangle's origin moves the children: the second lands at 10 + 46 = 56, the third at 5
    // + 26 = 31.
    flow->setGeometry(QRect(10, 5, 100, 46));
    EXPECT_EQ(children[1]->geometry(), QRect(56, 5, 40, 20));
    EXPECT_EQ(children[2]->geometry(), QRect(10, 31, 40, 20));

    QStringList removed;
    // A click only reports the text through this callback; the chips change when setItems() is
    // called with the new list.
    ui::FlowChips chips([&](const QString& text) { removed << text; });
    chips.setItems({"Standard", "Museum glass"});
    ASSERT_EQ(chips.chips().size(), 2u);
    chips.chips()[1]->removeButton()->click();
    EXPECT_EQ(removed, QStringList{"Museum glass"});
    EXPECT_EQ(chips.chips().size(), 2u) << "the chip goes only when the owner drops its text";
    chips.setItems({"Standard"});
    EXPECT_EQ(chips.items(), std::vector<QString>{"Standard"});
}

}  // namespace
}  // namespace corvane::test
