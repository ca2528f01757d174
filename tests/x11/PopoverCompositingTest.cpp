// Popovers on a real X11 desktop without a compositing manager (a bare virtual display, x11/with-display):
// the desktop is seen as not compositing until something owns the compositing manager's selection, and a
// popover shown there is opaque, cut to its panel, with the window beneath showing around it instead of
// black.
#include "platform/WindowCompositing.h"
#include "support/EventWaits.h"
#include "ui/Popover.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <QtGui/qguiapplication_platform.h>

#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

using corvane::ui::Popover;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

/// Owns "_NET_WM_CM_S0" through a window of its own while it lives, as a compositing manager does.
class FakeCompositor {
public:
    explicit FakeCompositor(xcb_connection_t* c) : m_c(c) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        m_window = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        const char name[] = "_NET_WM_CM_S0";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr), &std::free);
        xcb_set_selection_owner(c, m_window, atom->atom, XCB_CURRENT_TIME);
        xcb_flush(c);
    }
    ~FakeCompositor() {
        xcb_destroy_window(m_c, m_window);  // the selection goes with its owner
        xcb_flush(m_c);
    }

private:
    xcb_connection_t* m_c;
    xcb_window_t m_window = 0;
};

TEST(PopoverCompositing, TheDesktopCompositesWhileSomethingOwnsTheCompositorSelection) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs on a virtual X display";
    xcb_connection_t* c = connection();
    ASSERT_TRUE(c);
    EXPECT_FALSE(corvane::platform::translucentWindowsComposited()) << "a bare X server composites nothing";
    {
        FakeCompositor compositor(c);
        EXPECT_TRUE(corvane::platform::translucentWindowsComposited());
    }
    EXPECT_FALSE(corvane::platform::translucentWindowsComposited());
}

TEST(PopoverCompositing, APopoverWithoutACompositorIsOpaqueAndCutToItsPanel) {
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs on a virtual X display";
    const QColor beneath(40, 120, 200);
    QWidget window;
    window.setGeometry(100, 100, 500, 400);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, beneath);
    window.setPalette(palette);
    auto* anchor = new QPushButton(QStringLiteral("Settings"), &window);
    anchor->setGeometry(200, 300, 100, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    Popover popover(&window);
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(new QLabel(QStringLiteral("Slideshow settings")));
    layout->addWidget(new QLabel(QStringLiteral("Seconds per photo")));
    popover.setContent(content);
    popover.showFor(anchor, Qt::TopEdge);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));

    // What the X server shows: the popover's whole window rectangle, read back from the screen.
    const QRect frame(popover.mapToGlobal(QPoint(0, 0)), popover.size());
    const QPoint middle = popover.panelRect().center().toPoint();
    QImage shown;
    const auto grab = [&] {
        shown = popover.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
        return !shown.isNull() && shown.pixelColor(middle) == QColor(250, 250, 250);
    };
    ASSERT_TRUE(corvane::test::waitUntil(grab)) << "the panel is drawn";

    // Corners outside the rounded panel show the window beneath, not black.
    for (const QPoint corner : {QPoint(0, 0), QPoint(frame.width() - 1, 0)}) {
        SCOPED_TRACE(corner.x());
        EXPECT_EQ(shown.pixelColor(corner), beneath);
    }
    // The edge stands off the window: darker than the panel, just inside its top side.
    const QColor edge = shown.pixelColor(middle.x(), qRound(popover.panelRect().top()));
    EXPECT_LT(edge.lightness(), QColor(250, 250, 250).lightness());
    EXPECT_NE(edge, beneath);
    // The arrow is part of the window and points down at the anchor.
    const QPoint belowPanel(anchor->mapToGlobal(anchor->rect().center()).x() - frame.x(),
                            qRound(popover.panelRect().bottom()) + 3);
    EXPECT_NE(shown.pixelColor(belowPanel), beneath);
}

}  // namespace
