// The product compare: which designs are compared, the grid and its labels, and a click on a design loading
// it back into the designer.
#include "BuyDisplayFixture.h"

#include "buy/display/ProductCompare.h"
#include "buy/display/ProductComparePane.h"
#include "buy/designs/SavedDesigns.h"
#include "model/IdHash.h"

#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class BuyProductCompareTest : public test::BuyDisplayTest {};

// Pure functions need no screen or store, and gtest does not let TEST and TEST_F share a suite
// name, so these checks have a suite of their own. The expected sizes follow one rule: columns are
// the square root of the count rounded up, and rows are the count divided by the columns, rounded
// up. For 7 that gives 3 columns and 3 rows, for 10 it gives 4 and 3. A count of 0 still gives a 1
// × 1 grid.
TEST(BuyProductCompareGrid, IsNearSquareAndLabelsItsOptions) {
    const struct {
        int count, columns, rows;
    } grids[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 1},  {3, 2, 2},  {4, 2, 2},  {5, 3, 2}, {6, 3, 2},
                 {7, 3, 3}, {9, 3, 3}, {10, 4, 3}, {12, 4, 3}, {13, 4, 4}, {16, 4, 4}};
    for (const auto& g : grids) {
        SCOPED_TRACE(g.count);
        EXPECT_EQ(buy::compareGrid(g.count).columns, g.columns);
        EXPECT_EQ(buy::compareGrid(g.count).rows, g.rows);
    }
    EXPECT_EQ(buy::optionLabel(0), QStringLiteral("Option A"));
    // Index 25 is the last with a letter; from 26 on the label is the index plus one, hence
    // "Option 27".
    EXPECT_EQ(buy::optionLabel(25), QStringLiteral("Option Z"));
    EXPECT_EQ(buy::optionLabel(26), QStringLiteral("Option 27"));
}

TEST_F(BuyProductCompareTest, ComparesTheSelectionInPaneOrderAndOpensTheDesignClicked) {
    const auto a = addDesign(QStringLiteral("Framed"), {16, 20}, Qt::red, 120);
    auto b = addDesign(QStringLiteral("Print"), {10, 8}, Qt::green);
    b.design.category = ProductCategory::print;
    b.design.printDesign.widthInches = 10;
    // A copy of the saved list is edited and written back, because changing `b` alone leaves the
    // store as it was. Index 1 counts on `b` being the second design added.
    auto records = store->orderBook().savedDesigns();
    records[1] = b;
    store->orderBook().editSavedDesigns(records);
    const auto c = addDesign(QStringLiteral("Canvas"), {20, 20}, Qt::blue);
    const auto titles = [](const std::vector<buy::ComparedProduct>& items) {
        QStringList out;
        for (const auto& item : items) out << item.title;
        return out;
    };
    const auto shown = buy::shownDesigns(*state);
    // The ids are given as Canvas, Framed and come back as Framed, Canvas: the order is that of
    // `shown`, not of the selection.
    EXPECT_EQ(titles(buy::comparedProducts(shown, {c.id, a.id})), QStringList({"Framed", "Canvas"}));
    EXPECT_EQ(titles(buy::comparedProducts(shown, {b.id})).size(), 3) << "one picked compares all";

    // Requested with two or more designs and no photos compared, the compare shows.
    state->session().setShowCompare(true);
    EXPECT_TRUE(buy::showsProductCompare(*state));
    // A random id is enough here: what matters is that the photo comparison is not empty.
    state->photoCompare().setIDs({QUuid::createUuid()});
    EXPECT_FALSE(buy::showsProductCompare(*state)) << "the photo comparison comes first";
    state->photoCompare().clear();

    auto* pane = new buy::ProductComparePane(*state);
    mainWindow().layout()->addWidget(pane);
    mainWindow().resize(1000, 700);
    // Runs the pending layout at the new window size, so that the tile rectangles read next are
    // the ones the clicks must hit.
    QApplication::processEvents();
    const auto tiles = pane->view()->tileRects();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_EQ(tiles[0].top(), tiles[1].top());
    EXPECT_GT(tiles[2].top(), tiles[0].bottom()) << "three designs: two columns, two rows";

    // A click on the second design loads it and closes the compare.
    state->setSelectedCell(2);
    QTest::mouseClick(pane->view(), Qt::LeftButton, {}, tiles[1].center().toPoint());
    EXPECT_EQ(state->currentDesignID(), b.id);
    EXPECT_EQ(state->session().compareSelection(), IdSet{b.id});
    EXPECT_FALSE(state->session().showCompare());
    // The selected cell was 2 before the click, so 0 shows that loading a design resets it.
    EXPECT_EQ(state->selectedCell(), 0);
    EXPECT_EQ(state->design(), b.design);
    EXPECT_EQ(state->design().category, ProductCategory::print);

    // The close button asks to leave the compare.
    state->session().setShowCompare(true);
    // The click on the tile closed the compare, so it is requested again and the events run before
    // the close button's rectangle is read.
    QApplication::processEvents();
    QTest::mouseClick(pane->view(), Qt::LeftButton, {}, pane->view()->closeRect()->center().toPoint());
    EXPECT_FALSE(state->session().showCompare());
}

}  // namespace
