// The presentation on the customer screen: where it lands, that it never takes the focus, that Escape takes
// it down from the photographer's window (and only it), and that it goes when its screen does or when its
// controller does.
#include "DisplayFixture.h"

#include "platform/KeyMonitor.h"
#include "render/display/CustomerWindow.h"
#include "render/display/PresentationController.h"
#include "render/display/StandbyController.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

using namespace corvane;
using display::CustomerWindow;
using display::CustomerWindowStack;
using display::PresentationController;

namespace {

// Adds to the shared display fixture a source of throwaway content widgets and a way to press keys
// in the photographer's window, which is where the presentation has to catch Escape from.
class PresentationControllerTest : public test::DisplayTest {
protected:
    /// A content widget, watched so the test sees when it is deleted.
    std::unique_ptr<QWidget> content(QPointer<QWidget>* watch = nullptr) {
        auto widget = std::make_unique<QWidget>();
        // The QPointer turns null when the widget is deleted, so a test can follow the content
        // after giving its ownership away.
        if (watch) *watch = widget.get();
        return widget;
    }
    // Sent to the native window and not to a widget, so the key passes the application's own
    // handling and its shortcuts on the way, as a typed key would.
    void pressOnMainWindow(Qt::Key key) { QTest::keyClick(mainWindow().windowHandle(), key); }
};

TEST_F(PresentationControllerTest, ShowsFullScreenOnTheCustomerScreenWithoutTakingTheFocus) {
    PresentationController presentation;
    // Attached before present(), since a spy counts only the signals sent after it was made.
    QSignalSpy presenting(&presentation, &PresentationController::isPresentingChanged);
    ASSERT_TRUE(presentation.present(content(), customerScreen()));

    CustomerWindow* window = presentation.window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(presentation.isPresenting());
    EXPECT_EQ(presenting.count(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowHandle()->screen(), customerScreen().screen);
    EXPECT_EQ(window->geometry(), customerScreen().screen->geometry());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Activation can arrive late. Pending events are run first so that a delayed grab of the focus
    // would show in the two checks below.
    QApplication::processEvents();
    EXPECT_EQ(QGuiApplication::focusWindow(), mainWindow().windowHandle());
    EXPECT_TRUE(typingField().hasFocus());
}

TEST_F(PresentationControllerTest, NeedsASecondScreen) {
    attach({mainScreen()});
    PresentationController presentation;
    QPointer<QWidget> shown;
    // The content is moved into the call, so a refusal has to delete it. The check on `shown`
    // follows without settle(), which means the deletion can't be left for later.
    EXPECT_FALSE(presentation.present(content(&shown), mainScreen()));
    EXPECT_FALSE(presentation.isPresenting());
    EXPECT_EQ(presentation.window(), nullptr);
    EXPECT_TRUE(shown.isNull()) << "refused content is not kept";
    // A handler left behind after a refusal would go on taking Escape from the application with
    // nothing on show.
    EXPECT_EQ(platform::KeyMonitor::instance().handlerCount(), 0);

    // Presenting, then asked for a screen that is gone: refused, and the presentation goes.
    attach({mainScreen(), customerScreen()});
    ASSERT_TRUE(presentation.present(content(), customerScreen()));
    attach({mainScreen()});
    EXPECT_FALSE(presentation.present(content(), customerScreen()));
    EXPECT_FALSE(presentation.isPresenting());
}

TEST_F(PresentationControllerTest, PresentingAgainReplacesTheContentInTheSameWindowAndCanMoveIt) {
    PresentationController presentation;
    QPointer<QWidget> first, second;
    ASSERT_TRUE(presentation.present(content(&first), customerScreen()));
    // Kept to compare identity: presenting again must reuse this very window, not close it and
    // open another.
    CustomerWindow* window = presentation.window();
    ASSERT_TRUE(presentation.present(content(&second), customerScreen()));
    // Replaced content may be deleted by a deferred event, so those events run before `first` is
    // expected to be null.
    settle();
    EXPECT_EQ(presentation.window(), window);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(window->content(), second.data());
    EXPECT_EQ(platform::KeyMonitor::instance().handlerCount(), 1) << "one Escape handler only";

    // Another screen: the same window moves there and that screen is the one watched now.
    ASSERT_TRUE(presentation.present(content(), mainScreen()));
    EXPECT_EQ(presentation.window(), window);
    EXPECT_EQ(window->windowHandle()->screen(), mainScreen().screen);
    EXPECT_EQ(window->geometry(), mainScreen().screen->geometry());
    // Only the customer screen changes here, and the window no longer stands on it.
    rearrangeCustomer();
    EXPECT_TRUE(presentation.isPresenting());
}

TEST_F(PresentationControllerTest, EscapeFromThePhotographersWindowDismissesAndGoesNoFurther) {
    int shortcutRuns = 0;
    auto* escapeAction = new QAction(&mainWindow());
    // This shortcut is the witness for Escape: its counter rises only when the key gets past the
    // presentation to the application.
    escapeAction->setShortcut(Qt::Key_Escape);
    mainWindow().addAction(escapeAction);
    QObject::connect(escapeAction, &QAction::triggered, [&shortcutRuns] { ++shortcutRuns; });

    PresentationController presentation;
    ASSERT_TRUE(presentation.present(content(), customerScreen()));
    // A QPointer, because the window is deleted some time after the dismissal and the test has to
    // see that happen.
    QPointer<CustomerWindow> window = presentation.window();

    // Other keys go on to the photographer's window unchanged.
    QTest::keyClick(mainWindow().windowHandle(), 'a');
    QTest::keyClick(mainWindow().windowHandle(), 'b');
    EXPECT_EQ(typingField().text(), QStringLiteral("ab"));
    EXPECT_TRUE(presentation.isPresenting());

    pressOnMainWindow(Qt::Key_Escape);
    // Dismissal is immediate for the state, while the window itself goes only once settle() has
    // run.
    EXPECT_FALSE(presentation.isPresenting());
    EXPECT_EQ(shortcutRuns, 0) << "Escape is swallowed before any shortcut sees it";
    settle();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(platform::KeyMonitor::instance().handlerCount(), 0);

    // With nothing presented Escape is the application's again.
    pressOnMainWindow(Qt::Key_Escape);
    // Also the control for the zero above: it proves that the shortcut works, so the first Escape
    // was really held back.
    EXPECT_EQ(shortcutRuns, 1);
}

TEST_F(PresentationControllerTest, GoesWhenTheCustomerScreenGoesButNotWhenItMoves) {
    PresentationController presentation;
    ASSERT_TRUE(presentation.present(content(), customerScreen()));
    rearrangeCustomer();
    EXPECT_TRUE(presentation.isPresenting());

    // Made after present(), so that the one signal it counts is the loss of the screen and not the
    // start.
    QSignalSpy presenting(&presentation, &PresentationController::isPresentingChanged);
    unplugCustomer();
    EXPECT_FALSE(presentation.isPresenting());
    ASSERT_EQ(presenting.count(), 1);
    EXPECT_FALSE(presenting.at(0).at(0).toBool());
    EXPECT_EQ(platform::KeyMonitor::instance().handlerCount(), 0);
}

TEST_F(PresentationControllerTest, HidesAtOnceWhenQtMovesItOffItsScreen) {
    PresentationController presentation;
    ASSERT_TRUE(presentation.present(content(), customerScreen()));
    CustomerWindow* window = presentation.window();

    // Qt announces the removal before it moves the windows that stood on the screen.
    Q_EMIT watcher.screenRemoved(customerScreen().screen);
    EXPECT_FALSE(window->isVisible());

    ASSERT_TRUE(presentation.present(content(), customerScreen()));
    // `window` is still the pointer from before, so the window was hidden by the signal and not
    // destroyed.
    ASSERT_TRUE(window->isVisible());
    // Qt moving the window to the remaining screen by itself.
    window->windowHandle()->setScreen(mainScreen().screen);
    // Checked with no event processing in between: the hiding has to happen inside the screen
    // change, or the customer's picture could appear on the photographer's screen.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PresentationControllerTest, DestroyingTheControllerTakesItsWindowAndEscapeHandler) {
    // Declared outside the block so that it outlives the controller and can watch the window's
    // end.
    QPointer<CustomerWindow> window;
    {
        PresentationController presentation;
        ASSERT_TRUE(presentation.present(content(), customerScreen()));
        window = presentation.window();
        EXPECT_EQ(platform::KeyMonitor::instance().handlerCount(), 1);
    }
    EXPECT_EQ(platform::KeyMonitor::instance().handlerCount(), 0);
    // The end comes in steps. The handler is gone and the window hidden as soon as the controller
    // is destroyed, but the window object remains until settle() lets its deletion run.
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    settle();
    EXPECT_TRUE(window.isNull());
    pressOnMainWindow(Qt::Key_Escape);  // nothing left to call
}

TEST_F(PresentationControllerTest, DismissWhenIdlePublishesFalse) {
    PresentationController presentation;
    QSignalSpy presenting(&presentation, &PresentationController::isPresentingChanged);
    // Nothing was presented, yet the signal is still sent once with false. Listeners must
    // therefore not take each signal as a change of state.
    presentation.dismiss();
    ASSERT_EQ(presenting.count(), 1);
    EXPECT_FALSE(presenting.at(0).at(0).toBool());
}

TEST_F(PresentationControllerTest, StandsAboveTheStandbyScreenWhicheverWasShownLast) {
    display::StandbyController standby;
    PresentationController presentation;
    standby.show(customerScreen());
    ASSERT_TRUE(presentation.present(content(), customerScreen()));
    // Listed from bottom to top: standby first, presentation over it.
    const QList<CustomerWindow*> order{standby.window(), presentation.window()};
    EXPECT_EQ(CustomerWindowStack::visibleWindows(), order);

    // The standby screen is shown again (a screen change): it stays beneath.
    standby.show(customerScreen());
    // The order depends on the kind of window and not on the time of showing, so a standby screen
    // shown later can't cover a running presentation.
    EXPECT_EQ(CustomerWindowStack::visibleWindows(), order);

    presentation.dismiss();
    // The dismissed window leaves the list at once, without waiting for its deletion, and standby
    // is uncovered with no new call to show().
    EXPECT_EQ(CustomerWindowStack::visibleWindows(), QList<CustomerWindow*>{standby.window()});
    EXPECT_TRUE(standby.window()->isVisible());
}

}  // namespace
