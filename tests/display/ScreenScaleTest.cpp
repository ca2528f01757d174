// Points per real inch on the customer screen, from the calibrated width or the millimetres the screen
// reports, and the calibration that corrects the width.
#include "DisplayFixture.h"

#include "render/display/ScreenScale.h"

#include <QScreen>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvane;
using namespace corvane::display;

namespace {

// Bad input for the tables below. NaN makes ordinary comparisons false and infinity passes a plain
// lower limit, so each needs its own row.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(ScreenScaleTest, PointsPerInchFollowTheCalibrationThenTheMillimetres) {
    struct Row {
        const char* name;
        double screenWidth, calibratedInches, millimetres;
        // Empty when no scale can be given, which is different from a scale of zero.
        std::optional<double> expected;
    };
    // The calibrated width wins when usable: 1920 / 48 = 40, whatever the 600 mm would say.
    // Otherwise millimetres become inches: 487.68 / 25.4 = 19.2, and 1920 / 19.2 = 100. The limit
    // lies at 10 mm, as 10.16 mm is 0.4 inches and gives 4800.
    const Row rows[] = {
        {"calibrated 48 inches wide", 1920, 48, 600, 40},
        {"a calibration of 1 inch is not used", 1920, 1, 487.68, 100},
        {"no calibration: the reported width", 1920, 0, 487.68, 100},
        {"half the millimetres, twice the points per inch", 1920, 0, 243.84, 200},
        {"a reported width of 10 mm is not believed", 1920, 0, 10, std::nullopt},
        {"just above 10 mm is", 1920, 0, 10.16, 4800},
        {"nothing reported", 1920, 0, 0, std::nullopt},
        {"negative millimetres", 1920, 0, -500, std::nullopt},
        {"millimetres not a number", 1920, 0, nan, std::nullopt},
        {"infinite millimetres", 1920, 0, inf, std::nullopt},
        {"calibration not a number: the millimetres", 1920, nan, 487.68, 100},
        {"infinite calibration: the millimetres", 1920, inf, 487.68, 100},
        {"a screen without width", 0, 48, 600, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto ppi = customerPointsPerInch(row.screenWidth, row.calibratedInches, row.millimetres);
        // An assertion and not an expectation: once both sides agree on having a value, the
        // expected one can be read inside the `if`.
        ASSERT_EQ(ppi.has_value(), row.expected.has_value());
        if (ppi) {
            EXPECT_NEAR(*ppi, *row.expected, 1e-9);
        }
    }
}

// A suite of its own because this test needs attached screens, and GoogleTest does not let TEST
// and TEST_F share a suite name.
class LiveScreenScaleTest : public test::DisplayTest {};

TEST_F(LiveScreenScaleTest, ALiveScreenIsMeasuredByItsReportedSize) {
    const platform::ScreenEntry screen = customerScreen();
    const double millimetres = screen.screen->physicalSize().width();
    // At 10 mm or less the reported size would not be believed, and the comparison below would
    // have nothing to compare.
    ASSERT_GT(millimetres, 10);
    const auto ppi = customerPointsPerInch(screen, 0);
    ASSERT_TRUE(ppi);
    EXPECT_NEAR(*ppi, 1920 / (millimetres / 25.4), 1e-9);
    // The same screen with a calibration: its reported size no longer counts, and 1920 / 48 gives
    // 40.
    EXPECT_NEAR(*customerPointsPerInch(screen, 48), 40, 1e-9);

    // A made-up screen reports no size: the bar falls back to a fortieth of the width.
    platform::ScreenEntry madeUp{7, QStringLiteral("Projector"), QRect(0, 0, 1600, 900), nullptr};
    EXPECT_FALSE(customerPointsPerInch(madeUp, 0));
    // With neither calibration nor reported size the bar still needs some scale to be drawn: 1600
    // / 40 = 40. With a calibration of 32 inches it is 1600 / 32 = 50, as usual.
    EXPECT_DOUBLE_EQ(calibrationPointsPerInch(madeUp, 0), 40);
    EXPECT_DOUBLE_EQ(calibrationPointsPerInch(madeUp, 32), 50);
}

TEST(ScreenScaleTest, CalibrationCorrectsTheScreenWidth) {
    struct Row {
        const char* name;
        double screenWidth, pointsPerInch, measured;
        std::optional<double> expected;
    };
    // The bar is 12 × 40 = 480 points, a quarter of the screen, so the width is four times the
    // measurement: 4 × 11.5 = 46. The rounding row needs other numbers: 3 / 12 × 1 = 0.25, exactly
    // half way between two tenths. A measurement or scale that can't be used gives no width, so
    // the caller has nothing to store.
    const Row rows[] = {
        {"the bar measured 11.5 inches", 1920, 40, 11.5, 46.0},
        {"measured right", 1920, 40, 12, 48.0},
        {"to the nearest tenth", 1920, 40, 12.3, 49.2},
        {"halves away from zero: 0.25 inches becomes 0.3", 3, 1, 1, 0.3},
        {"exactly 1 inch is a measurement", 1920, 40, 1, 4.0},
        {"below 1 inch is ignored", 1920, 40, 0.9, std::nullopt},
        {"a measurement that is not a number", 1920, 40, nan, std::nullopt},
        {"an infinite measurement", 1920, 40, inf, std::nullopt},
        {"no points per inch", 1920, 0, 11.5, std::nullopt},
        {"points per inch not a number", 1920, nan, 11.5, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto width = calibratedScreenWidth(row.screenWidth, row.pointsPerInch, row.measured);
        ASSERT_EQ(width.has_value(), row.expected.has_value());
        if (width) {
            // Tenths such as 49.2 have no exact binary form, hence the small tolerance.
            EXPECT_NEAR(*width, *row.expected, 1e-9);
        }
    }
    // The bar is then drawn 480 × 48 / 46 points long.
    EXPECT_NEAR(12 * *customerPointsPerInch(1920, 46.0, 0), 480.0 * 48 / 46, 1e-9);
}

}  // namespace
