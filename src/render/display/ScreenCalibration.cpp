#include "render/display/ScreenCalibration.h"

#include "render/display/RealSizeViews.h"
#include "render/display/ScreenScale.h"
#include "store/StudioCatalogue.h"

#include <QScreen>

namespace corvane::display {

ScreenCalibration::ScreenCalibration(store::StudioCatalogue& catalogue, QObject* parent)
    : QObject(parent), m_catalogue(catalogue), m_presentation(this) {
    connect(&m_presentation, &PresentationController::isPresentingChanged, this, &ScreenCalibration::changed);
}

bool ScreenCalibration::begin(const platform::ScreenEntry& screen) {
    m_screen = screen;
    return present();
}

bool ScreenCalibration::present() {
    m_pointsPerInch = calibrationPointsPerInch(m_screen, m_catalogue.settings().customerScreenWidthInches);
    return m_presentation.present(std::make_unique<CalibrationBarView>(m_pointsPerInch), m_screen);
}

bool ScreenCalibration::apply(double measuredInches) {
    if (!isCalibrating()) return false;
    const double screenWidth = m_screen.screen ? m_screen.screen->geometry().width() : m_screen.geometry.width();
    const auto width = calibratedScreenWidth(screenWidth, m_pointsPerInch, measuredInches);
    if (!width) return false;
    m_catalogue.editSettings([&](AppSettings& settings) { settings.customerScreenWidthInches = *width; });
    return present();
}

void ScreenCalibration::end() { m_presentation.dismiss(); }

}  // namespace corvane::display
