// Popovers and sheets: whatever closes them, the flag that showed them is cleared, once; popovers sit
// beside their anchor, stay on screen, and are opaque where the desktop does not composite windows.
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

enum class Close { Escape, EscapeInContent, ClickOutside, CloseCall, HideCall, Delete };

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
    QWidget window;
    QPushButton* anchor = nullptr;
    QPushButton* elsewhere = nullptr;
    std::unique_ptr<Popover> popover;
    bool shown = false;
    int closedCount = 0;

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
        QObject::connect(popover.get(), &Popover::closed, [this] {
            shown = false;
            ++closedCount;
        });
    }
    void open() {
        shown = true;
        popover->showFor(anchor);
    }
};

}  // namespace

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
        ASSERT_EQ(QApplication::activePopupWidget(), screen.popover.get());

        switch (how) {
            case Close::Escape:
                QTest::keyClick(screen.popover.get(), Qt::Key_Escape);
                break;
            case Close::EscapeInContent: {
                auto* field = screen.popover->content()->findChild<QLineEdit*>();
                field->setFocus();
                QTest::keyClick(field, Qt::Key_Escape);
                break;
            }
            case Close::ClickOutside:
                QTest::mouseClick(screen.window.windowHandle(), Qt::LeftButton, {},
                                  screen.elsewhere->geometry().center());
                break;
            case Close::CloseCall:
                screen.popover->close();
                break;
            case Close::HideCall:
                screen.popover->hide();
                break;
            case Close::Delete:
                screen.popover.reset();
                break;
        }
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
            EXPECT_EQ(screen.closedCount, 2);
        }
    }
}

TEST(PresentationTest, PopoverSitsBesideItsAnchorAndFlipsAtTheScreenEdge) {
    PopoverScreen screen;
    const QRect avail = screen.window.screen()->availableGeometry();
    struct Row {
        const char* what;
        QPoint windowPos;
        Qt::Edge asked;
        Qt::Edge expected;
    };
    const Row rows[] = {
        {"room above", QPoint(200, 300), Qt::TopEdge, Qt::TopEdge},
        {"room below", QPoint(200, 300), Qt::BottomEdge, Qt::BottomEdge},
        {"no room above", QPoint(200, avail.top() - 120), Qt::TopEdge, Qt::BottomEdge},
        {"no room below", QPoint(200, avail.bottom() - 150), Qt::BottomEdge, Qt::TopEdge},
        {"right", QPoint(200, 300), Qt::RightEdge, Qt::RightEdge},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        screen.window.move(row.windowPos);
        screen.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.window));
        screen.popover->showFor(screen.anchor, row.asked);
        EXPECT_EQ(screen.popover->placement(), row.expected);
        const QRect anchor(screen.anchor->mapToGlobal(QPoint(0, 0)), screen.anchor->size());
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
        EXPECT_FALSE(pop.intersects(anchor.adjusted(4, 4, -4, -4))) << "the popover must not cover its anchor";
        screen.popover->close();
    }
}

TEST(PresentationTest, PopoverIsOpaqueAndCutToItsPanelWhereTheDesktopDoesNotComposite) {
    struct Restore {
        ~Restore() { corvane::platform::setCompositedForTesting(std::nullopt); }
    } restore;
    PopoverScreen screen;
    screen.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen.window));
    // The desktop can change between two showings of one popover (a compositing manager started or stopped).
    for (const bool composited : {false, true, false}) {
        SCOPED_TRACE(composited ? "composited" : "no compositor");
        corvane::platform::setCompositedForTesting(composited);
        screen.open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.popover.get()));
        Popover& popover = *screen.popover;
        EXPECT_EQ(popover.isOpaque(), !composited);
        EXPECT_EQ(popover.testAttribute(Qt::WA_TranslucentBackground), composited);
        const QRectF panel = popover.panelRect();
        const QPoint middle = panel.center().toPoint();
        if (composited) {
            EXPECT_TRUE(popover.mask().isEmpty());
            EXPECT_GT(panel.left(), 0) << "room for the shadow";
        } else {
            // No room for a shadow that would show black; the window is cut to the panel and its arrow.
            EXPECT_EQ(panel.left(), 0);
            EXPECT_EQ(panel.top(), 0);
            const QRegion shape = popover.mask();
            EXPECT_TRUE(shape.contains(middle));
            EXPECT_FALSE(shape.contains(QPoint(0, 0))) << "the rounded corner is left out";
            const QPoint tip(middle.x(), qRound(panel.bottom()) + 3);
            EXPECT_EQ(shape.contains(tip), popover.placement() == Qt::TopEdge) << "the arrow belongs to it";
            const QImage drawn = popover.grab().toImage();
            const qreal ratio = drawn.devicePixelRatio();
            // In the padding above the content: the panel itself.
            const QColor fill = drawn.pixelColor(QPoint(middle.x(), 7) * ratio);
            EXPECT_EQ(fill, QColor(250, 250, 250));
            const QColor edge = drawn.pixelColor(QPoint(middle.x(), 0) * ratio);
            EXPECT_EQ(edge.alpha(), 255);
            EXPECT_LT(edge.lightness(), fill.lightness()) << "its edge is drawn";
        }
        popover.close();
        EXPECT_FALSE(screen.shown);
    }
}

TEST(PresentationTest, SheetIsWindowModalAndClearsItsFlagHoweverItCloses) {
    enum class How { Accept, Reject, Escape, CloseCall, HideCall };
    for (const How how : {How::Accept, How::Reject, How::Escape, How::CloseCall, How::HideCall}) {
        SCOPED_TRACE(int(how));
        QWidget window;
        window.resize(500, 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        Sheet sheet(&window);
        sheet.setContent(new QLabel(QStringLiteral("Keyboard shortcuts")));
        bool shown = true;
        int closedCount = 0;
        QObject::connect(&sheet, &Sheet::closed, [&] {
            shown = false;
            ++closedCount;
        });
        sheet.present();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&sheet));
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
        EXPECT_EQ(closedCount, 1);
    }
}
