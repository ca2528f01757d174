// The customer-display pictures at 1920 × 1080 against their references: a product in the presenter margin
// under the watermark, the standby screen, the room view and the calibration bar.
#include "DisplayPictures.h"
#include "GoldenImage.h"
#include "support/TestEnvironment.h"

#include "platform/Preferences.h"
#include "render/display/PresentationRoomView.h"
#include "render/display/PresentationViews.h"
#include "render/display/PresenterMargin.h"
#include "render/display/RealSizeViews.h"
#include "render/display/StandbyView.h"
#include "render/display/WatermarkOverlay.h"

#include <QPainter>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::display;
using namespace corvane::test;

namespace {

// Each test passes this size to matchesGolden, and rendered() lays its widget out at the same
// size, so the picture and its reference cover the same area.
const QSize customerScreen(1920, 1080);

/// `widget` laid out on the whole customer screen and rendered through its own painting.
std::function<void(QPainter&)> rendered(QWidget& widget) {
    // The widget is never shown, so nothing else gives it a size or polishes its style. Both must
    // happen before it is rendered.
    widget.resize(customerScreen);
    widget.ensurePolished();
    // The widget is captured by reference, so it must outlive the returned function. DrawChildren
    // alone leaves out the window background, so only what the view and its children paint
    // themselves reaches the picture.
    return [&widget](QPainter& painter) { widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren); };
}

class DisplayGoldenTest : public IsolatedTest {};

TEST_F(DisplayGoldenTest, ProductInThePresenterMarginUnderTheWatermark) {
    platform::Preferences preferences(root() + QStringLiteral("/prefs.ini"));
    // Switched on before the overlay is made from these preferences, which live in a file under
    // the test's own root.
    preferences.setValue(QString::fromLatin1(watermarkPreferenceKey), true);
    // The long side of the photo takes 16 × 40 = 640 points, with mount and moulding around it.
    auto product = std::make_unique<PresentationProductView>(framedProductPicture(16, 40));
    // A margin of 5 leaves 96 points at the left and right and 54 at the top and bottom of this
    // screen.
    auto margin = std::make_unique<PresenterMargin>(5, std::move(product));
    // Ownership passes inwards to outwards: the margin takes the product, the overlay takes the
    // margin, and `view` alone keeps the chain alive while it is rendered.
    auto view =
        WatermarkOverlay::over(std::move(margin), preferences, QStringLiteral("Copyright Harbour Light Studio"));
    EXPECT_TRUE(matchesGolden(QStringLiteral("display-watermark-margin"), customerScreen, rendered(*view), withText));
}

TEST_F(DisplayGoldenTest, StandbyScreen) {
    StandbyView view;
    EXPECT_TRUE(matchesGolden(QStringLiteral("display-standby"), customerScreen, rendered(view), withText));
}

TEST_F(DisplayGoldenTest, RoomViewWithPinnedDesigns) {
    PresentationRoomView::Content content;
    content.room = roomPhoto();
    content.roomPixelsPerInch = 50;  // 27 points per inch on this screen
    QSizeF productInches, pinnedInches;
    // Drawn at the same 27 points per inch the room gets, so the product already has its size on
    // the wall. The outer size comes back through the last argument and is handed on with the
    // picture below.
    const QImage product = framedProductPicture(20, 27, &productInches);
    const QImage pinned = framedProductPicture(8, 27, &pinnedInches);
    // The offset is a share, with negative values going up: -0.2 of 1080 puts the centre 216
    // points above the middle.
    content.product = PresentationRoomView::WallItem{product, productInches, QSizeF(0, -0.2)};
    content.pinned = {{pinned, pinnedInches, QSizeF(-0.3, -0.2)}, {pinned, pinnedInches, QSizeF(0.3, -0.2)}};
    PresentationRoomView view(content);
    EXPECT_TRUE(matchesGolden(QStringLiteral("display-room"), customerScreen, rendered(view), shapesOnly));
}

TEST_F(DisplayGoldenTest, CalibrationBar) {
    CalibrationBarView view(40);
    EXPECT_TRUE(matchesGolden(QStringLiteral("display-calibration-bar"), customerScreen, rendered(view), withText));
}

}  // namespace
