#include "render/display/ScreenScale.h"

#include <QScreen>

#include <cmath>

namespace corvane::display {
namespace {

bool finitePositive(double value) { return std::isfinite(value) && value > 0; }

std::optional<double> positive(double value) {
    if (!finitePositive(value)) return std::nullopt;
    return value;
}

double frameWidth(const platform::ScreenEntry& screen) {
    return screen.screen ? screen.screen->geometry().width() : screen.geometry.width();
}

}  // namespace

std::optional<double> customerPointsPerInch(double screenWidthPoints, double calibratedWidthInches,
                                            double physicalWidthMm) {
    if (!finitePositive(screenWidthPoints)) return std::nullopt;
    if (std::isfinite(calibratedWidthInches) && calibratedWidthInches > 1)
        return positive(screenWidthPoints / calibratedWidthInches);
    if (std::isfinite(physicalWidthMm) && physicalWidthMm > 10)
        return positive(screenWidthPoints / (physicalWidthMm / 25.4));
    return std::nullopt;
}

std::optional<double> customerPointsPerInch(const platform::ScreenEntry& screen, double calibratedWidthInches) {
    const double millimetres = screen.screen ? screen.screen->physicalSize().width() : 0;
    return customerPointsPerInch(frameWidth(screen), calibratedWidthInches, millimetres);
}

double calibrationPointsPerInch(const platform::ScreenEntry& screen, double calibratedWidthInches) {
    return customerPointsPerInch(screen, calibratedWidthInches).value_or(frameWidth(screen) / 40);
}

std::optional<double> calibratedScreenWidth(double screenWidthPoints, double pointsPerInch, double measuredInches) {
    if (!std::isfinite(measuredInches) || measuredInches < 1) return std::nullopt;
    if (!finitePositive(pointsPerInch) || !finitePositive(screenWidthPoints)) return std::nullopt;
    const double width = screenWidthPoints / (pointsPerInch * 12 / measuredInches);
    return positive(std::round(width * 10) / 10);
}

}  // namespace corvane::display
