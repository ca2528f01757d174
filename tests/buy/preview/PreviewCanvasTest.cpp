/*
 * Drives a shown PreviewCanvas over the Buy state and checks both directions between them. Design
 * edits, room choices and the 3D switch go into the state, and the tests then read which buttons,
 * bars and views the canvas shows; clicks, drags and slider moves go into the widgets, and the
 * tests read back the design, the selected opening or the room offset. Geometry is checked against
 * numbers worked out by hand from the canvas size, and in one test against the drawn pixels. A
 * test that needs other proportions resizes the canvas before it measures.
 */
#include "PreviewFixture.h"

#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "buy/drawing/CellPlacement.h"
#include "buy/preview/CropBar.h"
#include "buy/preview/PreviewCanvas.h"
#include "buy/preview/PreviewDrops.h"
#include "buy/state/DesignSlots.h"
#include "platform/DataFolders.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "ui/CircleButton.h"
#include "ui/DropOverlay.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGraphicsOpacityEffect>
#include <QSlider>
#include <QTest>

namespace corvane::test {
namespace {

using namespace buy;

// Gives each test a canvas of its own, 800 × 600 and already shown, so that layout and mouse
// events work as on screen.
class PreviewCanvasTest : public PreviewTest {
protected:
    void SetUp() override {
        PreviewTest::SetUp();
        canvas = std::make_unique<PreviewCanvas>(*state);
        canvas->resize(800, 600);
        canvas->show();
    }
    void TearDown() override {
        // The canvas is built on `*state` and follows it, so it is destroyed before the base
        // fixture tears down.
        canvas.reset();
        PreviewTest::TearDown();
    }
    /// Saves the canvas as it looks into the folder CORVANE_BUY_SHOTS names, when it names one, for a person
    /// to look at.
    void grab(const QString& name) {
        const QString folder = qEnvironmentVariable("CORVANE_BUY_SHOTS");
        if (!folder.isEmpty()) canvas->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
    }
    // Asks whether `w` would show if the canvas did, so a widget counts as hidden when it, or a
    // parent between it and the canvas, is hidden. The state of the window around the canvas does
    // not matter.
    bool visible(QWidget* w) { return w->isVisibleTo(canvas.get()); }

    std::unique_ptr<PreviewCanvas> canvas;
};

TEST_F(PreviewCanvasTest, ToolbarButtonsFollowTheKindTheRoomAndTheSelectedOpening) {
    EXPECT_EQ(state->previewSize(), QSizeF(800, 600));
    PreviewToolbar& bar = *canvas->toolbar();
    showKind(ProductKind::single);
    EXPECT_TRUE(visible(bar.model3DToggle()));
    EXPECT_EQ(bar.model3DToggle()->toolTip(), "View as a 3D model — drag to rotate, scroll to zoom");
    EXPECT_FALSE(visible(bar.blackAndWhiteToggle()) || visible(bar.cropToggle()));
    EXPECT_EQ(canvas->dropOverlay()->text(), "Drop a photo onto the image");

    showKind(ProductKind::print);
    EXPECT_FALSE(visible(bar.model3DToggle()));
    // The two photo buttons were hidden for the empty single design; the photo in opening 0 is
    // what brings them out.
    setPhoto(*state, addPhoto(landscapePhoto()), 0);
    EXPECT_TRUE(visible(bar.blackAndWhiteToggle()) && visible(bar.cropToggle()));
    QTest::mouseClick(bar.blackAndWhiteToggle(), Qt::LeftButton);
    EXPECT_TRUE(state->design().printDesign.placement.blackAndWhite);
    EXPECT_EQ(bar.blackAndWhiteToggle()->toolTip(), "Black & white — click for colour");

    // The crop bar shows while it is on and the opening holds a photo, and comes back with the photo.
    QTest::mouseClick(bar.cropToggle(), Qt::LeftButton);
    EXPECT_TRUE(visible(canvas->cropBar()));
    // The slider counts in hundredths: 250 is stored as a zoom of 2.5.
    canvas->cropBar()->zoomSlider()->setValue(250);
    EXPECT_DOUBLE_EQ(state->design().printDesign.placement.zoom, 2.5);
    // A fresh FlatDesign has no photo, so the bar hides while the switch in the state stays on.
    // That is how the bar can return with the next photo without another click.
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.printDesign = FlatDesign{}; });
    EXPECT_FALSE(visible(canvas->cropBar()));
    EXPECT_TRUE(state->showCropBar());

    showKind(ProductKind::collage);
    EXPECT_EQ(canvas->dropOverlay()->text(), "Drop a photo onto a cell");
    setPhoto(*state, addPhoto(landscapePhoto()), 1);
    state->setFramed3D(true);
    ASSERT_TRUE(canvas->modelView());
    // The long wait only gives the model time to be drawn for a saved picture; an ordinary run
    // waits 0 ms and checks nothing that depends on the drawing.
    QTest::qWait(qEnvironmentVariableIsSet("CORVANE_BUY_SHOTS") ? 1500 : 0);
    grab("model");
    EXPECT_EQ(bar.model3DToggle()->toolTip(), "Back to the flat preview");
    RoomScene room;  // not calibrated: the plain preview, but the 3D toggle goes
    state->session().setSelectedRoom(room);
    EXPECT_FALSE(visible(bar.model3DToggle()));
    EXPECT_FALSE(canvas->wall());
}

TEST_F(PreviewCanvasTest, TheDesignIsFittedToTheWholeAreaAndTheToolbarLiesOverIt) {
    showKind(ProductKind::cluster);
    ClusterDesign cluster = state->design().cluster;
    cluster.frameID = addFrame(1.5);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
    setPhoto(*state, addPhoto(landscapePhoto()), 2);
    canvas->resize(700, 330);
    // The resize must have reached the toolbar's layout before its geometry is read; the rectangle
    // is kept and used again at the end of the test.
    QCoreApplication::processEvents();
    const QRect toolbar = canvas->toolbar()->geometry();
    ASSERT_TRUE(canvas->toolbar()->isVisible());
    // QRect's right() and bottom() are the last pixel inside, hence width − 1 and height − 1 for a
    // toolbar flush with the corner.
    EXPECT_EQ(toolbar.right(), canvas->width() - 1) << "the toolbar sits in the bottom-trailing corner";
    EXPECT_EQ(toolbar.bottom(), canvas->height() - 1);

    // Fitted as max(1, min((W − 56) / w, (H − 56) / h)) to the whole 700 × 330 area and centred in it: the
    // right-hand frame reaches under the toolbar.
    const QSizeF outer = outerSize(*state);
    // 56 leaves 28 points on each side. An outer size of 40 × 20 inches, for example, would give
    // min(644 / 40, 274 / 20) = 13.7 points per inch, with the height deciding.
    const double ppi = std::max(1.0, std::min((700 - 56) / outer.width(), (330 - 56) / outer.height()));
    // Hidden only for the grab: its buttons would otherwise count as drawing in the scan below and
    // move the right edge found.
    canvas->toolbar()->hide();
    const QImage picture = canvas->grab().toImage();
    canvas->toolbar()->show();
    const QRgb ground = picture.pixel(0, 0);
    // Both start beyond the opposite edge, so the first pixel that differs from the corner's
    // colour sets them both. If nothing were drawn, `right` would stay at −1 and the checks would
    // fail. Row 165 is the middle of the 330 high canvas.
    int left = picture.width();
    int right = -1;
    for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, 165) != ground) left = std::min(left, x), right = std::max(right, x);
    // `right` is the last drawn column, so one is added to get the edge; the middle of a 700 wide
    // canvas is 350.
    EXPECT_NEAR((left + right + 1) / 2.0, 350, 1.5) << "centred in the whole area";
    EXPECT_NEAR(right + 1 - left, outer.width() * ppi, 8) << "the shadows reach a few points past the frames";
    EXPECT_GT(right, toolbar.left()) << "drawn under the toolbar";
    // The openings, where photos are dropped and dragged, are those drawn.
    const std::vector<CanvasCell> cells = cellRects(*state, state->previewSize());
    // Only opening 2 was given a photo, so the loop also shows that the empty openings are drawn
    // in something other than the background.
    ASSERT_EQ(cells.size(), 3u);
    for (const CanvasCell& cell : cells) EXPECT_NE(picture.pixel(cell.rect.center().toPoint()), ground) << cell.index;

    // The toolbar's buttons lie over the drawing and take the clicks there; the crop bar at the bottom
    // edge stays clear of them.
    for (QWidget* button : canvas->toolbar()->findChildren<ui::CircleButton*>()) {
        if (!button->isVisible()) continue;
        const QPoint centre = button->mapTo(canvas.get(), button->rect().center());
        // childAt() finds the widget that a click at this point would reach; getting the button
        // itself back means nothing lies over it.
        EXPECT_EQ(canvas->childAt(centre), button);
    }
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("buy-preview-cluster-under-toolbar"), canvas->size(), [&](QPainter& p) { canvas->render(&p); },
        withText));
    // The crop bar needs an opening with a photo, and 2 is the one filled above.
    state->setSelectedCell(2);
    state->setShowCropBar(true);
    QCoreApplication::processEvents();
    ASSERT_TRUE(visible(canvas->cropBar()));
    EXPECT_FALSE(canvas->cropBar()->geometry().intersects(toolbar));
}

TEST_F(PreviewCanvasTest, TheCropButtonFadesTheBarInAndOutIn150Milliseconds) {
    showKind(ProductKind::print);
    setPhoto(*state, addPhoto(landscapePhoto()), 0);
    CropBar* bar = canvas->cropBar();
    // A missing or disabled effect counts as fully opaque, so the reading is 1 whether the canvas
    // keeps the effect after the fade or drops it.
    const auto opacity = [bar] {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(bar->graphicsEffect());
        return effect && effect->isEnabled() ? effect->opacity() : 1.0;
    };
    QTest::mouseClick(canvas->toolbar()->cropToggle(), Qt::LeftButton);
    EXPECT_TRUE(visible(bar));
    EXPECT_DOUBLE_EQ(opacity(), 0);
    // Half of the 150 ms, so half opaque. The next step brings the total to 155 ms, just past the
    // end, where the opacity must be exactly 1.
    clock.advance(75);
    EXPECT_NEAR(opacity(), 0.5, 0.01);
    clock.advance(80);
    EXPECT_DOUBLE_EQ(opacity(), 1);

    QTest::mouseClick(canvas->toolbar()->cropToggle(), Qt::LeftButton);
    // The bar has to stay visible while it fades, and is hidden only once the 150 ms are over; 160
    // ms gets past that.
    EXPECT_TRUE(visible(bar)) << "fading out";
    clock.advance(160);
    EXPECT_FALSE(visible(bar));
}

TEST_F(PreviewCanvasTest, DraggingOnThePreviewPansThePhotoUnderThePointer) {
    showKind(ProductKind::collage);
    CollageDesign design = state->design().collage;
    design.setImage(addPhotoOfSize(300, 100), 2);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = design; });
    // The point comes from the same cell rectangles the canvas draws, so the press lands in
    // opening 2 whatever the collage's layout.
    const QPoint start = cellRects(*state, state->previewSize()).at(2).rect.center().toPoint();
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(canvas.get(), start + QPoint(70, 0));
    // No opening was selected by hand: the press itself has to select the one under the pointer,
    // or the pan would go to another photo.
    EXPECT_EQ(state->selectedCell(), 2);
    EXPECT_DOUBLE_EQ(placementOfCell(*state, 2).offsetX, 0.25);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, start + QPoint(70, 0));
    // The drag is over: the next press starts a drag of its own, on the opening under it.
    const QPoint other = cellRects(*state, state->previewSize()).at(0).rect.center().toPoint();
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, other);
    EXPECT_EQ(state->selectedCell(), 0);
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, other);
    // Opening 2 keeps its offset, so the second press did not carry on the first drag.
    EXPECT_DOUBLE_EQ(placementOfCell(*state, 2).offsetX, 0.25);
    grab("collage");
}

TEST_F(PreviewCanvasTest, ARoomHangsTheDesignAtTheWallsScale) {
    // QImage::save() does not create folders, so the rooms folder must exist first.
    QDir().mkpath(platform::DataFolders::roomsFolder());
    QImage photo(4000, 3000, QImage::Format_RGB32);
    photo.fill(QColor(200, 190, 170));
    photo.save(QDir(platform::DataFolders::roomsFolder()).filePath("lounge.png"));
    RoomScene room;
    room.name = QStringLiteral("Lounge");
    room.filename = QStringLiteral("lounge.png");
    room.pixelsPerInch = 40;
    canvas->resize(1000, 600);
    showKind(ProductKind::print);
    state->editDesign([&](BuyDesignSnapshot& edited) {
        edited.printDesign = FlatDesign{{addPhoto(landscapePhoto())}, 30, 20};
    });
    // 3D is switched on before the room is chosen, to check below that the wall is shown without a
    // model view.
    state->setFramed3D(true);
    state->session().setSelectedRoom(room);

    const auto wall = canvas->wall();
    ASSERT_TRUE(wall);
    // The 4000 × 3000 photo fits 1000 × 600 at min(0.25, 0.2) = 0.2, so it is drawn 800 × 600 with
    // 100 left over on each side, and 40 photo pixels per inch become 8 points.
    EXPECT_DOUBLE_EQ(wall->pointsPerInch, 8);
    EXPECT_EQ(wall->photoRect, QRectF(100, 0, 800, 600));
    state->session().setRoomOffset({50, -20});
    // 30 × 20 inches at 8 points are 240 × 160. The centre is the canvas centre (500, 300) moved
    // by (50, −20) to (550, 280), which puts the top left corner at (430, 200).
    EXPECT_EQ(canvas->liveDesignRect(*wall), QRectF(430, 200, 240, 160));
    EXPECT_FALSE(canvas->modelView());
    EXPECT_TRUE(visible(canvas->roomBanner()));

    // Dragging the wall moves the live design; its hide button takes it off the wall.
    QTest::mousePress(canvas.get(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(canvas.get(), QPoint(110, 130));
    QTest::mouseRelease(canvas.get(), Qt::LeftButton, {}, QPoint(110, 130));
    // The pointer went (10, 30) from (100, 100), a point of the wall well outside the design, and
    // that is added to the offset (50, −20).
    EXPECT_EQ(state->session().roomOffset(), QSizeF(60, 10));
    grab("room");
    // Read again after the drag, because the hide button has moved along with the design.
    const QRectF live = canvas->liveDesignRect(*wall);
    QTest::mouseClick(canvas.get(), Qt::LeftButton, {}, (live.center() + liveHideButtonOffset(live.size())).toPoint());
    EXPECT_TRUE(state->session().roomLiveHidden());
    EXPECT_TRUE(canvas->liveDesignRect(*wall).isEmpty());
}

}  // namespace
}  // namespace corvane::test
