#pragma once
// The settings page's customer-screen calibration: whether the photographer is measuring, the length typed
// for the bar, and the session that puts the 12-inch bar on the customer screen and corrects the studio's
// screen width from a measurement. Owned by the page, so that measuring outlasts the Screen settings
// section being collapsed; the page ends it when the section leaves the screen (another tab, the page
// closed). Escape or the loss of the screen take the bar down but leave the measuring state: "Apply" puts
// the bar up again, "Done" ends. Main thread.

#include "platform/ScreenDirectory.h"
#include "render/display/ScreenCalibration.h"

#include <QObject>

#include <optional>
#include <vector>

namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::settings {

class SettingsPage;

/// The screen the bar goes on: none with fewer than two screens; the catalogue's customer screen when it is
/// not `main`; else the first of `screens` that is not `main` (any, when there is no main screen).
std::optional<platform::ScreenEntry> calibrationScreen(const std::vector<platform::ScreenEntry>& screens,
                                                       const std::optional<platform::ScreenEntry>& storeCustomer,
                                                       const std::optional<platform::ScreenEntry>& main);
/// The same for the screens attached now.
std::optional<platform::ScreenEntry> calibrationScreen(const store::StudioCatalogue& catalogue);

class CalibrationState : public QObject {
    Q_OBJECT
public:
    /// `catalogue` holds the width that is read and corrected; it must outlive the state.
    explicit CalibrationState(store::StudioCatalogue& catalogue, QObject* parent = nullptr);
    /// The page's own state (SettingsPage::pageObject): on the page's catalogue, ending a measurement whenever
    /// the page's sections leave the screen.
    explicit CalibrationState(SettingsPage& page);

    /// Measuring: the "The bar measures" row shows instead of the calibrate button.
    bool calibratingScreen() const { return m_calibrating; }
    /// The length typed for the bar, in inches; none while the field is empty or unreadable.
    std::optional<double> calibrationMeasured() const { return m_measured; }
    void setCalibrationMeasured(std::optional<double> inches);
    /// Whether "Apply" can act: a measurement of 1 inch or more.
    bool canApply() const { return m_measured && *m_measured >= 1; }

    /// Starts measuring and shows the bar on the calibration screen; nothing without one.
    void start();
    /// Stores the width the measurement implies and shows the bar again at the new scale (putting it back
    /// up first when Escape or a lost screen took it down); the typed length empties and measuring goes on.
    /// Nothing without a calibration screen or with a measurement below 1 inch.
    void apply();
    /// "Done": stops measuring and takes the bar down.
    void end();
    /// The section left the screen: ends a measurement in progress; nothing otherwise.
    void stopIfNeeded();

    /// The page's calibration presenter: the presentation showing the bar.
    display::PresentationController& presenter() { return m_session.presentation(); }

Q_SIGNALS:
    /// Measuring started or ended, the typed length changed, or the bar came up, was redrawn or went down.
    void changed();

private:
    store::StudioCatalogue& m_catalogue;
    display::ScreenCalibration m_session;
    bool m_calibrating = false;
    std::optional<double> m_measured;
};

}  // namespace corvane::settings
