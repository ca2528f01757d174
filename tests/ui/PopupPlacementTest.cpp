// Menus and popovers stay inside the window they were opened from: the bounds they keep to, the least move
// that keeps a popup inside, and menus however they are opened (a button's menu at the window's edge, a
// submenu with no room on its parent's right).
#include "ui/PopupPlacement.h"

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;

TEST(PopupPlacement, aPopupMovesTheLeastToLieInside) {
    const QRect bounds(100, 100, 400, 300);
    const struct Row {
        const char* what;
        QRect popup;
        QPoint placed;
    } rows[] = {
        {"inside already", QRect(150, 150, 100, 80), QPoint(150, 150)},
        {"past the right edge", QRect(450, 150, 100, 80), QPoint(400, 150)},
        {"past the bottom", QRect(150, 380, 100, 80), QPoint(150, 320)},
        {"past the left and the top", QRect(60, 40, 100, 80), QPoint(100, 100)},
        {"wider than the bounds", QRect(300, 150, 500, 80), QPoint(100, 150)},
        {"taller than the bounds", QRect(150, 200, 100, 900), QPoint(150, 100)},
    };
    for (const Row& row : rows) {
        const QRect kept = ui::keptInside(row.popup, bounds);
        EXPECT_EQ(kept.topLeft(), row.placed) << row.what;
        EXPECT_EQ(kept.size(), row.popup.size()) << row.what;
    }
}

TEST(PopupPlacement, theBoundsAreTheWindowOnItsScreen) {
    QWidget window;
    const QRect avail = window.screen()->availableGeometry();
    window.setGeometry(avail.left() + 50, avail.top() + 40, 400, 300);
    auto* button = new QPushButton(QStringLiteral("Open"), &window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(ui::popupBounds(button), window.geometry());
    EXPECT_EQ(ui::popupBounds(button, 8), window.geometry().adjusted(8, 8, -8, -8));
    // A window reaching past the screen gives the part on the screen.
    window.move(avail.right() - 200, avail.top() + 40);
    QApplication::processEvents();
    EXPECT_EQ(ui::popupBounds(button), window.geometry().intersected(avail));
    EXPECT_EQ(ui::popupBounds(nullptr).width(), 1 << 25) << "unbounded without an anchor";
}

TEST(PopupPlacement, menusOpenInsideTheirWindow) {
    ui::keepMenusInsideWindows(*qApp);
    ui::keepMenusInsideWindows(*qApp);
    EXPECT_EQ(qApp->findChildren<ui::MenuBoundsGuard*>().size(), 1) << "installed once";

    QWidget window;
    const QRect avail = window.screen()->availableGeometry();
    window.setGeometry(avail.left() + 40, avail.top() + 40, 700, 320);
    auto* button = new QPushButton(QStringLiteral("New custom wall art"), &window);
    button->setGeometry(610, 100, 80, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Opened under the button at the window's right edge, as a button's menu opens.
    QMenu menu(button);
    menu.addAction(QStringLiteral("New custom wall art layout…"));
    menu.addAction(QStringLiteral("Edit layout…"));
    QMenu* more = menu.addMenu(QStringLiteral("More layouts"));
    more->addAction(QStringLiteral("A layout with a long name of its own"));
    menu.popup(button->mapToGlobal(QPoint(0, button->height())));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    EXPECT_TRUE(window.geometry().contains(menu.geometry()))
        << menu.geometry().x() << "," << menu.geometry().width() << " in " << window.geometry().right();

    // A submenu with no room on its parent's right opens on its left.
    more->popup(menu.geometry().topRight());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(more));
    EXPECT_TRUE(window.geometry().contains(more->geometry()));
    EXPECT_LT(more->geometry().right(), menu.geometry().left());
    more->close();
    menu.close();
}
