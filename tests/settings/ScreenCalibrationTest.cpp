// Calibrating the customer screen from the settings page: which screen the bar goes on, the bar put up,
// corrected and taken down through the page's calibration state, and the state surviving Escape.
#include "ScreenFixture.h"
#include "store/StudioCatalogue.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using settings::CalibrationState;

namespace {

// Adds a shortcut for the stored width of the customer screen, which sets the scale of the bar:
// points across the screen divided by this width in inches. Writing through the catalogue takes
// the same way as an edit on the page.
class ScreenCalibrationTest : public test::ScreenSettingsTest {
protected:
    void setWidth(double inches) {
        store->catalogue().editSettings([inches](AppSettings& s) { s.customerScreenWidthInches = inches; });
    }
};

TEST_F(ScreenCalibrationTest, TheBarGoesOnAScreenOtherThanTheMainOne) {
    using Screens = std::vector<platform::ScreenEntry>;
    const auto main = mainScreen();
    const auto customer = customerScreen();
    // The third screen is a copy of the customer's with its own id, name and place. It has no real
    // screen behind it, which is enough here because the choice is made from the entries alone and
    // nothing is shown.
    platform::ScreenEntry third = customer;
    third.id = 3;
    third.name = QStringLiteral("Third");
    third.screen = nullptr;
    third.geometry = QRect(3840, 0, 800, 600);
    struct Row {
        const char* what;
        Screens screens;
        std::optional<platform::ScreenEntry> storeCustomer;
        std::optional<platform::ScreenEntry> main;
        std::optional<QString> expected;
    };
    const Row rows[] = {
        {"one screen", {main}, main, main, std::nullopt},
        {"the store's choice", {main, customer, third}, third, main, QStringLiteral("Third")},
        {"the store chose the main screen", {main, customer}, main, main, QStringLiteral("Customer")},
        {"main listed second", {customer, main}, main, main, QStringLiteral("Customer")},
        {"no main screen", {main, customer}, std::nullopt, std::nullopt, QStringLiteral("Main")},
    };
    // The store's choice wins unless it is the main screen; then the first listed screen that
    // isn't the main one is taken. With no main screen known, nothing is ruled out and the first
    // in the list is the answer. With the main screen alone there is none.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto screen = settings::calibrationScreen(row.screens, row.storeCustomer, row.main);
        EXPECT_EQ(screen ? std::optional(screen->name) : std::nullopt, row.expected);
    }
}

TEST_F(ScreenCalibrationTest, MeasuringCorrectsTheWidthAndRedrawsTheBar) {
    setWidth(40);
    CalibrationState state(store->catalogue());
    state.start();
    ASSERT_TRUE(state.calibratingScreen());
    ASSERT_TRUE(shownBar(state));
    EXPECT_EQ(state.presenter().window()->screenEntry().name, QStringLiteral("Customer"));
    EXPECT_DOUBLE_EQ(shownBar(state)->pointsPerInch(), 48) << "1920 points over 40 inches";

    // A length this short is refused: apply() then has to leave the width alone, even when it is
    // called without asking canApply() first.
    state.setCalibrationMeasured(0.9);
    EXPECT_FALSE(state.canApply());
    state.apply();
    EXPECT_DOUBLE_EQ(store->catalogue().settings().customerScreenWidthInches, 40);

    // The bar is meant to be 12 inches long. Measuring 13 means that the screen is wider than
    // stored by 13 / 12: 40 × 13 / 12 = 43.33, kept as 43.3.
    state.setCalibrationMeasured(13);
    state.apply();
    EXPECT_DOUBLE_EQ(store->catalogue().settings().customerScreenWidthInches, 43.3);
    EXPECT_TRUE(store->catalogue().globalsDirty());
    EXPECT_FALSE(state.calibrationMeasured()) << "the typed length empties";
    EXPECT_TRUE(state.calibratingScreen());
    ASSERT_TRUE(shownBar(state));
    // The bar is redrawn from the rounded width that was stored, not from 43.33, so the bar and
    // the setting agree.
    EXPECT_DOUBLE_EQ(shownBar(state)->pointsPerInch(), 1920 / 43.3);

    state.setCalibrationMeasured(12);
    state.apply();
    EXPECT_DOUBLE_EQ(store->catalogue().settings().customerScreenWidthInches, 43.3) << "exactly 12 in keeps the width";

    // Escape takes the bar down but not the measuring; "Apply" puts it back, "Done" ends.
    QTest::keyClick(mainWindow().windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(shownBar(state));
    EXPECT_TRUE(state.calibratingScreen());
    state.setCalibrationMeasured(11.5);
    state.apply();
    ASSERT_TRUE(shownBar(state));
    EXPECT_DOUBLE_EQ(store->catalogue().settings().customerScreenWidthInches, 41.5);  // 1920 / (44.34 × 12 / 11.5)
    state.end();
    EXPECT_FALSE(state.calibratingScreen());
    EXPECT_FALSE(state.presenter().isPresenting());
    settle();
}

TEST_F(ScreenCalibrationTest, WithoutACustomerScreenNothingShows) {
    attach({mainScreen()});
    CalibrationState state(store->catalogue());
    state.start();
    EXPECT_FALSE(state.calibratingScreen());
    EXPECT_FALSE(state.presenter().isPresenting());

    // The screen goes while measuring: the bar with it, and "Apply" has nowhere to show.
    attach({mainScreen(), customerScreen()});
    // The stored width is still 0 in this new store, and the bar shows all the same, so
    // calibrating doesn't need a width typed beforehand.
    state.start();
    ASSERT_TRUE(shownBar(state));
    unplugCustomer();
    EXPECT_FALSE(state.presenter().isPresenting());
    state.setCalibrationMeasured(13);
    state.apply();
    // The width stays 0 because apply() stores nothing while there is no screen to show the
    // corrected bar on.
    EXPECT_EQ(store->catalogue().settings().customerScreenWidthInches, 0);
    EXPECT_EQ(state.calibrationMeasured(), 13) << "the typed length stays for when the screen is back";
    // Losing the screen takes down the bar but doesn't end the measuring, so it has to be stopped
    // explicitly.
    state.stopIfNeeded();
    EXPECT_FALSE(state.calibratingScreen());
}

}  // namespace
