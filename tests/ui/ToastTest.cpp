// The transient notice: four seconds for each notice from its own appearance, a newer one not cut short by
// the older one's time, and its action button that takes it away.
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
    EXPECT_FALSE(toast.isVisible());

    toast.showText(QStringLiteral("8×10\" print added to cart"));
    EXPECT_TRUE(toast.isVisible());
    clock.advance(3999);
    EXPECT_TRUE(toast.isVisible());
    clock.advance(1);
    EXPECT_FALSE(toast.isVisible());

    // Two notices two seconds apart: the second replaces the first and keeps its own four seconds.
    toast.showText(QStringLiteral("Digital file added to cart"));
    clock.advance(2000);
    toast.showText(QStringLiteral("2 digital files added to cart"));
    clock.advance(2500);
    EXPECT_TRUE(toast.isVisible()) << "the first notice's time is not the second's";
    EXPECT_EQ(toast.text(), QStringLiteral("2 digital files added to cart"));
    clock.advance(1500);
    EXPECT_FALSE(toast.isVisible());
}

TEST_F(ToastTest, theActionTakesTheNoticeAwayAndIsAnnounced) {
    QSignalSpy clicked(&toast, &ui::Toast::actionClicked);
    toast.showText(QStringLiteral("Digital file added to cart"));
    EXPECT_EQ(toast.symbol(), QStringLiteral("cart.fill.badge.plus"));
    ASSERT_TRUE(toast.actionButton()->isVisible());
    EXPECT_EQ(toast.actionButton()->text(), QStringLiteral("View Cart"));
    // The whole capsule sits inside the window, 26 points above its bottom edge.
    EXPECT_EQ(toast.geometry().bottom() + 1, host.height() - 26);
    EXPECT_TRUE(host.rect().contains(toast.geometry()));

    toast.actionButton()->click();
    EXPECT_FALSE(toast.isVisible());
    EXPECT_EQ(clicked.count(), 1);
    clock.advance(5000);
    EXPECT_FALSE(toast.isVisible());
    EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace corvane::test
