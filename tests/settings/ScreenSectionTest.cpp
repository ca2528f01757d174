// The "Screen settings" section: its controls write the settings at once, the presenter picker sets the
// mode and the mirror flag together, and the calibration block drives the bar on the customer screen.
// The section and both screens are also written as PNG files (in $CORVANE_GALLERY_DIR, else the temporary
// folder) for a person to look at.
#include "ScreenFixture.h"
#include "SettingsPageContextFor.h"

#include "platform/FileChooser.h"
#include "platform/Preferences.h"
#include "platform/Prompter.h"
#include "settings/kit/SectionCard.h"
#include "settings/SettingsView.h"
#include "settings/fields/InchesField.h"
#include "settings/fields/NumberField.h"
#include "settings/sections/MeasurementsSection.h"
#include "settings/sections/ScreenSection.h"
#include "store/StudioCatalogue.h"
#include "ui/Button.h"
#include "ui/account/AccountControls.h"
#include "ui/section/NoShellRequests.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::settings;

namespace {

using corvane::test::galleryPath;

TEST(ScreenSectionRulesTest, PresenterModeAndValueTexts) {
    struct Row {
        int segment;
        PresenterMode mode;
        bool mirror;
    };
    for (const Row& row : {Row{0, PresenterMode::bestFit, false}, Row{1, PresenterMode::mirror, true}}) {
        AppSettings settings;
        // Each row starts from new settings, so the mode and the mirror flag seen below come from
        // this one call. The two have to change together, and the segment read back from the mode
        // closes the circle.
        choosePresenterMode(settings, row.segment);
        EXPECT_EQ(settings.presenterMode, row.mode);
        EXPECT_EQ(settings.presenterMirror, row.mirror);
        EXPECT_EQ(presenterModeSegment(row.mode), row.segment);
    }
    EXPECT_EQ(presenterModeSegment(PresenterMode::actualSize), -1) << "no segment for actual size";

    EXPECT_EQ(filenameSizeText(11), QStringLiteral("11 pt"));
    // The size is cut down to whole points, not rounded, so 11.9 still reads 11.
    EXPECT_EQ(filenameSizeText(11.9), QStringLiteral("11 pt"));
    EXPECT_EQ(presenterMarginText(2.5), QStringLiteral("2.5%"));
    EXPECT_EQ(presenterMarginText(0), QStringLiteral("0.0%"));
    EXPECT_EQ(presenterMarginText(12), QStringLiteral("12.0%"));
}

// Holds a calibration state and the section that shows it as two separate objects, so that a test
// can drop the section and build another on the same state, as collapsing and opening it on the
// page does.
class ScreenSectionTest : public test::ScreenSettingsTest {
protected:
    void SetUp() override {
        test::ScreenSettingsTest::SetUp();
        calibration = std::make_unique<CalibrationState>(store->catalogue());
    }
    void TearDown() override {
        // The section refers to the calibration state, and both refer to the store's catalogue.
        // They are taken apart in that order, users first, before the base class drops the store.
        section.reset();
        calibration.reset();
        test::ScreenSettingsTest::TearDown();
    }
    ScreenSection& open() {
        // A second call replaces the section but keeps the calibration state, so a bar that is up
        // stays up.
        section = std::make_unique<ScreenSection>(store->catalogue(), *calibration);
        section->setWindowTitle(QStringLiteral("Screen settings"));
        section->setScreen(mainScreen().screen);
        section->resize(620, section->sizeHint().height());
        // The section must really be shown: isVisible() is false for the children of a hidden
        // window, and the key presses need a window that can take the focus.
        section->show();
        return *section;
    }
    const display::CalibrationBarView* bar() const { return shownBar(*calibration); }

    std::unique_ptr<CalibrationState> calibration;
    std::unique_ptr<ScreenSection> section;
};

TEST_F(ScreenSectionTest, ControlsWriteTheSettings) {
    ScreenSection& view = open();
    EXPECT_EQ(view.presenterPicker()->currentIndex(), 1) << "mirror by default";
    // A new store has the mirror mode with its flag still off. The picker goes by the mode alone,
    // and the flag follows only when the user picks a segment.
    EXPECT_FALSE(store->catalogue().settings().presenterMirror);
    EXPECT_EQ(view.filenameSizeLabel()->text(), QStringLiteral("11 pt"));

    view.presenterPicker()->setFocus();
    QTest::keyClick(view.presenterPicker(), Qt::Key_Left);
    EXPECT_EQ(store->catalogue().settings().presenterMode, PresenterMode::bestFit);
    EXPECT_FALSE(store->catalogue().settings().presenterMirror);
    // Going left and back to the mirror segment turns the flag on, although the mode is the same
    // as at the start.
    QTest::keyClick(view.presenterPicker(), Qt::Key_Right);
    EXPECT_EQ(store->catalogue().settings().presenterMode, PresenterMode::mirror);
    EXPECT_TRUE(store->catalogue().settings().presenterMirror);
    // Actual size has no segment, so a mode set from elsewhere leaves the picker with nothing
    // chosen instead of pointing at a wrong one.
    store->catalogue().editSettings([](AppSettings& s) { s.presenterMode = PresenterMode::actualSize; });
    EXPECT_EQ(view.presenterPicker()->currentIndex(), -1);

    view.filenameSizeSlider()->setValue(20);
    EXPECT_EQ(store->catalogue().settings().filenameFontSize, 20);
    EXPECT_EQ(view.filenameSizeLabel()->text(), QStringLiteral("20 pt"));
    // The slider counts in half percents: position 5 is a margin of 2.5.
    view.marginSlider()->setValue(5);
    EXPECT_EQ(store->catalogue().settings().presenterMargin, 2.5);
    EXPECT_EQ(view.marginLabel()->text(), QStringLiteral("2.5%"));
    view.showTagsToggle()->click();
    EXPECT_FALSE(store->catalogue().settings().showTagsOnCustomerDisplay);

    // The units picker of the "Measurement Units" section changes what the length fields show, not what is stored.
    MeasurementsSection units(store->catalogue());
    EXPECT_EQ(units.unitsPicker()->segments(), QStringList({"in", "cm", "mm"}));
    EXPECT_EQ(units.unitsPicker()->currentIndex(), 0);
    units.unitsPicker()->setFocus();
    QTest::keyClick(units.unitsPicker(), Qt::Key_Right);
    EXPECT_EQ(store->catalogue().settings().units, LengthUnit::centimetres);
    EXPECT_EQ(store->catalogue().settings().screenWidthInches, 24);
    EXPECT_EQ(view.screenWidthField()->lineEdit()->text(), QStringLiteral("60.96"));
    EXPECT_EQ(view.screenWidthField()->unitLabel(), QStringLiteral("cm"));
    EXPECT_EQ(view.customerScreenWidthField()->unitLabel(), QStringLiteral("in")) << "always inches";
    EXPECT_EQ(view.customerScreenWidthField()->lineEdit()->placeholderText(), QStringLiteral("auto"));
}

TEST_F(ScreenSectionTest, CalibratesTheCustomerScreen) {
    attach({mainScreen()});
    ScreenSection& view = open();
    EXPECT_FALSE(view.calibrateButton()->isEnabled());
    EXPECT_EQ(view.calibrateCaption()->text(), QStringLiteral("Connect the customer display to calibrate."));
    // The section is already open, so it has to notice the screen by itself and switch the button
    // on.
    plugCustomerBack();
    EXPECT_TRUE(view.calibrateButton()->isEnabled());

    store->catalogue().editSettings([](AppSettings& s) { s.customerScreenWidthInches = 40; });
    view.calibrateButton()->click();
    ASSERT_TRUE(bar());
    EXPECT_FALSE(view.calibrateButton()->isVisible());
    EXPECT_TRUE(view.measurementField()->isVisible());
    EXPECT_FALSE(view.applyButton()->isEnabled());

    view.measurementField()->setFocus();
    QTest::keyClicks(view.measurementField(), QStringLiteral("13"));
    ASSERT_TRUE(view.applyButton()->isEnabled());
    view.applyButton()->click();
    // As the bar should be 12 inches and was measured at 13, the width becomes 40 × 13 / 12 =
    // 43.33, stored as 43.3.
    EXPECT_DOUBLE_EQ(store->catalogue().settings().customerScreenWidthInches, 43.3);
    EXPECT_EQ(view.customerScreenWidthField()->lineEdit()->text(), QStringLiteral("43.3"));
    EXPECT_TRUE(view.measurementField()->text().isEmpty());
    ASSERT_TRUE(bar());
    EXPECT_DOUBLE_EQ(bar()->pointsPerInch(), 1920 / 43.3);

    // Pending layout and paint events run first, so the pictures show the section after the apply
    // and not in between.
    QApplication::processEvents();
    ASSERT_TRUE(view.grab().save(galleryPath(QStringLiteral("settings-screen-section.png"))));
    ASSERT_TRUE(calibration->presenter().window()->grab().save(galleryPath(QStringLiteral("settings-screen-bar.png"))));

    // Collapsing the section leaves the bar up; a section built again shows the measuring row.
    section.reset();
    EXPECT_TRUE(bar());
    ScreenSection& reopened = open();
    EXPECT_TRUE(reopened.doneButton()->isVisible());
    reopened.doneButton()->click();
    EXPECT_FALSE(bar());
    EXPECT_TRUE(reopened.calibrateButton()->isVisible());
}

TEST_F(ScreenSectionTest, ThePageEndsMeasuringWhenTheSectionLeavesTheScreen) {
    // The preference is written before the page is built, and the section is then found in its
    // card without expanding it first.
    store->preferences().setValue(QStringLiteral("vmv.exp.review"), true);
    ui::NoShellRequests shell;
    SettingsPageContext context = test::settingsPageContextFor(*store, shell);
    SettingsView page(std::move(context), SettingsTab::display, std::nullopt);
    page.resize(900, 700);
    page.show();
    // The section is looked up on each call, so no pointer is kept while cards collapse and tabs
    // change. The ASSERT inside only leaves the lambda, so the caller checks afterwards that the
    // bar is up.
    const auto calibrateOnPage = [&page] {
        auto* section = qobject_cast<ScreenSection*>(page.card(QStringLiteral("review"))->content());
        ASSERT_TRUE(section);
        section->calibrateButton()->click();
    };
    // The page has a calibration state of its own, separate from the fixture's `calibration`; only
    // this one reacts to the page's tabs and to its hiding.
    CalibrationState& state = page.pageObject<CalibrationState>();
    const auto barShown = [&state] { return state.presenter().isPresenting(); };

    store->preferences().setValue(QStringLiteral("vmv.exp.measurements"), true);
    calibrateOnPage();
    ASSERT_TRUE(barShown());
    QApplication::processEvents();
    ASSERT_TRUE(page.grab().save(galleryPath(QStringLiteral("settings-screen-page.png"))));
    page.card(QStringLiteral("review"))->setExpanded(false);
    EXPECT_TRUE(barShown()) << "collapsing the section is not leaving it";
    EXPECT_TRUE(state.calibratingScreen());

    // Changing the tab takes the section off the page, so the bar goes and the measuring ends too.
    // Otherwise the customer would keep looking at a bar that no visible control could take down.
    page.setTab(SettingsTab::general);
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(state.calibratingScreen());

    page.setTab(SettingsTab::display);
    // The card was collapsed above, so it has to be opened again before its button can be reached.
    page.card(QStringLiteral("review"))->setExpanded(true);
    calibrateOnPage();
    ASSERT_TRUE(barShown());
    // Hiding the whole page counts as leaving the section, the same as changing the tab, even
    // though the tab and the card stay as they are.
    page.hide();
    EXPECT_FALSE(barShown());
    EXPECT_FALSE(state.calibratingScreen());
}

}  // namespace
