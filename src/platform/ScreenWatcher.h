#pragma once
// One signal for every change of the attached screens: a screen added or removed, the primary screen
// changed, a screen's geometry or physical size changed. Screen-loss guards, the standby screen and whatever
// else follows the screens listen here instead of to Qt's separate signals. The application's watcher
// follows Qt; tests put a watcher of their own in its place and announce screens coming and going
// themselves (together with ScreenDirectory's test provider). Main thread.

#include <QObject>

class QScreen;

namespace corvane::platform {

class ScreenWatcher : public QObject {
    Q_OBJECT
public:
    /// A watcher that announces only what it is told to (tests); the application's is `instance()`.
    explicit ScreenWatcher(QObject* parent = nullptr);

    /// The watcher in use: the one set for testing, else the application's, which follows Qt's screens
    /// (made on first use; needs the QGuiApplication).
    static ScreenWatcher& instance();
    /// Puts `watcher` in place of the application's (tests); null puts the application's back. The caller
    /// keeps ownership. Objects that already listen keep listening to the watcher they found.
    static void setInstanceForTesting(ScreenWatcher* watcher);

    /// Announces that `screen` goes (screenRemoved, then changed), as Qt's removal of a screen does.
    void announceRemoval(QScreen* screen);
    /// Announces any other change (changed).
    void announceChange();

Q_SIGNALS:
    /// `screen` is going away. Emitted synchronously before Qt moves the windows that were on it to
    /// another screen, so that a window that must not stand on another screen can hide first.
    void screenRemoved(QScreen* screen);
    /// The screens changed; ScreenDirectory::screens() already lists the new state.
    void changed();

private:
    void follow(QScreen* screen);
    void followSystem();
};

}  // namespace corvane::platform
