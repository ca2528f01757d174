// The customer-display menu: screen labels, check marks over the store's choice and the fallback screen.
#include "ShellFixture.h"

#include "app/shell/CustomerDisplayMenu.h"

#include <QMenu>

#include <gtest/gtest.h>

using namespace corvane;
using platform::ScreenDirectory;
using platform::ScreenEntry;

namespace {

// Pairs the fixture's store with a made-up list of screens, so a test can plug and unplug screens
// and read back which menu item carries the check mark.
class CustomerDisplayMenuTest : public test::ShellTest {
protected:
    // The provider set by attach() captures this fixture; left in place it would read a destroyed
    // m_screens once the test is over.
    void TearDown() override {
        ScreenDirectory::setProviderForTesting({});
        ShellTest::TearDown();
    }
    // The provider returns m_screens as it stands at each call, and checked() reads the same list,
    // so another attach() acts as a change of screens for both.
    void attach(std::vector<ScreenEntry> screens) {
        m_screens = std::move(screens);
        ScreenDirectory::setProviderForTesting([this] { return m_screens; });
    }
    /// Index of the screen item with the check mark; -1 for "1 screen only"; -2 for none.
    int checked() {
        for (const auto& item : app::displayMenuItems(store(), m_screens))
            if (item.checked) return item.screenIndex.value_or(-1);
        return -2;
    }
    std::vector<ScreenEntry> m_screens;
};

// Three screens side by side, each with its own number other than 0: a choice is stored by that
// number, not by the place in the list.
const ScreenEntry kMain{101, QStringLiteral("Main"), QRect(0, 0, 1920, 1080), nullptr};
const ScreenEntry kSecond{202, QStringLiteral("TV"), QRect(1920, 0, 1920, 1080), nullptr};
const ScreenEntry kThird{303, QStringLiteral("Projector"), QRect(3840, 0, 1280, 800), nullptr};

TEST(DisplayMenuLabel, FormatsNumberSizeAndMain) {
    struct Row {
        QRectF frame;
        int index;
        bool main;
        QString text;
    };
    // The index counts from 0 and the label from 1. Fractions of a size are cut, not rounded:
    // 982.9 reads 982, where rounding would give 983.
    const Row rows[] = {
        {QRectF(0, 0, 1512, 982), 0, true, QStringLiteral("Display 1 \u2014 1512\u00D7982 (main)")},
        {QRectF(0, 0, 1512.5, 982.9), 1, false, QStringLiteral("Display 2 \u2014 1512\u00D7982")},
        {QRectF(0, 0, 3840, 2160), 2, false, QStringLiteral("Display 3 \u2014 3840\u00D72160")},
    };
    for (const Row& row : rows) EXPECT_EQ(app::displayMenuLabel(row.frame, row.index, row.main), row.text);
}

TEST_F(CustomerDisplayMenuTest, CheckMarkFollowsChoiceAndFallback) {
    attach({kMain});
    EXPECT_EQ(checked(), 0) << "one screen: the only screen is the customer screen";

    attach({kMain, kSecond, kThird});
    EXPECT_EQ(checked(), 1) << "no choice yet: the second screen";
    app::chooseCustomerScreen(store(), kThird);
    EXPECT_EQ(store().catalogue().selectedDisplayID(), 303u);
    EXPECT_EQ(checked(), 2);

    attach({kMain, kSecond});  // the chosen screen unplugged
    EXPECT_EQ(checked(), 1);
    // The fallback is shown but not stored: were 202 written here, the projector would not be
    // found again when it returns.
    EXPECT_EQ(store().catalogue().selectedDisplayID(), 303u);
    attach({kMain, kSecond, kThird});
    EXPECT_EQ(checked(), 2) << "found again when it returns";

    store().catalogue().setSingleScreenOnly(true);
    EXPECT_EQ(checked(), -1);
    EXPECT_EQ(store().catalogue().selectedDisplayID(), 303u) << "one screen keeps the choice";

    // Choosing a screen also ends the one-screen mode set above. As this one's number is 0, no
    // choice is stored and the mark falls back to the second screen.
    app::chooseCustomerScreen(store(), ScreenEntry{0, QStringLiteral("Nameless"), QRect(0, 0, 800, 600), nullptr});
    EXPECT_FALSE(store().catalogue().singleScreenOnly());
    EXPECT_FALSE(store().catalogue().selectedDisplayID()) << "a screen without a number clears the choice";
    EXPECT_EQ(checked(), 1);
}

TEST_F(CustomerDisplayMenuTest, ButtonShowsModeAndMenuChooses) {
    attach({kMain, kSecond});
    app::CustomerDisplayMenu button(store());
    EXPECT_EQ(button.symbol(), QStringLiteral("display.2"));
    EXPECT_EQ(button.toolTip(), app::displayMenuHelp(false));

    QMenu* menu = button.buildMenu();
    // Separators are actions too and are left out of the count: "1 screen only" and two screens
    // make 3 items.
    QList<QAction*> items;
    for (QAction* a : menu->actions())
        if (!a->isSeparator()) items.append(a);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("1 screen only"));
    EXPECT_TRUE(menu->actions()[1]->isSeparator());
    items[0]->trigger();
    EXPECT_TRUE(store().catalogue().singleScreenOnly());
    EXPECT_EQ(button.symbol(), QStringLiteral("display"));
    EXPECT_EQ(button.toolTip(), QStringLiteral("1 screen only \u2014 Ctrl+Shift+D uses the 2nd screen"));

    menu = button.buildMenu();
    // The last action is the last screen attached, number 202; triggering it must both end the
    // one-screen mode and store the number.
    menu->actions().last()->trigger();
    EXPECT_FALSE(store().catalogue().singleScreenOnly());
    EXPECT_EQ(store().catalogue().selectedDisplayID(), 202u);
}

}  // namespace
