#pragma once
// Watches the screen a customer-display window was put on and calls its handler when that screen goes
// away (unplugged, mirrored, switched off), or, when asked to, as soon as fewer than two screens remain.
// Screens are told apart by their stable number only: a screen that is moved or changes resolution keeps
// its number and is not lost. Every customer-display window's controller owns one guard; the guard never
// outlives its owner, so its handler may call the owner directly. Main thread.

#include "platform/ScreenDirectory.h"

#include <QMetaObject>

#include <functional>

namespace corvane::display {

class ScreenLossGuard {
public:
    /// Starts watching `screen` (its number is taken now; 0, a screen without one, is never lost by
    /// number). Does not check at once: only the screen changes announced from now on are looked at.
    ScreenLossGuard(const platform::ScreenEntry& screen, bool requiresSecondScreen, std::function<void()> onLost);
    /// Stops watching.
    ~ScreenLossGuard();
    ScreenLossGuard(const ScreenLossGuard&) = delete;
    ScreenLossGuard& operator=(const ScreenLossGuard&) = delete;

    /// After this, screen changes call nothing. Harmless twice.
    void stop();
    bool isActive() const { return bool(m_connection); }
    quint32 displayID() const { return m_displayID; }
    bool requiresSecondScreen() const { return m_requiresSecondScreen; }

    /// Whether the attached screens mean the watched screen is lost.
    static bool isLost(const std::vector<platform::ScreenEntry>& screens, quint32 displayID, bool requiresSecondScreen);

private:
    /// Runs on every announced change; calls the handler when the screen is lost. The handler may destroy
    /// the guard, so nothing here touches the guard after calling it.
    void check();

    QMetaObject::Connection m_connection;
    quint32 m_displayID = 0;
    bool m_requiresSecondScreen = false;
    std::function<void()> m_onLost;
};

}  // namespace corvane::display
