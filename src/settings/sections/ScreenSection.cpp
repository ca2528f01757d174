/*
 * Builds a two-column form over the catalogue's display settings, together with a tape-measure
 * calibration whose state lives outside the widget. Number fields and sliders are bound to a
 * settings member when they are made, while the tags toggle and the presenter picker write through
 * editSettings and are refreshed by showSettings. The calibration buttons only call the
 * calibration state; showCalibration then redraws from it, and also when the screens or the
 * selected display change. Both refreshers run once at the end of the constructor, when all the
 * widgets they use exist.
 */
#include "settings/sections/ScreenSection.h"

#include "platform/ScreenWatcher.h"
#include "settings/calibration/CalibrationState.h"
#include "settings/fields/InchesField.h"
#include "settings/fields/NumberField.h"
#include "settings/fields/NumberText.h"
#include "settings/kit/SectionForm.h"
#include "settings/kit/SettingsPage.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/Divider.h"
#include "ui/Labels.h"
#include "ui/Tokens.h"
#include "ui/account/AccountControls.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace corvane::settings {

namespace {

// Shared by the filename size and margin rows, so that their sliders and values have the same
// widths.
constexpr int sliderWidth = 220;
constexpr int sliderValueWidth = 50;

/// A row of controls side by side, `spacing` apart, left-aligned.
QWidget* row(std::initializer_list<QWidget*> controls, int spacing) {
    // The layout makes the holder the parent of the controls, so showing or hiding the holder does
    // the same to all of them. The stretch at the end takes the spare width and keeps them
    // together on the left.
    auto* holder = new QWidget;
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* control : controls) layout->addWidget(control);
    layout->addStretch(1);
    return holder;
}

}  // namespace

// The numbers must match the order of the labels given to the picker in the constructor, and the
// ones choosePresenterMode accepts. There is no default case, so a compiler can warn when a new
// mode is not handled; the return at the end covers values outside the enumeration.
int presenterModeSegment(PresenterMode mode) {
    switch (mode) {
        case PresenterMode::bestFit:
            return 0;
        case PresenterMode::mirror:
            return 1;
        case PresenterMode::actualSize:
            return -1;
    }
    return -1;
}

// Any segment other than 0 and 1 leaves the settings as they are, so -1 (no segment) can't
// overwrite actual size. Both fields are set together to stay in step: 1 stores mirror and true, 0
// stores bestFit and false.
void choosePresenterMode(AppSettings& settings, int segment) {
    if (segment != 0 && segment != 1) return;
    settings.presenterMode = segment == 0 ? PresenterMode::bestFit : PresenterMode::mirror;
    settings.presenterMirror = settings.presenterMode == PresenterMode::mirror;
}

// Cuts rather than rounds: 11.9 reads "11 pt".
QString filenameSizeText(double points) { return plainNumberText(std::trunc(points)) + QStringLiteral(" pt"); }

// QString::asprintf ignores the locale, so the decimal separator is a point everywhere, and whole
// values keep their decimal: 12 reads "12.0%".
QString presenterMarginText(double percent) { return QString::asprintf("%.1f%%", percent); }

QWidget* reviewSection(SettingsPageContext& context) {
    return new ScreenSection(context.catalogue, context.page->pageObject<CalibrationState>());
}

ScreenSection::ScreenSection(store::StudioCatalogue& catalogue, CalibrationState& calibration, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue), m_calibration(calibration) {
    // A grid rather than a form layout: a form layout gives a wrapped caption spanning both columns the
    // height of one line less than it needs.
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    // Spare width goes to the controls' column; the labels keep the width they need.
    m_grid->setColumnStretch(1, 1);

    m_screenWidth =
        makeLengthField(catalogue, &AppSettings::screenWidthInches, store::displaySettings, QStringLiteral("24"));
    addRow(QStringLiteral("2nd screen width"), m_screenWidth);
    m_minPictureSize =
        makeLengthField(catalogue, &AppSettings::minPictureSizeInches, store::displaySettings, QStringLiteral("4"));
    addRow(QStringLiteral("Minimum picture size"), m_minPictureSize);
    addWide(
        helpText(QStringLiteral("When comparing, photos fill a grid sized so each is at least this wide on screen; any "
                                "that don't fit move to the next page.")));

    m_showTags = new QCheckBox(QStringLiteral("Show tags on the customer display"));
    // `toggled` also fires when code changes the box, which is why showSettings blocks the signal
    // while it sets it.
    connect(m_showTags, &QCheckBox::toggled, this,
            [this](bool on) { m_catalogue.editSettings([on](AppSettings& s) { s.showTagsOnCustomerDisplay = on; }); });
    addWide(m_showTags);
    addWide(new ui::Divider);

    addRow(QStringLiteral("Filename text size"), buildFilenameSizeRow());

    // The order of these labels defines the segment numbers: "Best fit" is 0 and "Mirror main
    // screen" is 1.
    m_presenterPicker = new ui::SegmentedControl({QStringLiteral("Best fit"), QStringLiteral("Mirror main screen")});
    m_presenterPicker->setMaximumWidth(340);
    connect(m_presenterPicker, &ui::SegmentedControl::activated, this, [this](int segment) {
        m_catalogue.editSettings([segment](AppSettings& s) { choosePresenterMode(s, segment); });
    });
    addRow(QStringLiteral("Presenter display"), m_presenterPicker);
    addWide(
        helpText(QStringLiteral("“Best fit” makes the product as large as possible on the customer screen. “Mirror "
                                "main screen” lays the customer display out exactly like your main screen. The ruler "
                                "button in Buy shows the product at its TRUE physical size while it's on.")));

    m_customerWidth = new NumberField(catalogue, &AppSettings::customerScreenWidthInches, store::displaySettings,
                                      QStringLiteral("auto"), QStringLiteral("in"));
    addRow(QStringLiteral("Customer screen width"), m_customerWidth);
    addWide(
        helpText(QStringLiteral("The visible picture width of the customer's screen — the picture's width, NOT the "
                                "TV's diagonal. Used by Buy's actual-size ruler button. Leave 0 to use the size the "
                                "display reports about itself; TVs and projectors often report wrongly, so calibrate "
                                "below for truly life-size.")));
    // Rows appear in the order they are added. These have to stay right below the customer width,
    // because that caption says to calibrate "below" and the calibration caption speaks of the
    // width "above".
    buildCalibrationRows();

    addRow(QStringLiteral("Customer screen margin"), buildMarginRow());
    addWide(
        helpText(QStringLiteral("Keeps a clear margin around the customer display — increase it if a TV or projector "
                                "crops the edges (overscan) so the content is a little off one side.")));

    // The catalogue, the screen watcher and the calibration can outlive this widget; with `this`
    // as the receiver, Qt drops the connections when the section is destroyed.
    connect(&catalogue, &store::StudioCatalogue::displaySettingsChanged, this, &ScreenSection::showSettings);
    // Whether there is a screen to calibrate on follows the screens and the catalogue's choice of one.
    connect(&catalogue, &store::StudioCatalogue::selectedDisplayIDChanged, this, &ScreenSection::showCalibration);
    connect(&platform::ScreenWatcher::instance(), &platform::ScreenWatcher::changed, this,
            &ScreenSection::showCalibration);
    connect(&calibration, &CalibrationState::changed, this, &ScreenSection::showCalibration);
    showSettings();
    showCalibration();
}

QWidget* ScreenSection::buildFilenameSizeRow() {
    m_filenameSize = new SliderRow(settingBinding(m_catalogue, &AppSettings::filenameFontSize, store::displaySettings),
                                   SliderShape{.minimum = 7,
                                               .maximum = 20,
                                               .step = 1,
                                               .sliderWidth = sliderWidth,
                                               .textWidth = sliderValueWidth,
                                               .spacing = 8},
                                   filenameSizeText, ui::textFont(ui::TextStyle::Body), ui::colors::label());
    return m_filenameSize;
}

QWidget* ScreenSection::buildMarginRow() {
    // From 0 to 12 in steps of 0.5 makes 25 positions, so the one decimal of presenterMarginText
    // shows each of them exactly.
    m_margin = new SliderRow(settingBinding(m_catalogue, &AppSettings::presenterMargin, store::displaySettings),
                             SliderShape{.minimum = 0,
                                         .maximum = 12,
                                         .step = 0.5,
                                         .sliderWidth = sliderWidth,
                                         .textWidth = sliderValueWidth,
                                         .spacing = 8},
                             presenterMarginText, ui::textFont(ui::TextStyle::Body), ui::colors::label());
    return m_margin;
}

// Adds both faces of the calibration to the grid for good: the idle block with the start button,
// and the measuring block with the field. showCalibration shows one of them at a time. The idle
// block is one holder across both columns, while the measuring block is three widgets, since its
// label and controls sit in separate columns.
void ScreenSection::buildCalibrationRows() {
    m_calibrate = new ui::Button(QStringLiteral("Calibrate with a tape measure…"));
    m_calibrate->setSymbol(QStringLiteral("ruler"));
    connect(m_calibrate, &QAbstractButton::clicked, &m_calibration, &CalibrationState::start);
    // Left empty here; showCalibration fills it according to whether there is a screen to
    // calibrate on.
    m_calibrateCaption = helpText({});
    m_idleRow = new QWidget;
    auto* idle = new QVBoxLayout(m_idleRow);
    idle->setContentsMargins(0, 0, 0, 0);
    idle->addWidget(m_calibrate, 0, Qt::AlignLeft);
    idle->addWidget(m_calibrateCaption);
    addWide(m_idleRow);

    m_measured = new QLineEdit;
    m_measured->setPlaceholderText(QStringLiteral("12"));
    // The row's label has the holder as its buddy and not this field, so the field needs a name of
    // its own for screen readers.
    m_measured->setAccessibleName(QStringLiteral("The bar measures"));
    m_measured->setFixedWidth(70);
    m_measured->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A section opened in the middle of a measurement picks up the length already held by the
    // calibration state.
    if (const auto measured = m_calibration.calibrationMeasured()) m_measured->setText(localeNumberText(*measured));
    // `textEdited` reports the user's typing only, so the setText in showCalibration doesn't write
    // back into the state.
    connect(m_measured, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_calibration.setCalibrationMeasured(readLocaleNumber(text)); });
    m_apply = new ui::Button(QStringLiteral("Apply"));
    connect(m_apply, &QAbstractButton::clicked, &m_calibration, &CalibrationState::apply);
    m_done = new ui::Button(QStringLiteral("Done"));
    connect(m_done, &QAbstractButton::clicked, &m_calibration, &CalibrationState::end);
    QLabel* unit = ui::makeLabel(QStringLiteral("in"), ui::textFont(ui::TextStyle::Body), ui::colors::secondaryLabel());
    m_measureRow = row({m_measured, unit, m_apply, m_done}, 6);
    // The label is kept because it has to be hidden and shown along with its row.
    m_measureLabel = addRow(QStringLiteral("The bar measures"), m_measureRow);
    m_measureCaption =
        helpText(QStringLiteral("Measure the white bar on the customer's screen with a tape and type what you got — "
                                "the screen width is worked out and the bar redrawn. When it measures exactly 12 in, "
                                "you're calibrated."));
    addWide(m_measureCaption);
}

QLabel* ScreenSection::addRow(const QString& label, QWidget* control) {
    QLabel* title = ui::makeLabel(label, ui::textFont(ui::TextStyle::Body), ui::colors::label());
    title->setBuddy(control);
    // Read once, before anything is added: placing the title makes the grid one row longer, and a
    // second call would put the control a row lower. An empty grid already counts one row, so the
    // first entry lands in row 1.
    const int row = m_grid->rowCount();
    m_grid->addWidget(title, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->addWidget(control, row, 1);
    return title;
}

// Takes one new row and spans both columns.
void ScreenSection::addWide(QWidget* widget) { m_grid->addWidget(widget, m_grid->rowCount(), 0, 1, 2); }

void ScreenSection::showSettings() {
    const AppSettings& settings = m_catalogue.settings();
    {
        // Without the blocker, setChecked would emit `toggled` when the value differs and so start
        // another edit of the settings from inside the handler of their change. The braces end the
        // blocking as soon as the box is set.
        const QSignalBlocker blocker(m_showTags);
        m_showTags->setChecked(settings.showTagsOnCustomerDisplay);
    }
    // Actual size gives -1 here, so neither segment is marked as chosen.
    m_presenterPicker->setCurrentIndex(presenterModeSegment(settings.presenterMode));
}

// Redraws the whole calibration block from the state, whichever signal called it. The measured
// field is rewritten only when its number differs from the state's, because setText would replace
// the text being typed and move the cursor to the end.
void ScreenSection::showCalibration() {
    const bool measuring = m_calibration.calibratingScreen();
    m_idleRow->setVisible(!measuring);
    for (QWidget* shown : std::initializer_list<QWidget*>{m_measureLabel, m_measureRow, m_measureCaption})
        shown->setVisible(measuring);

    // Asked again on each call, as displays come and go. Without a screen the button is dimmed and
    // the caption says what to connect.
    const bool hasScreen = calibrationScreen(m_catalogue).has_value();
    m_calibrate->setEnabled(hasScreen);
    m_calibrateCaption->setText(
        hasScreen ? QStringLiteral("Shows a bar on the customer's screen; measure it and the width above is set "
                                   "for you.")
                  : QStringLiteral("Connect the customer display to calibrate."));

    // The state empties the typed length after a measurement is applied; typing it never comes back here
    // with a different reading.
    if (readLocaleNumber(m_measured->text()) != m_calibration.calibrationMeasured())
        m_measured->setText(m_calibration.calibrationMeasured() ? localeNumberText(*m_calibration.calibrationMeasured())
                                                                : QString());
    // The state decides whether the length can be applied; the field's text is not judged here.
    m_apply->setEnabled(m_calibration.canApply());
}

}  // namespace corvane::settings
