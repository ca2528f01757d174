// Calibrating the customer screen: the bar shows at the screen's believed scale, a measurement corrects the
// studio's screen width and redraws the bar, and nonsense typed in changes nothing.
#include "DisplayFixture.h"

#include "render/display/CustomerWindow.h"
#include "render/display/RealSizeViews.h"
#include "render/display/ScreenCalibration.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using display::CalibrationBarView;
using display::ScreenCalibration;

namespace {

// Gives each test a fresh document whose customer screen is believed to be 48 inches wide, so the
// 1920-point screen starts at 40 points per inch.
class ScreenCalibrationTest : public test::DisplayTest {
protected:
    void SetUp() override {
        // The base fixture is set up first and, in TearDown, taken down last, so the document
        // exists only while the base fixture does.
        test::DisplayTest::SetUp();
        store = std::make_unique<store::FolioDocument>();
        store->catalogue().editSettings([](AppSettings& s) { s.customerScreenWidthInches = 48; });
    }
    void TearDown() override {
        store.reset();
        test::DisplayTest::TearDown();
    }
    /// The bar on the customer screen now, or null.
    const CalibrationBarView* bar(ScreenCalibration& calibration) {
        // Asked for anew on each call, because a correction may put another bar in the window. The
        // result is null both when no window is up and when the window shows something other than
        // a bar.
        const display::CustomerWindow* window = calibration.presentation().window();
        return window ? qobject_cast<const CalibrationBarView*>(window->content()) : nullptr;
    }

    std::unique_ptr<store::FolioDocument> store;
};

TEST_F(ScreenCalibrationTest, AMeasurementCorrectsTheWidthAndRedrawsTheBar) {
    ScreenCalibration calibration(store->catalogue());
    // Attached after SetUp has written the 48 inches, so that first write is not counted.
    QSignalSpy settingsWritten(&store.get()->catalogue(), &store::StudioCatalogue::settingsChanged);
    ASSERT_TRUE(calibration.begin(customerScreen()));
    ASSERT_TRUE(bar(calibration));
    EXPECT_DOUBLE_EQ(bar(calibration)->pointsPerInch(), 40);

    // A refused measurement must leave no trace: the width stays at 48 and no settings signal is
    // sent.
    EXPECT_FALSE(calibration.apply(0.9)) << "below an inch is ignored";
    EXPECT_DOUBLE_EQ(store->catalogue().settings().customerScreenWidthInches, 48);
    EXPECT_EQ(settingsWritten.count(), 0);

    ASSERT_TRUE(calibration.apply(11.5));
    // The bar was drawn 12 inches long by belief but measured 11.5, so the screen is narrower in
    // the same proportion: 48 × 11.5 / 12 = 46.
    EXPECT_DOUBLE_EQ(store->catalogue().settings().customerScreenWidthInches, 46.0);
    EXPECT_EQ(settingsWritten.count(), 1);
    EXPECT_TRUE(store->catalogue().globalsDirty());
    ASSERT_TRUE(bar(calibration));
    // A narrower screen has more points per inch, so the new bar is longer: 1920 / 46 × 12 is
    // about 500.9 points instead of 480.
    EXPECT_NEAR(CalibrationBarView::barLength(bar(calibration)->pointsPerInch()), 480.0 * 48 / 46, 1e-9);

    // Pressed in the photographer's window: the bar is shown through a presentation and comes down
    // the same way.
    QTest::keyClick(mainWindow().windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(calibration.isCalibrating());
    // 12 would be a valid measurement, so it is the missing bar alone that refuses it. The
    // corrected 46 inches outlast the calibration.
    EXPECT_FALSE(calibration.apply(12)) << "nothing to measure once the bar is down";
    EXPECT_DOUBLE_EQ(store->catalogue().settings().customerScreenWidthInches, 46.0);
}

TEST_F(ScreenCalibrationTest, NeedsTheCustomerScreen) {
    attach({mainScreen()});
    ScreenCalibration calibration(store->catalogue());
    // The main screen is the only one attached, so there is no separate screen to put the bar on.
    EXPECT_FALSE(calibration.begin(mainScreen()));
    EXPECT_FALSE(calibration.isCalibrating());

    attach({mainScreen(), customerScreen()});
    ASSERT_TRUE(calibration.begin(customerScreen()));
    // Unplugging ends the calibration by itself, with no call from its owner.
    unplugCustomer();
    EXPECT_FALSE(calibration.isCalibrating());
}

}  // namespace
