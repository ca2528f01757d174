// Popovers and sheets: whatever closes them, the flag that showed them is cleared, once; popovers sit
// beside their anchor, stay inside their window and on screen (growing away from the anchor), and are
// opaque where the desktop does not composite windows.
#include "platform/WindowCompositing.h"
#include "ui/Popover.h"
#include "ui/Sheet.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using corvane::ui::Popover;
using corvane::ui::Sheet;

namespace {

// The ways a popover can go away. Escape is tried both on the popover and on a field inside it,
// because a focused child receives the key first. Delete is the only way that leaves no popover to
// look at afterwards.
enum class Close { Escape, EscapeInContent, ClickOutside, CloseCall, HideCall, Delete };

// Names the case in a failure message. The switch has no default, so a compiler can warn when a
// new enumerator is left out; the final return only serves values outside the list.
const char* describe(Close how) {
    switch (how) {
        case Close::Escape:
            return "Escape";
        case Close::EscapeInContent:
            return "Escape in a focused field";
        case Close::ClickOutside:
            return "click outside";
        case Close::CloseCall:
            return "close()";
        case Close::HideCall:
            return "hide()";
        case Close::Delete:
            return "deleted while shown";
    }
    return "";
}

/// A window with one button that shows a popover while `shown` is true, as screens do with their flags.
struct PopoverScreen {
    // Declared before the popover, so it is destroyed after it. The popover is both a child of
    // this window and owned by the unique_ptr; deleting it first removes it from the window's
    // children, so it is not deleted twice.
    QWidget window;
    // Both buttons belong to the window; these pointers only borrow them.
    QPushButton* anchor = nullptr;
    QPushButton* elsewhere = nullptr;
    std::unique_ptr<Popover> popover;
    bool shown = false;
    int closedCount = 0;

    // The popover is built once and can be shown many times. Its content ends with a line edit,
    // which the tests look up for the focus case and to follow its position as the popover grows.
    PopoverScreen() {
        window.resize(400, 300);
        window.move(200, 200);
        anchor = new QPushButton(QStringLiteral("Settings"), &window);
        anchor->setGeometry(150, 130, 100, 30);
        elsewhere = new QPushButton(QStringLiteral("Other"), &window);
        elsewhere->setGeometry(10, 250, 80, 30);
        popover = std::make_unique<Popover>(&window);
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->addWidget(new QLabel(QStringLiteral("Slideshow settings")));
        layout->addWidget(new QLineEdit);
        popover->setContent(content);
        // Counting the signal as well as clearing the flag exposes a double emission, which the
        // flag alone would hide. The lambda keeps a pointer to this object, so the object has to
        // stay where it is.
        QObject::connect(popover.get(), &Popover::closed, [this] {
            shown = false;
            ++closedCount;
        });
    }
    // The flag is raised before the popover is shown, so a close at any later moment finds it set.
    // The count is not reset and so adds up over several showings.
    void open() {
        shown = true;
        popover->showFor(anchor);
    }
};

}  // namespace

// Each way of closing gets a fresh window and popover, so a count or a focus left by one case
// cannot affect the next.
TEST(PresentationTest, PopoverClearsItsFlagHoweverItCloses) {
    for (const Close how : {Close::Escape, Close::EscapeInContent, Close::ClickOutside, Close::CloseCall,
                            Close::HideCall, Close::Delete}) {
        SCOPED_TRACE(describe(how));
        PopoverScreen screen;
        screen.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.window));
        screen.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.popover.get()));
        ASSERT_TRUE(screen.popover->isOpen());
        // Being the active popup is what lets the popover hear of a click elsewhere in the
        // application, so the outside-click case depends on it.
        ASSERT_EQ(QApplication::activePopupWidget(), screen.popover.get());

        switch (how) {
            case Close::Escape:
                QTest::keyClick(screen.popover.get(), Qt::Key_Escape);
                break;
            case Close::EscapeInContent: {
                // The key is sent to the field and not to the popover, so it closes only if the
                // field's Escape finds its way there.
                auto* field = screen.popover->content()->findChild<QLineEdit*>();
                field->setFocus();
                QTest::keyClick(field, Qt::Key_Escape);
                break;
            }
            case Close::ClickOutside:
                // The click goes to the native window and not to the button widget, so it passes
                // through Qt's popup handling as a real one would. The button is a direct child,
                // so its geometry is already in window coordinates; its centre is (49, 264).
                QTest::mouseClick(screen.window.windowHandle(), Qt::LeftButton, {},
                                  screen.elsewhere->geometry().center());
                break;
            case Close::CloseCall:
                screen.popover->close();
                break;
            case Close::HideCall:
                // Hiding a widget sends it no close event, so the signal must not depend on that
                // event alone.
                screen.popover->hide();
                break;
            case Close::Delete:
                // Destroys the popover while it is visible; the owner must still hear of it. The
                // pointer is null from here on, hence the checks for it below.
                screen.popover.reset();
                break;
        }
        // No events are processed in between, so the signal has to come during the closing call
        // itself and not be queued.
        EXPECT_FALSE(screen.shown);
        EXPECT_EQ(screen.closedCount, 1);
        if (screen.popover) {
            EXPECT_FALSE(screen.popover->isVisible());
        }

        // It can be shown again, and closes (once more) again.
        if (screen.popover) {
            screen.open();
            screen.popover->close();
            EXPECT_FALSE(screen.shown);
            // Two showings give exactly two signals, so the once-only rule starts afresh each time
            // the popover is shown.
            EXPECT_EQ(screen.closedCount, 2);
        }
    }
}

// One popover is moved through a table of positions. It must take the side asked for where there
// is room, and the opposite side where the window or the screen leaves none.
TEST(PresentationTest, PopoverSitsBesideItsAnchorAndTurnsAtTheWindowsEdge) {
    PopoverScreen screen;
    const QRect avail = screen.window.screen()->availableGeometry();
    screen.window.resize(640, 480);
    struct Row {
        const char* what;
        QPoint anchorAt;  ///< in the window
        QPoint windowAt;
        // The side the caller prefers; the next field is the side the popover should end up on.
        Qt::Edge asked;
        Qt::Edge expected;
    };
    const QPoint inside(60, 60);
    // The anchor is 100 × 30 in a 640 × 480 window, so the cases without room leave very little:
    // 20 pixels above at y = 20, 20 below at y = 430, 10 beside it at x = 530 or x = 10. In the
    // last row the window has 150 pixels above the anchor, but 120 of them are off the screen,
    // leaving about 30.
    const Row rows[] = {
        {"room above", QPoint(270, 300), inside, Qt::TopEdge, Qt::TopEdge},
        {"room below", QPoint(270, 100), inside, Qt::BottomEdge, Qt::BottomEdge},
        {"no room above in the window", QPoint(270, 20), inside, Qt::TopEdge, Qt::BottomEdge},
        {"no room below in the window", QPoint(270, 430), inside, Qt::BottomEdge, Qt::TopEdge},
        {"room on the right", QPoint(100, 220), inside, Qt::RightEdge, Qt::RightEdge},
        {"no room on the right in the window", QPoint(530, 220), inside, Qt::RightEdge, Qt::LeftEdge},
        {"no room on the left in the window", QPoint(10, 220), inside, Qt::LeftEdge, Qt::RightEdge},
        {"window above the screen's top", QPoint(270, 150), QPoint(60, avail.top() - 120), Qt::TopEdge, Qt::BottomEdge},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        screen.anchor->setGeometry(QRect(row.anchorAt, QSize(100, 30)));
        screen.window.move(row.windowAt);
        screen.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.window));
        screen.popover->showFor(screen.anchor, row.asked);
        EXPECT_EQ(screen.popover->placement(), row.expected);
        const QRect anchor(screen.anchor->mapToGlobal(QPoint(0, 0)), screen.anchor->size());
        // The panel's rectangle is relative to the popover's window and leaves out the shadow
        // room. Moved by the popover's position, it can be compared with the anchor on the screen.
        const QRect pop = screen.popover->panelRect().translated(screen.popover->pos()).toRect();
        switch (row.expected) {
            case Qt::TopEdge:
                EXPECT_LE(pop.top(), anchor.top());
                EXPECT_LT(pop.center().y(), anchor.center().y());
                break;
            case Qt::BottomEdge:
                EXPECT_GT(pop.center().y(), anchor.center().y());
                break;
            case Qt::RightEdge:
                EXPECT_GT(pop.center().x(), anchor.right());
                break;
            case Qt::LeftEdge:
                EXPECT_LT(pop.center().x(), anchor.left());
                break;
        }
        // The anchor is shrunk by 4 on each side before the test, from 100 × 30 to 92 × 22, so a
        // slight overlap at its rim is accepted but covering it is not.
        EXPECT_FALSE(pop.intersects(anchor.adjusted(4, 4, -4, -4))) << "the popover must not cover its anchor";
        // Nothing of it is cut by the window's edge or the screen's.
        EXPECT_TRUE(screen.window.geometry().intersected(avail).contains(pop));
        // Closed before the next row moves the anchor and the window, so each placement is worked
        // out by a new showing.
        screen.popover->close();
    }
}

TEST(PresentationTest, PopoverThatGrowsWhileShownKeepsItsSideOfTheAnchor) {
    // Over its button, a popover whose list grows keeps its last row where it was: it grows upwards.
    PopoverScreen screen;
    screen.window.resize(640, 480);
    screen.window.move(60, 60);
    screen.anchor->setGeometry(QRect(QPoint(270, 400), QSize(100, 30)));
    screen.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.window));
    screen.popover->showFor(screen.anchor, Qt::TopEdge);
    // The rest only means something for a popover above its anchor, so a different side ends the
    // test here.
    ASSERT_EQ(screen.popover->placement(), Qt::TopEdge);
    auto* field = screen.popover->content()->findChild<QLineEdit*>();
    const QPoint fieldBefore = field->mapToGlobal(QPoint(0, 0));
    const QRect anchor(screen.anchor->mapToGlobal(QPoint(0, 0)), screen.anchor->size());
    // The cast is sound because PopoverScreen gives the content exactly this kind of layout.
    auto* column = static_cast<QVBoxLayout*>(screen.popover->content()->layout());
    // Every new row goes in at the top, above the field. The field can only hold its place on
    // screen if the popover's top edge rises by the height added.
    for (int i = 0; i < 3; ++i) column->insertWidget(0, new QLabel(QStringLiteral("A row that came")));
    // Layout changes are posted as events, so the popover has its new size only after these have
    // run.
    QApplication::processEvents();
    const QRect pop = screen.popover->panelRect().translated(screen.popover->pos()).toRect();
    EXPECT_EQ(field->mapToGlobal(QPoint(0, 0)), fieldBefore) << "the last row holds still";
    EXPECT_LE(pop.bottom(), anchor.top()) << "still above the anchor, not over it";
    screen.popover->close();
}

// Goes from not composited to composited and back on the same popover, so a mask or a translucent
// background left over from the previous showing would be noticed.
TEST(PresentationTest, PopoverIsOpaqueAndCutToItsPanelWhereTheDesktopDoesNotComposite) {
    struct Restore {
        // Removes the override however the test ends, including an early return from a failed
        // ASSERT, so that later tests see the real desktop again.
        ~Restore() { corvane::platform::setCompositedForTesting(std::nullopt); }
    } restore;
    PopoverScreen screen;
    screen.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.window));
    // The desktop can change between two showings of one popover (a compositing manager started or stopped).
    for (const bool composited : {false, true, false}) {
        SCOPED_TRACE(composited ? "composited" : "no compositor");
        // Set before the popover opens, since its look has to be settled for this showing and not
        // carried over from the last.
        corvane::platform::setCompositedForTesting(composited);
        screen.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.popover.get()));
        Popover& popover = *screen.popover;
        EXPECT_EQ(popover.isOpaque(), !composited);
        EXPECT_EQ(popover.testAttribute(Qt::WA_TranslucentBackground), composited);
        const QRectF panel = popover.panelRect();
        const QPoint middle = panel.center().toPoint();
        if (composited) {
            // An empty mask means that none is set: the window keeps its full rectangle, and
            // transparency shapes the visible edge.
            EXPECT_TRUE(popover.mask().isEmpty());
            EXPECT_GT(panel.left(), 0) << "room for the shadow";
        } else {
            // No room for a shadow that would show black; the window is cut to the panel and its arrow.
            EXPECT_EQ(panel.left(), 0);
            EXPECT_EQ(panel.top(), 0);
            const QRegion shape = popover.mask();
            EXPECT_TRUE(shape.contains(middle));
            EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "the rounded corner is left out";
            // A point 3 pixels below the panel, halfway across. It belongs to the shape only when
            // the popover is above its anchor, as the arrow then points down from there.
            const QPoint tip(middle.x(), qRound(panel.bottom()) + 3);
            EXPECT_EQ(shape.contains(tip), popover.placement() == Qt::TopEdge) << "the arrow belongs to it";
            const QImage drawn = popover.grab().toImage();
            // The grab has the screen's pixel density while the positions are logical, so they are
            // multiplied by the ratio. At a ratio of 2, row 7 is read at pixel row 14.
            const qreal ratio = drawn.devicePixelRatio();
            // In the padding above the content: the panel itself.
            const QColor fill = drawn.pixelColor(QPoint(middle.x(), 7) * ratio);
            EXPECT_EQ(fill, QColor(250, 250, 250));
            // The top pixel row must be fully opaque and darker than the fill, which shows that a
            // border is drawn and not merely the end of the panel.
            const QColor edge = drawn.pixelColor(QPoint(middle.x(), 0) * ratio);
            EXPECT_EQ(edge.alpha(), 255);
            EXPECT_LT(edge.lightness(), fill.lightness()) << "its edge is drawn";
        }
        popover.close();
        EXPECT_FALSE(screen.shown);
    }
}

// The sheet's counterpart of the popover test: five ways to end it, each with a new window and
// sheet, and one signal expected from each.
TEST(PresentationTest, SheetIsWindowModalAndClearsItsFlagHoweverItCloses) {
    enum class How { Accept, Reject, Escape, CloseCall, HideCall };
    for (const How how : {How::Accept, How::Reject, How::Escape, How::CloseCall, How::HideCall}) {
        // The trace prints the enumerator's number, so a failure marked 2 is the Escape case.
        SCOPED_TRACE(int(how));
        QWidget window;
        window.resize(500, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Sheet sheet(&window);
        sheet.setContent(new QLabel(QStringLiteral("Keyboard shortcuts")));
        // Starts out true, standing for the flag of a screen that has just asked for the sheet.
        bool shown = true;
        int closedCount = 0;
        QObject::connect(&sheet, &Sheet::closed, [&] {
            shown = false;
            ++closedCount;
        });
        // Returns while the sheet is still open, so the test can close it from the same function.
        sheet.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
        // Window modality blocks the sheet's parent window and leaves the application's unrelated
        // windows usable.
        EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
        switch (how) {
            case How::Accept:
                sheet.accept();
                break;
            case How::Reject:
                sheet.reject();
                break;
            case How::Escape:
                QTest::keyClick(&sheet, Qt::Key_Escape);
                break;
            case How::CloseCall:
                sheet.close();
                break;
            case How::HideCall:
                sheet.hide();
                break;
        }
        EXPECT_FALSE(shown);
        // Closing by one route can pass through another, as accepting a dialog also hides it, so
        // the count guards against a signal from each step.
        EXPECT_EQ(closedCount, 1);
    }
}
