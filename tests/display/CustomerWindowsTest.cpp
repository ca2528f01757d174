// The standby screen and the compare windows: the right screen, the right order, clicks through where the
// client's screen only shows, the focus left with the photographer, and each window gone with its screen.
#include "DisplayFixture.h"

#include "render/display/CompareWindowController.h"
#include "render/display/CustomerWindow.h"
#include "render/display/PresenterMargin.h"
#include "render/display/StandbyController.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace corvane;
using display::CompareContentOptions;
using display::CompareWindowController;
using display::CustomerWindow;
using display::CustomerWindowRole;
using display::CustomerWindowStack;
using display::StandbyController;

namespace {

// Adds a store to the two-screen fixture, plus a record of what the compare controller asks its
// content factory for. The length of asked tells how often content was built, which is how a test
// sees that opening again built nothing new.
class CustomerWindowsTest : public test::DisplayTest {
protected:
    void SetUp() override {
        test::DisplayTest::SetUp();
        m_store = std::make_unique<store::FolioDocument>();
    }
    void TearDown() override {
        // Goes in the reverse order of SetUp. The main window in these tests holds no widget that
        // uses the store, so the store can go before the base closes that window.
        m_store.reset();
        test::DisplayTest::TearDown();
    }
    store::FolioDocument& store() { return *m_store; }

    /// A factory that records what it was asked for and builds a focusable comparison stand-in.
    display::CompareContentFactory recordingFactory() {
        // Captures the fixture by pointer. The controllers are locals of the test bodies, so they
        // are gone before the fixture is.
        return [this](const CompareContentOptions& options) {
            asked.push_back(options);
            auto view = std::make_unique<QWidget>();
            view->setFocusPolicy(Qt::StrongFocus);
            // Remembered before ownership passes to the caller. As a QPointer it turns null when
            // the widget is destroyed, so it never dangles after a window closes.
            lastView = view.get();
            return view;
        };
    }

    std::vector<CompareContentOptions> asked;
    QPointer<QWidget> lastView;

private:
    std::unique_ptr<store::FolioDocument> m_store;
};

// Visibility is tested before windowHandle() is used, because a widget that was never shown may
// have no native window yet. Geometry is compared with the real QScreen and not with the list
// entry, whose geometry a test can change on its own. A null window gives false.
bool onScreen(const CustomerWindow* window, const platform::ScreenEntry& screen) {
    return window && window->isVisible() && window->windowHandle()->screen() == screen.screen &&
           window->geometry() == screen.screen->geometry();
}

TEST_F(CustomerWindowsTest, RolesKeepTheirLevelsFocusAndClicks) {
    struct Row {
        CustomerWindowRole role;
        int level;
        bool takesFocus;
        bool passesClicks;
    };
    // Standby sits one level below the others, 999 against 1000, so whatever is shown to the
    // customer covers it. Only the compare window takes the focus, and only standby and the mirror
    // let clicks through.
    const Row rows[] = {
        {CustomerWindowRole::presentation, 1000, false, false}, {CustomerWindowRole::standby, 999, false, true},
        {CustomerWindowRole::compare, 1000, true, false},       {CustomerWindowRole::compareMirror, 1000, false, true},
        {CustomerWindowRole::slideshow, 1000, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.role));
        CustomerWindow window(row.role, std::make_unique<QWidget>(), customerScreen());
        EXPECT_EQ(window.level(), row.level);
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_EQ(flags.testFlag(Qt::WindowDoesNotAcceptFocus), !row.takesFocus);
        EXPECT_EQ(flags.testFlag(Qt::WindowTransparentForInput), row.passesClicks);
        // Both settings are needed: the window flag lets the platform pass input to whatever lies
        // below, while the attribute governs how Qt hands mouse events to widgets.
        EXPECT_EQ(window.testAttribute(Qt::WA_TransparentForMouseEvents), row.passesClicks);
        // Qt quits once the last window with this attribute closes. With it set, a customer window
        // left open would keep the program running after the photographer's window is closed.
        EXPECT_FALSE(window.testAttribute(Qt::WA_QuitOnClose));
    }
}

TEST_F(CustomerWindowsTest, StandbyShowsOnItsScreenMovesAndHidesWithIt) {
    StandbyController standby;
    standby.show(customerScreen());
    EXPECT_TRUE(onScreen(standby.window(), customerScreen()));
    // Lets pending activation events arrive first; otherwise a stolen focus would not show yet.
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), mainWindow().windowHandle());

    // Shown again on another screen: the same window moves, and only the new screen is watched.
    CustomerWindow* window = standby.window();
    standby.show(mainScreen());
    EXPECT_EQ(standby.window(), window);
    EXPECT_TRUE(onScreen(window, mainScreen()));
    // The standby window is on the main screen now, so removing the customer screen must not touch
    // it. A controller still watching the old screen would hide it here.
    unplugCustomer();
    EXPECT_TRUE(standby.isShown());

    plugCustomerBack();
    standby.show(customerScreen());
    // A change is announced, but the screen is still in the list, so the window stays.
    rearrangeCustomer();
    EXPECT_TRUE(standby.isShown());
    unplugCustomer();
    EXPECT_FALSE(standby.isShown());
    // customerScreen() still returns the entry from the start of the test, but the entry is no
    // longer in the attached list. The controller has to check the list and not trust what it is
    // given.
    standby.show(customerScreen());
    EXPECT_FALSE(standby.isShown()) << "a screen that has gone is not covered";
    // Plugged back in: nothing shows until somebody asks again.
    plugCustomerBack();
    EXPECT_FALSE(standby.isShown());
}

TEST_F(CustomerWindowsTest, CompareMirrorOnTheCustomerScreenLeavesThePhotographerWorking) {
    CompareWindowController compare(store().catalogue(), *store().hooks().preferences, recordingFactory());
    // Two different screens give a mirror on the customer's and no window on the photographer's,
    // whose own window goes on showing the comparison.
    compare.open(mainScreen(), customerScreen());
    ASSERT_TRUE(compare.mirror());
    EXPECT_EQ(compare.window(), nullptr);
    EXPECT_TRUE(onScreen(compare.mirror(), customerScreen()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].interactive);
    EXPECT_TRUE(asked[0].customerDisplay);
    EXPECT_DOUBLE_EQ(asked[0].bwContrast, store().catalogue().settings().bwContrast);
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), mainWindow().windowHandle());

    // Opening again changes nothing: the mirror follows the comparison by itself.
    CustomerWindow* mirror = compare.mirror();
    compare.open(mainScreen(), customerScreen());
    EXPECT_EQ(compare.mirror(), mirror);
    EXPECT_EQ(asked.size(), 1u);

    // The mirror goes with its screen without a call to close(), and the pointer is already null
    // before any deferred deletion has run.
    unplugCustomer();
    EXPECT_EQ(compare.mirror(), nullptr);
    plugCustomerBack();
    compare.open(mainScreen(), customerScreen());
    EXPECT_TRUE(compare.mirror());
}

TEST_F(CustomerWindowsTest, CompareOnOneScreenIsTheFocusedFullScreenComparison) {
    CompareWindowController compare(store().catalogue(), *store().hooks().preferences, recordingFactory());
    // With the same screen for both there is no second screen to mirror on, so the comparison
    // opens as a window the photographer can work in.
    compare.open(mainScreen(), mainScreen());
    ASSERT_TRUE(compare.window());
    EXPECT_EQ(compare.mirror(), nullptr);
    EXPECT_TRUE(onScreen(compare.window(), mainScreen()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].interactive);
    EXPECT_FALSE(asked[0].customerDisplay);
    // QApplication::focusWidget() needs an active window, and activation arrives as an event, so
    // the test waits for it before asking which widget has the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(compare.window()));
    EXPECT_EQ(QApplication::focusWidget(), lastView.data());

    compare.close();
    EXPECT_EQ(compare.window(), nullptr);
    compare.close();  // nothing open: nothing happens
}

TEST_F(CustomerWindowsTest, CompareMirrorSitsInThePresenterMargin) {
    AppSettings settings = store().catalogue().settings();
    // A percentage of each side: 10 % of 1920 × 1080 is 192 and 108 at every edge, which leaves
    // 1536 × 864 for the view.
    settings.presenterMargin = 10;
    store().catalogue().setSettings(settings);
    CompareWindowController compare(store().catalogue(), *store().hooks().preferences, recordingFactory());
    compare.open(mainScreen(), customerScreen());
    ASSERT_TRUE(compare.mirror() && lastView);
    // Gives the layout time to place the view before it is measured.
    QApplication::processEvents();
    const QRect inMirror(lastView->mapTo(compare.mirror(), QPoint(0, 0)), lastView->size());
    EXPECT_EQ(inMirror, QRect(192, 108, 1920 - 2 * 192, 1080 - 2 * 108));
}

TEST_F(CustomerWindowsTest, NoComparisonViewNoWindow) {
    // The factory may return null. The controller then has nothing to show and must open neither
    // kind of window, with a customer screen or without one.
    CompareWindowController compare(store().catalogue(), *store().hooks().preferences,
                                    [](const CompareContentOptions&) { return nullptr; });
    compare.open(mainScreen(), customerScreen());
    compare.open(mainScreen(), std::nullopt);
    EXPECT_EQ(compare.mirror(), nullptr);
    EXPECT_EQ(compare.window(), nullptr);
}

TEST_F(CustomerWindowsTest, DestroyedControllersTakeTheirWindows) {
    QPointer<CustomerWindow> standbyWindow, mirror;
    {
        StandbyController standby;
        standby.show(customerScreen());
        standbyWindow = standby.window();
        CompareWindowController compare(store().catalogue(), *store().hooks().preferences, recordingFactory());
        compare.open(mainScreen(), customerScreen());
        mirror = compare.mirror();
    }
    // The controllers may leave their windows to deferred deletion, so the pointers are certain to
    // be null only after it has run.
    settle();
    EXPECT_TRUE(standbyWindow.isNull());
    EXPECT_TRUE(mirror.isNull());
    EXPECT_TRUE(CustomerWindowStack::visibleWindows().isEmpty());
}

}  // namespace
