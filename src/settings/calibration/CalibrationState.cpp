/*
 * Decides which screen the measuring bar goes on and runs the measuring state on top of the
 * session that shows the bar. The measuring flag and the typed length live here, and the session's
 * own changes are passed on through the same signal, so a listener needs one connection. The
 * screen is looked up afresh at start and at each apply, so one unplugged meanwhile is noticed.
 */
#include "settings/calibration/CalibrationState.h"

#include "render/display/CustomerDisplayScreen.h"
#include "settings/kit/SettingsPage.h"
#include "store/StudioCatalogue.h"

namespace corvane::settings {

std::optional<platform::ScreenEntry> calibrationScreen(const std::vector<platform::ScreenEntry>& screens,
                                                       const std::optional<platform::ScreenEntry>& storeCustomer,
                                                       const std::optional<platform::ScreenEntry>& main) {
    // The customer display's rule without the single-screen switch: the bar goes up whenever a second
    // screen is attached.
    return display::customerDisplayScreen(false, storeCustomer, main, screens);
}

std::optional<platform::ScreenEntry> calibrationScreen(const store::StudioCatalogue& catalogue) {
    return calibrationScreen(platform::ScreenDirectory::screens(), catalogue.customerScreen(),
                             platform::ScreenDirectory::mainScreen());
}

CalibrationState::CalibrationState(store::StudioCatalogue& catalogue, QObject* parent)
    : QObject(parent), m_catalogue(catalogue), m_session(catalogue, this) {
    connect(&m_session, &display::ScreenCalibration::changed, this, &CalibrationState::changed);
}

CalibrationState::CalibrationState(SettingsPage& page) : CalibrationState(page.context().catalogue) {
    // The page is the context of the stop rule only; no QObject parent is passed on, so this
    // constructor leaves ownership to its caller.
    connect(&page, &SettingsPage::sectionsLeaving, this, &CalibrationState::stopIfNeeded);
}

void CalibrationState::setCalibrationMeasured(std::optional<double> inches) {
    // Setting an equal value, or none over none, emits nothing, so a field that writes back what
    // it shows causes no loop.
    if (inches == m_measured) return;
    m_measured = inches;
    Q_EMIT changed();
}

void CalibrationState::start() {
    const auto screen = calibrationScreen(m_catalogue);
    if (!screen) return;
    m_calibrating = true;
    m_measured.reset();
    Q_EMIT changed();
    // The result is not looked at: measuring stays on even if the bar does not come up, and
    // apply() tries again.
    m_session.begin(*screen);
}

void CalibrationState::apply() {
    const auto screen = calibrationScreen(m_catalogue);
    if (!screen || !canApply()) return;
    // The measurement is of the bar as drawn; once it is down it is drawn again at the settings' scale.
    if (!m_session.isCalibrating() && !m_session.begin(*screen)) return;
    if (!m_session.apply(*m_measured)) return;
    m_measured.reset();
    Q_EMIT changed();
}

void CalibrationState::end() {
    // Cleared before the signal and the session's end, so a stopIfNeeded() reached from either
    // finds nothing left to end.
    m_calibrating = false;
    Q_EMIT changed();
    m_session.end();
}

void CalibrationState::stopIfNeeded() {
    if (m_calibrating) end();
}

}  // namespace corvane::settings
