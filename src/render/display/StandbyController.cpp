#include "render/display/StandbyController.h"

#include "render/display/CustomerWindow.h"
#include "render/display/ScreenLossGuard.h"
#include "render/display/StandbyView.h"

namespace corvane::display {

StandbyController::StandbyController() = default;

StandbyController::~StandbyController() { hide(); }

CustomerWindow* StandbyController::window() const { return m_window; }

bool StandbyController::isShown() const { return !m_window.isNull(); }

void StandbyController::show(const platform::ScreenEntry& screen) {
    // A screen that has gone cannot be watched or covered.
    if (!platform::ScreenDirectory::isAttached(screen)) {
        hide();
        return;
    }
    if (m_screenGuard) m_screenGuard->stop();
    m_screenGuard = std::make_unique<ScreenLossGuard>(screen, false, [this] { hide(); });
    if (!m_window) m_window = new CustomerWindow(CustomerWindowRole::standby, std::make_unique<StandbyView>(), screen);
    m_window->showOn(screen);
}

void StandbyController::hide() {
    if (m_screenGuard) m_screenGuard->stop();
    m_screenGuard.reset();
    if (m_window) m_window->dispose();
    m_window = nullptr;
}

}  // namespace corvane::display
