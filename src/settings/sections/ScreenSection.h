#pragma once
// The content of the "Screen settings" section of the Display & Presentation tab: the sizes of the second
// screen and of pictures in the compare grid, filename labels, tags on the customer display, how the
// presenter display lays out the product, the customer screen's width and overscan margin, and the
// tape-measure calibration of the customer screen. Every control writes the catalogue's settings at once
// (Return or leaving the field for typed numbers). The calibration's state belongs to the page
// (CalibrationState), so collapsing the section leaves a measurement running. Built by the page each time
// the section opens; main thread.

#include "model/AppSettings.h"
#include "settings/fields/SliderRow.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSlider;

namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
class SegmentedControl;
}  // namespace corvane::ui

namespace corvane::settings {

class CalibrationState;
struct SettingsPageContext;
class InchesField;
class NumberField;

/// The "Presenter display" segment showing `mode`: 0 "Best fit", 1 "Mirror main screen", -1 (none) for
/// actual size, which has no segment here.
int presenterModeSegment(PresenterMode mode);
/// What choosing segment `segment` stores: the mode, and `presenterMirror` true exactly for mirroring.
void choosePresenterMode(AppSettings& settings, int segment);
/// "11 pt": the filename size cut to a whole number.
QString filenameSizeText(double points);
/// "2.5%": the margin with one decimal.
QString presenterMarginText(double percent);

/// The section's content as the page builds it, on the page's calibration state.
QWidget* reviewSection(SettingsPageContext& context);

class ScreenSection : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` and `calibration` belong to the page and outlive the section.
    ScreenSection(store::StudioCatalogue& catalogue, CalibrationState& calibration, QWidget* parent = nullptr);

    InchesField* screenWidthField() const { return m_screenWidth; }
    InchesField* minPictureSizeField() const { return m_minPictureSize; }
    NumberField* customerScreenWidthField() const { return m_customerWidth; }
    QCheckBox* showTagsToggle() const { return m_showTags; }
    QSlider* filenameSizeSlider() const { return m_filenameSize->slider(); }
    QLabel* filenameSizeLabel() const { return m_filenameSize->valueLabel(); }
    ui::SegmentedControl* presenterPicker() const { return m_presenterPicker; }
    QSlider* marginSlider() const { return m_margin->slider(); }
    QLabel* marginLabel() const { return m_margin->valueLabel(); }
    ui::Button* calibrateButton() const { return m_calibrate; }
    QLabel* calibrateCaption() const { return m_calibrateCaption; }
    QLineEdit* measurementField() const { return m_measured; }
    ui::Button* applyButton() const { return m_apply; }
    ui::Button* doneButton() const { return m_done; }

private:
    /// A row of the form: `label` on the left, `control` on the right; returns the label.
    QLabel* addRow(const QString& label, QWidget* control);
    /// A row across the whole width (captions, the toggle, the divider).
    void addWide(QWidget* widget);
    QWidget* buildFilenameSizeRow();
    QWidget* buildMarginRow();
    void buildCalibrationRows();
    /// Shows the settings as they are now (controls the user is not moving).
    void showSettings();
    /// Shows the calibration block of the current state.
    void showCalibration();

    store::StudioCatalogue& m_catalogue;
    CalibrationState& m_calibration;
    QGridLayout* m_grid = nullptr;
    InchesField* m_screenWidth = nullptr;
    InchesField* m_minPictureSize = nullptr;
    NumberField* m_customerWidth = nullptr;
    QCheckBox* m_showTags = nullptr;
    SliderRow* m_filenameSize = nullptr;
    ui::SegmentedControl* m_presenterPicker = nullptr;
    SliderRow* m_margin = nullptr;
    QWidget* m_idleRow = nullptr;
    ui::Button* m_calibrate = nullptr;
    QLabel* m_calibrateCaption = nullptr;
    QLabel* m_measureLabel = nullptr;
    QWidget* m_measureRow = nullptr;
    QLineEdit* m_measured = nullptr;
    ui::Button* m_apply = nullptr;
    ui::Button* m_done = nullptr;
    QLabel* m_measureCaption = nullptr;
};

}  // namespace corvane::settings
