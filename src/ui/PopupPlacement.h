#pragma once
// Where popups open. Every menu and popover of the application stays inside the window it was opened from
// (the main window, for one opened from a sheet or from another popup) and inside that window's screen: a
// control near the window's edge opens its menu or popover towards the inside instead of past the edge, where
// the window would cut it off on a screen larger than the window. Popovers place themselves with
// `popupBounds`; menus, however they are opened (a button's menu, a context menu, a submenu), are kept inside
// by one filter on the application. Main thread.

#include <QObject>
#include <QRect>

class QCoreApplication;
class QWidget;

namespace corvane::ui {

/// The area, in global coordinates, that a popup opened from `anchor` keeps inside: the outermost window
/// above `anchor` within its screen's available area, less `margin` on every side. The screen alone when the
/// window lies off it; an unbounded area without a screen.
QRect popupBounds(const QWidget* anchor, int margin = 0);

/// `popup` moved the least along each axis to lie inside `bounds`; along an axis where it is larger than
/// `bounds` it starts where `bounds` start.
QRect keptInside(QRect popup, const QRect& bounds);

/// Keeps every menu inside the window it was opened from: as a menu shows, it is moved inside the bounds of
/// its parent widget (of the active window for a menu without a parent); a submenu with no room on its
/// parent's right opens on its left. Installed once on the application by `keepMenusInsideWindows`.
class MenuBoundsGuard : public QObject {
    Q_OBJECT
public:
    explicit MenuBoundsGuard(QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

/// Installs the application's MenuBoundsGuard (once; later calls change nothing).
void keepMenusInsideWindows(QCoreApplication& application);

}  // namespace corvane::ui
