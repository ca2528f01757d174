#pragma once
// Calibrating the customer screen with a tape measure: the 12-inch calibration bar is put on the customer
// screen at the points per inch the screen is believed to have; the photographer measures it and types the
// length; the screen's width in the studio's settings is corrected from it and the bar is shown again at the
// new scale. The settings page owns one session and drives it; its own state (the typed text) stays there.
// Main thread.

#include "platform/ScreenDirectory.h"
#include "render/display/PresentationController.h"

#include <QObject>

#include <optional>

namespace corvane::store {
class StudioCatalogue;
}

namespace corvane::display {

class ScreenCalibration : public QObject {
    Q_OBJECT
public:
    /// `catalogue` holds the settings the width is read from and written to; it must outlive the session.
    explicit ScreenCalibration(store::StudioCatalogue& catalogue, QObject* parent = nullptr);

    /// Shows the bar on `screen` (the customer screen) at its current points per inch. Refused, as every
    /// presentation is, when fewer than two screens are attached or `screen` is not one of them.
    bool begin(const platform::ScreenEntry& screen);
    /// Takes a measured length of the bar, in inches. While the bar shows and the length is 1 inch or more,
    /// sets the settings' customer screen width to what the measurement implies (to a tenth of an inch) and
    /// shows the bar again at the corrected scale; returns whether it did. Anything else changes nothing.
    bool apply(double measuredInches);
    /// Takes the bar down (also what Escape and the loss of the screen do).
    void end();

    bool isCalibrating() const { return m_presentation.isPresenting(); }
    /// The points per inch the bar is drawn at now; 0 while nothing shows.
    double pointsPerInch() const { return isCalibrating() ? m_pointsPerInch : 0; }
    PresentationController& presentation() { return m_presentation; }

Q_SIGNALS:
    /// The bar came up, was redrawn at a new scale, or went down.
    void changed();

private:
    bool present();

    store::StudioCatalogue& m_catalogue;
    PresentationController m_presentation;
    platform::ScreenEntry m_screen;
    double m_pointsPerInch = 0;
};

}  // namespace corvane::display
