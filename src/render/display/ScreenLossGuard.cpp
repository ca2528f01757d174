#include "render/display/ScreenLossGuard.h"

#include "platform/ScreenWatcher.h"

#include <algorithm>

namespace corvane::display {

ScreenLossGuard::ScreenLossGuard(const platform::ScreenEntry& screen, bool requiresSecondScreen,
                                 std::function<void()> onLost)
    : m_displayID(screen.id), m_requiresSecondScreen(requiresSecondScreen), m_onLost(std::move(onLost)) {
    m_connection =
        QObject::connect(&platform::ScreenWatcher::instance(), &platform::ScreenWatcher::changed, [this] { check(); });
}

ScreenLossGuard::~ScreenLossGuard() { stop(); }

void ScreenLossGuard::stop() {
    if (m_connection) QObject::disconnect(m_connection);
    m_connection = {};
}

bool ScreenLossGuard::isLost(const std::vector<platform::ScreenEntry>& screens, quint32 displayID,
                             bool requiresSecondScreen) {
    if (requiresSecondScreen && screens.size() < 2) return true;
    if (displayID == 0) return false;
    return std::none_of(screens.begin(), screens.end(),
                        [displayID](const platform::ScreenEntry& s) { return s.id == displayID; });
}

void ScreenLossGuard::check() {
    if (!isActive()) return;
    if (!isLost(platform::ScreenDirectory::screens(), m_displayID, m_requiresSecondScreen)) return;
    // A copy: the handler normally destroys this guard, and with it m_onLost.
    const std::function<void()> onLost = m_onLost;
    onLost();
}

}  // namespace corvane::display
