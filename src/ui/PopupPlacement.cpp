#include "ui/PopupPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QScreen>
#include <QWidget>

namespace corvane::ui {
namespace {

/// The window a popup opened from `widget` belongs to: past sheets and popups, the window they stand over.
const QWidget* outermostWindow(const QWidget* widget) {
    const QWidget* window = widget->window();
    while (window->parentWidget()) window = window->parentWidget()->window();
    return window;
}

/// Where `menu` goes inside `bounds`: a submenu that finds no room right of its parent menu opens on its
/// left, as it would at the screen's edge; any menu is then moved the least to lie inside.
QRect menuPlace(const QMenu& menu, const QRect& bounds) {
    QRect place = menu.geometry();
    const auto* parentMenu = qobject_cast<const QMenu*>(menu.parentWidget());
    if (parentMenu && parentMenu->isVisible() && place.right() > bounds.right()) {
        const QRect beside = parentMenu->geometry();
        if (beside.left() - place.width() >= bounds.left()) place.moveRight(beside.left() - 1);
    }
    return keptInside(place, bounds);
}

}  // namespace

QRect popupBounds(const QWidget* anchor, int margin) {
    constexpr int kUnbounded = 1 << 24;
    QRect bounds(-kUnbounded, -kUnbounded, 2 * kUnbounded, 2 * kUnbounded);
    if (!anchor) return bounds;
    const QWidget* window = outermostWindow(anchor);
    const QScreen* screen = window->screen() ? window->screen() : anchor->screen();
    if (screen) bounds = screen->availableGeometry();
    const QRect inside = bounds.intersected(window->geometry());
    if (!inside.isEmpty()) bounds = inside;
    return bounds.adjusted(margin, margin, -margin, -margin);
}

QRect keptInside(QRect popup, const QRect& bounds) {
    if (popup.width() > bounds.width() || popup.left() < bounds.left())
        popup.moveLeft(bounds.left());
    else if (popup.right() > bounds.right())
        popup.moveRight(bounds.right());
    if (popup.height() > bounds.height() || popup.top() < bounds.top())
        popup.moveTop(bounds.top());
    else if (popup.bottom() > bounds.bottom())
        popup.moveBottom(bounds.bottom());
    return popup;
}

MenuBoundsGuard::MenuBoundsGuard(QObject* parent) : QObject(parent) {}

bool MenuBoundsGuard::eventFilter(QObject* watched, QEvent* event) {
    // The show event comes before the window system shows the menu: moved now, it never shows cut.
    if (event->type() != QEvent::Show) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !menu->isWindow()) return false;
    const QWidget* anchor = menu->parentWidget() ? menu->parentWidget() : QApplication::activeWindow();
    if (!anchor) return false;
    const QRect place = menuPlace(*menu, popupBounds(anchor));
    if (place.topLeft() != menu->pos()) menu->move(place.topLeft());
    return false;
}

void keepMenusInsideWindows(QCoreApplication& application) {
    if (application.findChild<MenuBoundsGuard*>(QString(), Qt::FindDirectChildrenOnly)) return;
    application.installEventFilter(new MenuBoundsGuard(&application));
}

}  // namespace corvane::ui
