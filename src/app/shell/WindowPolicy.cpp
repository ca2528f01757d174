#include "app/shell/WindowPolicy.h"

#include "app/shell/MainWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>

namespace corvane::app {

WindowPolicy::WindowPolicy(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

QList<MainWindow*> WindowPolicy::mainContentWindows() {
    QList<MainWindow*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<MainWindow*>(widget);
        if (window && window->isVisible()) windows.append(window);
    }
    return windows;
}

void WindowPolicy::enforceSingleMainWindow() {
    if (QApplication::activeModalWidget()) return;
    const QList<MainWindow*> candidates = mainContentWindows();
    if (candidates.size() < 2) return;
    MainWindow* keeper = candidates.first();
    for (MainWindow* window : candidates) {
        if (window->windowNumber() < keeper->windowNumber()) keeper = window;
    }
    for (MainWindow* window : candidates) {
        if (window != keeper) window->discard();
    }
    keeper->raise();
    keeper->activateWindow();
}

bool WindowPolicy::eventFilter(QObject* watched, QEvent* event) {
    // The check runs on the next turn of the event loop, once the window that became active has settled.
    if (event->type() == QEvent::WindowActivate && watched->isWidgetType() && !m_queued) {
        m_queued = true;
        QTimer::singleShot(0, this, [this] {
            m_queued = false;
            enforceSingleMainWindow();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace corvane::app
