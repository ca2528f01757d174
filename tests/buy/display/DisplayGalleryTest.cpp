// Every presentation the Buy screen puts on the customer display, reached through the Buy screen's own
// controls, with both screens saved as pictures for a person to look at (CORVANE_GALLERY_DIR=folder).
#include "BuyDisplayFixture.h"

#include "buy/display/DisplayButtons.h"
#include "buy/display/PhotoCompareOverlay.h"
#include "buy/display/ProductComparePane.h"
#include "buy/display/ProductCompareView.h"
#include "buy/controls/ProductBindings.h"
#include "buy/preview/RoomControls.h"
#include "buy/preview/RoomWall.h"
#include "buy/screen/ProductEntries.h"
#include "buy/screen/StripActions.h"
#include "render/display/CompareWindowController.h"
#include "render/display/CustomerWindow.h"
#include "render/display/PresentationController.h"
#include "render/display/PresentationRoomView.h"
#include "render/display/PresentationViews.h"
#include "render/display/PresenterMargin.h"
#include "render/display/RealSizeViews.h"
#include "render/display/scene3d/Mirror3DView.h"
#include "store/StudioCatalogue.h"

#include <QHBoxLayout>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class BuyDisplayGalleryTest : public test::BuyDisplayTest {
protected:
    /// The preview's controls in a row, the room banner and the product area below, as the Buy screen has them.
    void placeControls() {
        auto* row = new QWidget;
        auto* controls = new QHBoxLayout(row);
        modeButton = new buy::DisplayModeButton(display->customerDisplay());
        sizeButton = new buy::ActualSizeButton(display->customerDisplay());
        roomButton = new buy::RoomButton(*state);
        controls->addWidget(modeButton);
        controls->addWidget(sizeButton);
        controls->addWidget(roomButton);
        controls->addWidget(new buy::RoomBanner(*state));
        controls->addStretch();
        mainWindow().layout()->addWidget(row);
        mainWindow().resize(1100, 760);
    }
    /// Puts `area` in the main window's product area in place of what was there.
    void showInProductArea(QWidget* area) {
        delete productArea;
        productArea = area;
        mainWindow().layout()->addWidget(area);
        QApplication::processEvents();
    }
    template <class View>
    void expectShown(const char* name) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(state->presenter().isPresenting());
        EXPECT_EQ(presentation()->geometry(), customerScreen().geometry);
        QWidget* view = shown();
        if (auto* margin = qobject_cast<display::PresenterMargin*>(view)) view = margin->content();
        EXPECT_NE(qobject_cast<View*>(view), nullptr);
        snapshot(QString::fromLatin1(name));
    }

    buy::DisplayModeButton* modeButton = nullptr;
    buy::ActualSizeButton* sizeButton = nullptr;
    buy::RoomButton* roomButton = nullptr;
    QPointer<QWidget> productArea;
};

TEST_F(BuyDisplayGalleryTest, EveryPresentationIsReachedFromTheBuyControls) {
    const auto photos = setPhotos(6);
    fillSingle(photos[0]);
    store->catalogue().editSettings([](AppSettings& s) {
        s.presenterMode = PresenterMode::bestFit;
        s.companyName = QStringLiteral("Lumen Studio");
    });
    prefs->setValue(QStringLiteral("watermarkOn"), true);
    const RoomScene lounge = addRoom(QStringLiteral("Lounge"), 40, 0.35);
    const auto a = addDesign(QStringLiteral("Framed"), {16, 20}, QColor(180, 70, 50), 120);
    addDesign(QStringLiteral("Canvas"), {20, 20}, QColor(50, 90, 170), 95);
    addDesign(QStringLiteral("Print"), {10, 8}, QColor(60, 140, 80));
    state->setPreviewSize({1000, 560});
    placeControls();
    EXPECT_TRUE(sizeButton->isHidden()) << "no display yet";

    // Best fit: the mode button puts the design on the client's screen.
    QTest::mouseClick(modeButton, Qt::LeftButton);
    expectShown<display::PresentationProductView>("best-fit");
    EXPECT_FALSE(sizeButton->isHidden());

    // The presenter margin keeps the product off the screen's edges.
    store->catalogue().editSettings([](AppSettings& s) { s.presenterMargin = 8; });
    EXPECT_NE(qobject_cast<display::PresenterMargin*>(shown()), nullptr);
    expectShown<display::PresentationProductView>("presenter-margin");
    store->catalogue().editSettings([](AppSettings& s) { s.presenterMargin = 0; });

    // Actual size, by the ruler.
    QTest::mouseClick(sizeButton, Qt::LeftButton);
    expectShown<display::PresentationActualSizeView>("actual-size");
    QTest::mouseClick(sizeButton, Qt::LeftButton);

    // The preview enlarged, as the studio's presenter mode.
    store->catalogue().editSettings([](AppSettings& s) { s.presenterMode = PresenterMode::mirror; });
    expectShown<display::PresentationMirrorView>("preview-mirror");
    store->catalogue().editSettings([](AppSettings& s) { s.presenterMode = PresenterMode::bestFit; });

    // The room view: the room button, a room from the picker, a saved design pinned beside the live one.
    QTest::mouseClick(roomButton, Qt::LeftButton);
    ASSERT_NE(roomButton->picker(), nullptr);
    QTest::mouseClick(roomButton->picker()->findChild<buy::RoomPicker*>()->rows()[1], Qt::LeftButton);
    EXPECT_EQ(state->session().selectedRoom(), lounge);
    EXPECT_TRUE(mainWindow().isActiveWindow()) << "the picker closed";
    buy::pinDesignOnWall(*state, a.id, {250, 260}, state->previewSize());
    expectShown<display::PresentationRoomView>("room-view");
    buy::exitRoom(*state);

    // The 3D model mirrored.
    state->setFramed3D(true);
    expectShown<display::Mirror3DView>("3d-mirror");
    state->setFramed3D(false);

    // The digital files.
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::digital; });
    state->setDigitalSelection({photos[1], photos[2], photos[3], photos[4]});
    expectShown<display::DigitalPresentationView>("digital-files");
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::framed; });

    // The product compare, from the Designs pane's "Compare All".
    state->session().setCompareSelection({});
    state->session().setShowCompare(true);
    showInProductArea(new buy::ProductComparePane(*state));
    expectShown<buy::ProductCompareView>("product-compare");
    state->session().setShowCompare(false);

    // The photo comparison, from the strip: its copy covers the client's screen.
    buy::handleStripClick(*state, photos[1], photos, Qt::NoModifier);
    buy::handleStripClick(*state, photos[3], photos, Qt::ShiftModifier);
    showInProductArea(new buy::PhotoCompareOverlay(display->photoCompare()));
    EXPECT_FALSE(state->presenter().isPresenting());
    display::CustomerWindow* mirror = state->photoCompareWindow().mirror();
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->geometry(), customerScreen().geometry);
    EXPECT_TRUE(mainWindow().isActiveWindow());
    snapshot(QStringLiteral("photo-compare"));

    // "Show products" gives the screen back to the product.
    display->photoCompare().clear();
    expectShown<display::PresentationProductView>("back-to-product");
}

TEST_F(BuyDisplayGalleryTest, TheDesignersOwnDrawingsReachTheDisplay) {
    display = std::make_unique<buy::BuyDisplay>(*state, *context(), buy::designerPictures(*state));
    fillSingle(setPhotos(2)[1]);
    store->catalogue().editSettings([](AppSettings& s) { s.presenterMode = PresenterMode::bestFit; });
    placeControls();
    QTest::mouseClick(modeButton, Qt::LeftButton);
    expectShown<display::PresentationProductView>("designer-framed");
    EXPECT_EQ(customerPicture().pixelColor(960, 540), customerPicture().pixelColor(960, 541));
    EXPECT_NE(customerPicture().pixelColor(960, 540), QColor(Qt::black)) << "the design's own picture";

    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::album; });
    expectShown<buy::FittedProductView>("designer-album");
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.category = ProductCategory::printBox; });
    expectShown<buy::FittedProductView>("designer-print-box");
}

}  // namespace
