// Both screens in every mode of the customer display, written as PNG files (in $CORVANE_GALLERY_DIR, else the
// temporary folder) for a person to look at: each screen composed of the windows on it, bottom to top. The
// test checks that the photographer's screen stays uncovered and the customer screen is covered.
#include "DisplayFixture.h"
#include "DisplayPictures.h"
#include "RenderFixtures.h"

#include "render/display/CompareWindowController.h"
#include "render/display/CustomerWindow.h"
#include "render/display/PresentationController.h"
#include "render/display/PresentationRoomView.h"
#include "render/display/PresentationViews.h"
#include "render/display/PresenterMargin.h"
#include "render/display/RealSizeViews.h"
#include "render/display/ScreenScale.h"
#include "render/display/StandbyController.h"
#include "render/display/WatermarkOverlay.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::display;

namespace {

using corvane::test::galleryPath;

/// A stand-in for the comparison grid: the photos side by side on black.
class ComparisonStandIn : public QWidget {
public:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        const QImage photo = test::landscapePhoto(600);
        // Three gaps of 6 are taken off: left, middle and right. At 1920 wide each photo is (1920
        // − 18) / 2 = 951 wide and 634 high, and the second one ends at 1914.
        const double w = (width() - 18) / 2.0;
        for (int i = 0; i < 2; ++i)
            painter.drawImage(QRectF(6 + i * (w + 6), (height() - w * 2 / 3) / 2, w, w * 2 / 3), photo);
    }
};

// Prepares what the pictures and their checks rely on: the watermark is switched on, and the main
// window gets a flat colour that can be recognised in a screenshot.
class DisplayGalleryTest : public test::DisplayTest {
protected:
    void SetUp() override {
        test::DisplayTest::SetUp();
        m_store = std::make_unique<store::FolioDocument>();
        preferences().setValue(QString::fromLatin1(watermarkPreferenceKey), true);
        typingField().setText(QStringLiteral("The photographer's window"));
        // The same colour is looked for in saveBothScreens(), so both places have to change
        // together.
        mainWindow().setStyleSheet(QStringLiteral("background: #ECE8E2;"));
    }
    void TearDown() override {
        m_store.reset();
        test::DisplayTest::TearDown();
    }
    platform::Preferences& preferences() { return *m_store->hooks().preferences; }
    store::FolioDocument& store() { return *m_store; }

    /// What `screen` shows: the desktop (dark grey), then the photographer's window and the customer
    /// windows on it, bottom to top.
    QImage screenShot(const platform::ScreenEntry& screen) {
        // Lets windows finish their layout and painting before they are grabbed.
        QApplication::processEvents();
        const QRect frame = screen.screen->geometry();
        QImage shot(frame.size(), QImage::Format_RGB32);
        // Unlike the black of the customer windows, so a screen that nothing covers can be told
        // from one that is covered.
        shot.fill(QColor(40, 40, 44));
        QPainter painter(&shot);
        QList<QWidget*> windows{&mainWindow()};
        // The list runs from bottom to top, so drawing in this order lets higher windows cover
        // lower ones, as on a real screen.
        for (CustomerWindow* w : CustomerWindowStack::visibleWindows()) windows.append(w);
        // Window positions are in desktop coordinates shared by both screens. Taking off the
        // screen's top left corner turns them into positions in the picture, which matters for a
        // screen that does not start at (0, 0).
        for (QWidget* w : windows)
            if (w->isVisible() && w->screen() == screen.screen)
                painter.drawPixmap(w->geometry().topLeft() - frame.topLeft(), w->grab());
        return shot;
    }

    /// Both screens side by side at half size, saved as display-`mode`.png.
    void saveBothScreens(const QString& mode) {
        const QImage main = screenShot(mainScreen());
        const QImage customer = screenShot(customerScreen());
        // Two screens of 1920 × 1080 at half size, 960 × 540 each, below a caption strip 30 high.
        QImage both(1920, 540 + 30, QImage::Format_RGB32);
        both.fill(Qt::white);
        QPainter painter(&both);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 30, 960, 540), main);
        painter.drawImage(QRect(960, 30, 960, 540), customer);
        painter.drawText(QRect(8, 0, 1900, 30), Qt::AlignVCenter,
                         QStringLiteral("%1 \u2014 left: main screen, right: customer screen").arg(mode));
        // Ends painting before the image is saved, so the file holds all of it.
        painter.end();
        // An ASSERT in a helper leaves only the helper. If saving fails, the checks below are
        // skipped but the calling test goes on to the next mode.
        ASSERT_TRUE(both.save(galleryPath(QStringLiteral("display-%1.png").arg(mode))));

        // The photographer's window is never covered; the customer screen always is.
        EXPECT_EQ(main.pixelColor(mainWindow().geometry().topLeft() + QPoint(5, 5)), QColor(0xEC, 0xE8, 0xE2))
            << mode.toStdString();
        // A point near the corner, where every mode shown here has a black surround and no
        // content.
        EXPECT_EQ(customer.pixelColor(2, 2), QColor(Qt::black)) << mode.toStdString();
        // Taken after every mode, so a window that steals the focus is reported with the name of
        // its mode.
        EXPECT_EQ(QGuiApplication::focusWindow(), mainWindow().windowHandle()) << mode.toStdString();
    }

    /// `view` with the watermark over it, as the Buy screen hands its content over.
    std::unique_ptr<QWidget> watermarked(std::unique_ptr<QWidget> view) {
        // Takes over the view and returns the widget that now holds it, so the result can go
        // straight to present().
        return WatermarkOverlay::over(std::move(view), preferences(), store().catalogue().settings().watermarkText());
    }

private:
    std::unique_ptr<store::FolioDocument> m_store;
};

TEST_F(DisplayGalleryTest, EveryModeOnBothScreens) {
    StandbyController standby;
    // Stays open through the whole test, below whatever is presented, and is what the last picture
    // has to show again.
    standby.show(customerScreen());
    saveBothScreens(QStringLiteral("standby"));

    PresentationController presentation;
    const QImage product = test::framedProductPicture(16, 40);
    // Each present() follows the one before without a dismiss() between them, so the run also
    // covers changing from one content to the next.
    ASSERT_TRUE(presentation.present(
        watermarked(std::make_unique<PresenterMargin>(5, std::make_unique<PresentationProductView>(product))),
        customerScreen()));
    saveBothScreens(QStringLiteral("best-fit"));

    QSizeF inches;
    const double ppi = *customerPointsPerInch(customerScreen(), 48);  // calibrated: 40 points an inch
    // Fills inches as well as returning the picture, so it has to run before the size text is put
    // together.
    const QImage actual = test::framedProductPicture(16, ppi, &inches);
    const QString sizeText =
        QStringLiteral("%1 \u00D7 %2 in").arg(inches.width(), 0, 'g', 3).arg(inches.height(), 0, 'g', 3);
    ASSERT_TRUE(presentation.present(watermarked(std::make_unique<PresentationActualSizeView>(
                                         PresentationActualSizeView::Content{actual, inches, ppi, sizeText})),
                                     customerScreen()));
    saveBothScreens(QStringLiteral("actual-size"));

    ASSERT_TRUE(presentation.present(watermarked(std::make_unique<PresentationMirrorView>(product, QSizeF(600, 400))),
                                     customerScreen()));
    saveBothScreens(QStringLiteral("mirror"));

    QSizeF productInches;
    const QImage onWall = test::framedProductPicture(20, 27, &productInches);
    PresentationRoomView::Content room{
        test::roomPhoto(), 50, PresentationRoomView::WallItem{onWall, productInches, QSizeF(0, -0.2)}, {}};
    ASSERT_TRUE(presentation.present(watermarked(std::make_unique<PresentationRoomView>(room)), customerScreen()));
    saveBothScreens(QStringLiteral("room"));

    std::vector<ImageItem> chosen(5);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        chosen[i].displayPath = root() + QStringLiteral("/photo%1.jpg").arg(i);
        // Alternates the shapes, three landscape and two portrait photos, so the digital view has
        // to arrange both.
        const QImage photo = i % 2 ? test::portraitPhoto(400) : test::landscapePhoto(600);
        // The photos are written to disk because an ImageItem carries only a path. A failed write
        // stops the test here and does not end up as a gap in the picture.
        ASSERT_TRUE(photo.save(chosen[i].displayPath));
    }
    ASSERT_TRUE(presentation.present(watermarked(std::make_unique<DigitalPresentationView>(chosen)), customerScreen()));
    saveBothScreens(QStringLiteral("digital"));
    // With no photos chosen the view still has to cover the customer screen.
    ASSERT_TRUE(presentation.present(watermarked(std::make_unique<DigitalPresentationView>(std::vector<ImageItem>{})),
                                     customerScreen()));
    saveBothScreens(QStringLiteral("digital-none"));

    ASSERT_TRUE(presentation.present(
        std::make_unique<CalibrationBarView>(calibrationPointsPerInch(customerScreen(), 0)), customerScreen()));
    saveBothScreens(QStringLiteral("calibration"));

    // Clears the presentation first, so the next picture shows the mirror and not what was
    // presented last.
    presentation.dismiss();
    CompareWindowController compare(store().catalogue(), *store().hooks().preferences,
                                    [](const CompareContentOptions&) { return std::make_unique<ComparisonStandIn>(); });
    compare.open(mainScreen(), customerScreen());
    saveBothScreens(QStringLiteral("compare-mirror"));
    // With the mirror gone, standby must appear again without another call to show().
    compare.close();
    saveBothScreens(QStringLiteral("standby-again"));
}

}  // namespace
