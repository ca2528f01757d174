// The transient notice: four seconds for each notice from its own appearance, a newer one not cut short by
// the older one's time, its action button that takes it away, and its way in and out from the bottom edge.
#include "support/ManualClock.h"
#include "ui/Button.h"
#include "ui/Toast.h"

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

/// The cart notice over a window of the smallest size, on a clock the test moves.
class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.resize(1000, 680);
        host.show();
    }

    ManualClock clock;
    QWidget host;
    ui::Toast toast{QStringLiteral("cart.fill.badge.plus"), QStringLiteral("View Cart"), &host, clock};
};

TEST_F(ToastTest, eachNoticeStaysFourSecondsFromItsOwnAppearance) {
    EXPECT_FALSE(toast.isShowing());

    toast.showText(QStringLiteral("8×10\" print added to cart"));
    EXPECT_TRUE(toast.isShowing());
    clock.advance(3999);
    EXPECT_TRUE(toast.isShowing());
    clock.advance(1);
    EXPECT_FALSE(toast.isShowing());

    // Two notices two seconds apart: the second replaces the first and keeps its own four seconds.
    toast.showText(QStringLiteral("Digital file added to cart"));
    clock.advance(2000);
    toast.showText(QStringLiteral("2 digital files added to cart"));
    clock.advance(2500);
    EXPECT_TRUE(toast.isShowing()) << "the first notice's time is not the second's";
    EXPECT_EQ(toast.text(), QStringLiteral("2 digital files added to cart"));
    clock.advance(1500);
    EXPECT_FALSE(toast.isShowing());
}

TEST_F(ToastTest, theActionTakesTheNoticeAwayAndIsAnnounced) {
    QSignalSpy clicked(&toast, &ui::Toast::actionClicked);
    toast.showText(QStringLiteral("Digital file added to cart"));
    EXPECT_EQ(toast.symbol(), QStringLiteral("cart.fill.badge.plus"));
    ASSERT_TRUE(toast.actionButton()->isVisible());
    EXPECT_EQ(toast.actionButton()->text(), QStringLiteral("View Cart"));
    // Once in, the whole capsule sits inside the window, 26 points above its bottom edge.
    clock.advance(ui::Toast::transitionMilliseconds);
    EXPECT_EQ(toast.geometry().bottom() + 1, host.height() - 26);
    EXPECT_TRUE(host.rect().contains(toast.geometry()));

    toast.actionButton()->click();
    EXPECT_FALSE(toast.isShowing());
    EXPECT_EQ(clicked.count(), 1);
    clock.advance(5000);
    EXPECT_FALSE(toast.isShowing());
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(ToastTest, itMovesInFromTheBottomEdgeAndLeavesTheSameWay) {
    const int rest = host.height() - 26;
    toast.showText(QStringLiteral("Framed image added to cart"));
    EXPECT_GE(toast.geometry().top(), host.height()) << "a notice starts out of sight below the bottom edge";
    clock.advance(ui::Toast::transitionMilliseconds / 2);
    EXPECT_LT(toast.geometry().bottom() + 1, host.height()) << "more than half way in";
    EXPECT_GT(toast.geometry().bottom() + 1, rest);
    clock.advance(ui::Toast::transitionMilliseconds / 2);
    EXPECT_EQ(toast.geometry().bottom() + 1, rest);

    clock.advance(ui::Toast::shownMilliseconds - ui::Toast::transitionMilliseconds);
    EXPECT_FALSE(toast.isShowing());
    EXPECT_TRUE(toast.isVisible()) << "a notice on its way out is still drawn";
    clock.advance(ui::Toast::transitionMilliseconds);
    EXPECT_FALSE(toast.isVisible());

    // A notice coming while the last one leaves turns it back, with the new text and its own four seconds.
    toast.showText(QStringLiteral("Print added to cart"));
    clock.advance(ui::Toast::shownMilliseconds);
    clock.advance(ui::Toast::transitionMilliseconds / 3);
    ASSERT_TRUE(toast.isVisible());
    toast.showText(QStringLiteral("Album added to cart"));
    EXPECT_TRUE(toast.isShowing());
    EXPECT_GT(toast.geometry().bottom() + 1, rest);
    clock.advance(ui::Toast::transitionMilliseconds);
    EXPECT_EQ(toast.geometry().bottom() + 1, rest);
    EXPECT_EQ(toast.text(), QStringLiteral("Album added to cart"));
    clock.advance(ui::Toast::shownMilliseconds - ui::Toast::transitionMilliseconds - 1);
    EXPECT_TRUE(toast.isShowing());
}

}  // namespace
}  // namespace corvane::test
