#include "platform/ScreenWatcher.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace corvane::platform {
namespace {

QPointer<ScreenWatcher> g_testing;

}  // namespace

ScreenWatcher::ScreenWatcher(QObject* parent) : QObject(parent) {}

ScreenWatcher& ScreenWatcher::instance() {
    if (g_testing) return *g_testing;
    // Parented to the application so that it goes with it; made once.
    static QPointer<ScreenWatcher> system;
    if (!system) {
        system = new ScreenWatcher(qGuiApp);
        system->followSystem();
    }
    return *system;
}

void ScreenWatcher::setInstanceForTesting(ScreenWatcher* watcher) { g_testing = watcher; }

void ScreenWatcher::announceRemoval(QScreen* screen) {
    Q_EMIT screenRemoved(screen);
    Q_EMIT changed();
}

void ScreenWatcher::announceChange() { Q_EMIT changed(); }

void ScreenWatcher::follow(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, this, &ScreenWatcher::announceChange);
    connect(screen, &QScreen::physicalSizeChanged, this, &ScreenWatcher::announceChange);
}

void ScreenWatcher::followSystem() {
    for (QScreen* screen : QGuiApplication::screens()) follow(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        follow(screen);
        announceChange();
    });
    // Qt emits this from the screen's destructor after taking it off the screen list and before it moves
    // the windows left on it: a direct connection keeps both announcements inside that moment.
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &ScreenWatcher::announceRemoval, Qt::DirectConnection);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &ScreenWatcher::announceChange);
}

}  // namespace corvane::platform
