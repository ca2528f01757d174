/*
 * Looks for an owner of the X11 selection that a compositing manager holds for its screen. An
 * answer set by a test, kept in one function-local static, comes first; then the X server is
 * asked, if the application is connected to one; with neither, the answer is yes.
 */
#include "platform/WindowCompositing.h"

#include <QByteArray>
#include <QGuiApplication>

#if QT_CONFIG(xcb)
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#endif

namespace corvane::platform {

namespace {

std::optional<bool>& testAnswer() {
    static std::optional<bool> answer;
    return answer;
}

#if QT_CONFIG(xcb)
/// The X screen number of the display the application talks to: the digits after the last "." of
/// DISPLAY (":0.1" is screen 1), else 0.
int displayScreenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype dot = display.lastIndexOf('.');
    const qsizetype colon = display.lastIndexOf(':');
    // A dot before the last colon is part of the host name: "my.host:0" has its dot at 2 and its
    // colon at 7, so the screen is 0.
    if (dot < 0 || dot < colon) return 0;
    bool ok = false;
    const int number = display.mid(dot + 1).toInt(&ok);
    return ok && number >= 0 ? number : 0;
}

bool compositingManagerRuns(xcb_connection_t* connection) {
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(displayScreenNumber());
    // The 0 lets the server make an atom nobody has named yet, so a missing manager normally shows
    // as an atom without an owner. The replies are malloc'ed by xcb, hence std::free.
    const xcb_intern_atom_cookie_t atomCookie =
        xcb_intern_atom(connection, 0, std::uint16_t(name.size()), name.constData());
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, atomCookie, nullptr), &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return false;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    return owner && owner->owner != XCB_NONE;
}
#endif

}  // namespace

bool translucentWindowsComposited() {
    if (testAnswer()) return *testAnswer();
#if QT_CONFIG(xcb)
    // qGuiApp is null before the application object exists, and the interface is null on other
    // window systems.
    if (auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr)
        if (xcb_connection_t* connection = x11->connection()) return compositingManagerRuns(connection);
#endif
    return true;
}

void setCompositedForTesting(std::optional<bool> composited) { testAnswer() = composited; }

}  // namespace corvane::platform
