// The Buy screen's photo comparison: the strip's click rules by category and modifier, the history of
// comparisons left behind, the overlay's controls, and the comparison's copy on the customer screen taking
// the screen from the product presentation and giving it back.
#include "BuyDisplayFixture.h"

#include "buy/display/PhotoCompareOverlay.h"
#include "buy/screen/StripActions.h"
#include "render/display/CompareWindowController.h"
#include "render/display/CustomerWindow.h"
#include "render/display/PresentationController.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/CapsuleButton.h"

#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class BuyPhotoCompareTest : public test::BuyDisplayTest {
protected:
    void SetUp() override {
        BuyDisplayTest::SetUp();
        p = setPhotos(8);
    }
    buy::PhotoCompare& compare() { return display->photoCompare(); }
    const std::vector<QUuid>& compared() { return state->photoCompare().ids(); }
    void click(int i, Qt::KeyboardModifiers modifiers = {}) { buy::handleStripClick(*state, p[i], p, modifiers); }
    std::vector<QUuid> ids(std::initializer_list<int> indexes) {
        std::vector<QUuid> out;
        for (int i : indexes) out.push_back(p[i]);
        return out;
    }

    std::vector<QUuid> p;
};

TEST_F(BuyPhotoCompareTest, StripClicksFollowTheCategoryAndTheModifiers) {
    // Framed: a plain click shows the photo alone.
    click(0);
    EXPECT_EQ(compared(), ids({0}));
    click(1);
    EXPECT_EQ(compared(), ids({1}));

    // Command adds the selected opening's photo first when nothing is compared; a second click removes.
    state->photoCompare().clear();
    fillSingle(p[2]);
    click(3, Qt::ControlModifier);
    EXPECT_EQ(compared(), ids({2, 3}));
    click(3, Qt::ControlModifier);
    click(2, Qt::ControlModifier);
    EXPECT_TRUE(compared().empty());
    click(2, Qt::ControlModifier);
    EXPECT_EQ(compared(), ids({2})) << "the current photo itself is not added twice";

    // Shift ranges from the last compared photo, replacing the comparison; it wins over Command.
    state->photoCompare().setIDs(ids({0, 3}));
    click(1, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(compared(), ids({1, 2, 3}));
    // An anchor not in the strip adds the photo instead.
    state->photoCompare().setIDs({QUuid::createUuid()});
    click(4, Qt::ShiftModifier);
    EXPECT_EQ(compared().size(), 2u);

    // Album: the cover; digital: in and out of the selection. The comparison is left alone.
    state->photoCompare().clear();
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; });
    click(5);
    EXPECT_EQ(state->album().coverImageID, p[5]);
    EXPECT_EQ(buy::compareSeedPhotoID(*state), p[5]);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::digital; });
    click(6);
    EXPECT_TRUE(state->digitalSelection().contains(p[6]));
    click(6);
    EXPECT_TRUE(state->digitalSelection().isEmpty());
    EXPECT_TRUE(compared().empty());

    // A double-click keeps the highlighted photos and the clicked one, in comparison order.
    state->photoCompare().setIDs(ids({0, 1, 2, 3}));
    state->photoCompare().setHighlighted({p[3]});
    compare().narrow(p[1]);
    EXPECT_EQ(compared(), ids({1, 3}));
    EXPECT_TRUE(state->photoCompare().highlighted().isEmpty());
}

TEST_F(BuyPhotoCompareTest, PreviousAndNextStepThroughTheComparisonsLeft) {
    const auto x = ids({0, 1});
    const auto y = ids({2, 3, 4});
    state->photoCompare().setIDs(x);
    state->photoCompare().setIDs(y);
    EXPECT_EQ(state->session().compareBackStack(), std::vector<std::vector<QUuid>>{x});

    compare().goBack();
    EXPECT_EQ(compared(), x);
    EXPECT_EQ(state->session().compareForwardStack(), std::vector<std::vector<QUuid>>{y});
    compare().goForward();
    EXPECT_EQ(compared(), y);
    EXPECT_EQ(state->session().compareBackStack(), std::vector<std::vector<QUuid>>{x});

    // A single photo shown after Y is not kept; Previous returns to Y.
    click(7);
    compare().goBack();
    EXPECT_EQ(compared(), y);
    EXPECT_TRUE(state->session().compareForwardStack().empty());

    // Eight comparisons in a row keep the six most recently left.
    for (int i = 0; i < 8; ++i) state->photoCompare().setIDs(ids({i % 8, (i + 1) % 8}));
    EXPECT_EQ(state->session().compareBackStack().size(), 6u);
    EXPECT_EQ(state->session().compareBackStack().back(), ids({6, 7}));

    // The overlay shows the buttons while there is somewhere to go, and its controls close the comparison.
    auto* overlay = new buy::PhotoCompareOverlay(compare());
    mainWindow().layout()->addWidget(overlay);
    EXPECT_FALSE(overlay->backButton()->isHidden());
    EXPECT_TRUE(overlay->forwardButton()->isHidden());
    QTest::mouseClick(overlay->backButton(), Qt::LeftButton);
    EXPECT_FALSE(overlay->forwardButton()->isHidden());
    EXPECT_EQ(overlay->closeButton()->toolTip(), QStringLiteral("Close the comparison (Esc)"));
    QTest::mouseClick(overlay->showProductsButton(), Qt::LeftButton);
    EXPECT_TRUE(compared().empty());
}

TEST_F(BuyPhotoCompareTest, TheComparisonTakesTheCustomerScreenFromTheProductAndGivesItBack) {
    fillSingle(p[0]);
    setMode(QStringLiteral("on"));
    display->customerDisplay().updateCustomerDisplay();
    ASSERT_TRUE(state->presenter().isPresenting());

    state->photoCompare().setIDs(ids({1, 2}));
    EXPECT_FALSE(state->presenter().isPresenting());
    display::CustomerWindow* mirror = state->photoCompareWindow().mirror();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->geometry(), customerScreen().geometry);
    EXPECT_TRUE(mainWindow().isActiveWindow());

    // One screen: the copy goes; two again: it comes back.
    store->catalogue().setSingleScreenOnly(true);
    EXPECT_EQ(state->photoCompareWindow().mirror(), nullptr);
    store->catalogue().setSingleScreenOnly(false);
    EXPECT_NE(state->photoCompareWindow().mirror(), nullptr);
    EXPECT_FALSE(state->presenter().isPresenting());

    // Closing the comparison gives the screen back to the product, as the mode asks.
    compare().clear();
    EXPECT_EQ(state->photoCompareWindow().mirror(), nullptr);
    EXPECT_TRUE(state->presenter().isPresenting());

    // Leaving the Buy screen takes the copy down.
    state->photoCompare().setIDs(ids({3}));
    ASSERT_NE(state->photoCompareWindow().mirror(), nullptr);
    display->disappeared();
    EXPECT_EQ(state->photoCompareWindow().mirror(), nullptr);
}

}  // namespace
