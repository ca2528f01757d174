#pragma once
// Real size on the customer screen: how many points make one real inch there, and the calibration that
// corrects a screen reporting the wrong size (televisions and projectors often do). Plain functions; any
// thread except where a live screen is read.

#include "platform/ScreenDirectory.h"

#include <optional>

namespace corvane::display {

/// Points per real inch of a screen `screenWidthPoints` wide: screen width ÷ `calibratedWidthInches` when
/// that is above 1; else screen width ÷ (`physicalWidthMm` ÷ 25.4) when the reported width is above 10 mm;
/// else none. A measurement that is not a finite number counts as absent; a result that is not finite and
/// positive is none.
std::optional<double> customerPointsPerInch(double screenWidthPoints, double calibratedWidthInches,
                                            double physicalWidthMm);
/// The same for a live screen: its frame's width and the physical width it reports (none reported for a
/// screen without a live QScreen).
std::optional<double> customerPointsPerInch(const platform::ScreenEntry& screen, double calibratedWidthInches);

/// What the calibration bar is drawn at: customerPointsPerInch, else the screen's width ÷ 40.
double calibrationPointsPerInch(const platform::ScreenEntry& screen, double calibratedWidthInches);

/// The screen width in inches after the 12-inch bar, drawn at `pointsPerInch` on a screen
/// `screenWidthPoints` wide, measured `measuredInches` long: width ÷ (points per inch × 12 ÷ measured), to the
/// nearest tenth (halves away from zero). None for a measurement below 1 inch or not a finite number, or
/// when the points per inch or the result are not finite and positive.
std::optional<double> calibratedScreenWidth(double screenWidthPoints, double pointsPerInch, double measuredInches);

}  // namespace corvane::display
