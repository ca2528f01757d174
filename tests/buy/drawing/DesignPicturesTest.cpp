/*
 * Builds designs in a PreviewTest state and checks the pictures, faces and 3D model descriptions
 * drawn from them, by golden image, by exact pixel size or by cache key. Most tests follow one
 * path: copy a design out of the state, change the copy, put it back with editDesign, choose the
 * kind with showKind, then draw. The drawing functions read the design through
 * designPictureSource(*state) or from the state itself, so the edit and showKind have to come
 * before the drawing. Exact sizes rest on a default single frame of 16.8 × 20 inches and on two
 * pixels per point.
 */
#include "buy/preview/PreviewFixture.h"

#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "buy/drawing/DesignModel3D.h"
#include "buy/drawing/DesignPictures.h"
#include "buy/display/CustomerDisplay.h"
#include "buy/drawing/PreviewGeometry.h"
#include "buy/screen/ProductEntries.h"
#include "buy/state/CustomLayoutLauncher.h"
#include "buy/state/DesignSlots.h"
#include "designer/model/CanvasGeometry.h"
#include "designer/model/LayoutEdits.h"
#include "model/Json.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/StudioCatalogue.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace corvane::test {
namespace {

using namespace buy;

class DesignPicturesTest : public PreviewTest {
protected:
    /// The preview's stage without its overlays: the design fitted to `size` on the grey ground.
    ::testing::AssertionResult previewMatches(const QString& name, QSize size = {360, 280}) {
        return matchesGolden(
            name, size,
            [&](QPainter& p) {
                const QRectF area(QPointF(0, 0), QSizeF(size));
                // The scale comes from the design's outer size, with 28 points kept free on each
                // side. The default 16.8 × 20 inch frame in 360 × 280 is limited by its height:
                // (280 - 56) / 20 = 11.2 points per inch.
                const double ppi = fittedPointsPerInch(area.size(), outerSize(*state));
                paintDesignDrawing(p, area, previewDrawing(designPictureSource(*state), ppi),
                                   designRenderContext(designPictureSource(*state)));
            },
            shapesOnly, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    }
    /// A 2-inch framed collage, grid or layout, with photos in its openings (the second in black and white).
    void fillLayout(CollageDesign& design) {
        design.frameID = frame;
        // Even openings get the landscape photo and odd ones the portrait, so a photo drawn in its
        // neighbour's opening changes the golden image.
        for (std::size_t i = 0; i < 4; ++i) design.setImage(i % 2 ? portrait : landscape, i);
        design.placements[1].blackAndWhite = true;
    }
    /// A wall-art layout of a wide opening and a circle, its background clear or not.
    CustomLayout wallArtLayout(bool transparent) {
        CustomLayout layout;
        layout.kind = ProductKind::artPanel;
        layout.aspectW = 3;
        layout.aspectH = 2;
        layout.transparentBackground = transparent;
        // Cells are fractions of the canvas. The wide one ends at 0.05 + 0.55 = 0.6 and the circle
        // starts at 0.65, which leaves a strip between them where the board shows or, on a clear
        // layout, does not.
        layout.cells = {LayoutCell{QUuid::createUuid(), 0.05, 0.1, 0.55, 0.8},
                        LayoutCell{QUuid::createUuid(), 0.65, 0.25, 0.3, 0.45, CellShape::circle}};
        // This replaces the whole list of custom layouts, so a design has to be given the ID of
        // the layout returned by the latest call.
        store->catalogue().setCustomLayouts({layout});
        return layout;
    }

    void SetUp() override {
        // The base class comes first, because the photos and the frame below are added to what it
        // sets up.
        PreviewTest::SetUp();
        landscape = addPhoto(landscapePhoto(360));
        portrait = addPhoto(portraitPhoto(360));
        frame = addFrame(1.5);
    }

    QUuid landscape, portrait, frame;
};

TEST_F(DesignPicturesTest, EveryKindIsDrawnWithItsOwnProductDrawing) {
    auto single = state->design().single;
    single.frameID = frame;
    single.placement.imageID = portrait;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    showKind(ProductKind::single);
    EXPECT_TRUE(previewMatches("buy-preview-single"));

    auto collage = state->design().collage;
    fillLayout(collage);
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
    showKind(ProductKind::collage);
    EXPECT_TRUE(previewMatches("buy-preview-collage"));

    auto cluster = state->design().cluster;
    cluster.frameID = frame;
    cluster.setImage(portrait, 0);
    // Index 1 is passed over, so the golden image also covers a cluster with a gap between its
    // photos.
    cluster.setImage(landscape, 2);
    cluster.cellMounts = std::map<QString, double>{{"1", 3.0}};
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
    showKind(ProductKind::cluster);
    EXPECT_TRUE(previewMatches("buy-preview-cluster"));

    auto canvas = state->design().canvasDesign;
    canvas.placement.imageID = landscape;
    canvas.placement.zoom = 1.5;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.canvasDesign = canvas; });
    showKind(ProductKind::canvas);
    EXPECT_TRUE(previewMatches("buy-preview-canvas"));
}

TEST_F(DesignPicturesTest, ALayoutSavedFromTheDesignerIsDrawnWithItsPhotosAndWording) {
    // Made as the designer makes it: three boxes of their own proportions, a rounded one, and a text box,
    // on a size-locked canvas; saved through the sheet's Save.
    CustomLayout layout = twoBoxLayout(ProductKind::collage);
    layout.name = QStringLiteral("Trio");
    // The boxes of the ready-made layout are dropped so that indices 0 to 2 below mean the three
    // boxes added here, in that order.
    layout.cells.clear();
    designer::addBox(layout, CellShape::rectangle, 4, 5);
    designer::addBox(layout, CellShape::rounded, 1, 1);
    designer::addBox(layout, CellShape::oval, 3, 2);
    layout.cells[1].x = 0.55;
    layout.cells[2].x = 0.55;
    layout.cells[2].y = 0.6;
    layout.cells[0].y = 0.08;
    designer::addText(layout);
    layout.texts[0].y = 0.8;
    layout.lockSize = true;
    designer::lockSizeFromAspect(layout);
    // The collage is copied only after this save. Writing back a copy taken earlier would undo
    // whatever the save changed in the design, and nothing in this test sets customLayoutID
    // itself.
    saveEditedLayout(*state, layout);
    showKind(ProductKind::collage);
    auto collage = state->design().collage;
    collage.frameID = frame;
    collage.setImage(portrait, 0);
    collage.setImage(landscape, 1);
    collage.setImage(landscape, 2);
    // Wording is stored under the text box's ID in the spelling json::uuidText gives, so the key
    // is built with that same function.
    collage.textValues[json::uuidText(layout.texts[0].id)] = QStringLiteral("The Hendersons");
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.collage = collage; });
    EXPECT_TRUE(previewMatches("buy-preview-designer-layout"));
}

TEST_F(DesignPicturesTest, WallArtOnAClearLayoutHasNoBoardAndNoShadow) {
    for (bool transparent : {false, true}) {
        auto panel = state->design().artPanel;
        // Each pass makes a new layout with a new ID, so the panel is pointed at it again before
        // it is drawn.
        panel.customLayoutID = wallArtLayout(transparent).id;
        panel.mountInches = 1;
        panel.setImage(landscape, 0);
        panel.setImage(portrait, 1);
        state->editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = panel; });
        showKind(ProductKind::artPanel);
        // The shadow is asked of the drawing itself, at an arbitrary 10 points per inch, so a
        // failure here tells a wrong shadow from a golden image that differs elsewhere.
        EXPECT_EQ(previewDrawing(designPictureSource(*state), 10).shadow.isNone(), transparent);
        EXPECT_TRUE(previewMatches(transparent ? "buy-preview-wallart-clear" : "buy-preview-wallart"));
    }
}

TEST_F(DesignPicturesTest, SnapshotsPutTheLongerSideAtTheRequestedLength) {
    showKind(ProductKind::single);  // 16.8 × 20 inches: 45 points per inch at 900
    const QImage picture = renderDesignSnapshot(designPictureSource(*state), 900);
    EXPECT_EQ(picture.devicePixelRatio(), 2);
    // 900 / 20 = 45 points per inch, so the width is 16.8 × 45 = 756 points. At two pixels a point
    // that makes 1512 × 1800.
    EXPECT_EQ(picture.size(), QSize(1512, 1800));
    // At one point per inch the drawing's size in points can be read directly as inches.
    EXPECT_EQ(previewDrawing(designPictureSource(*state), 1).size(), QSizeF(16.8, 20));
}

TEST_F(DesignPicturesTest, TheCustomerDisplayPictureIsDrawnAgainOnlyWhenTheDesignChanges) {
    showKind(ProductKind::single);
    const std::function<QImage()> presentationImage = designerPictures(*state).design;
    const QImage first = presentationImage();
    EXPECT_EQ(first.height(), 2200);  // 1100 points at two pixels each
    // Copies of a QImage that share their pixels have the same cacheKey, while a newly drawn
    // picture gets another one. Equal keys therefore prove that nothing was drawn again, which
    // comparing pixels could not.
    EXPECT_EQ(presentationImage().cacheKey(), first.cacheKey());

    store->catalogue().setFrames({});  // not part of the design: the cached picture stays
    EXPECT_EQ(presentationImage().cacheKey(), first.cacheKey());

    showKind(ProductKind::print);
    const QImage print = presentationImage();
    EXPECT_NE(print.cacheKey(), first.cacheKey());
    showKind(ProductKind::single);
    // Going back to the single frame must not return the print's picture. The key is compared with
    // the print's, the last one handed out, so the test leaves open whether the first picture
    // could be reused.
    EXPECT_NE(presentationImage().cacheKey(), print.cacheKey());
}

TEST_F(DesignPicturesTest, ModelFacesAndUnitsAreSizedFromTheirLongerSide) {
    showKind(ProductKind::artPanel);
    auto panel = state->design().artPanel;
    panel.customLayoutID = wallArtLayout(true).id;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = panel; });
    // A 20 × 10 inch area: the wide opening is 11 × 8 inches, the circle 6 × 4.5.
    const auto panels = wallArtPanelFaces(designPictureSource(*state), {20, 10});
    ASSERT_EQ(panels.size(), 2u);
    // 700 points over 11 inches is 63.64 points per inch, so 8 inches come to 509.09 points.
    // Doubled, that is 1018.18 pixels, rounded up to 1019 so that the face is not cut short.
    EXPECT_EQ(panels[0].sheet.size(), QSize(1400, 1019));  // 700 × 509.09 points
    EXPECT_EQ(panels[1].shape, CellShape::circle);
    EXPECT_EQ(qAlpha(panels[1].sheet.pixel(4, 4)), 0);  // outside the circle
    const auto tiny = wallArtPanelFaces(designPictureSource(*state), {0.3, 0.3});
    // The opening is really 0.165 × 0.24 inches. Each side is raised to 0.5 inch, which makes the
    // sheet square: 0.5 × 700 = 350 points, or 700 pixels.
    EXPECT_EQ(tiny[0].sheet.size(), QSize(700, 700));  // 0.5 inch at 700 points per inch

    // A cluster frame of 10 × 12 inches with a 1-inch moulding: its 8 × 10 inside at 70 points per inch.
    showKind(ProductKind::cluster);
    auto cluster = state->design().cluster;
    cluster.layoutID = QStringLiteral("1x2");
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.cluster = cluster; });
    const QRectF first = clusterOuterSize(*state).openings.at(0);
    // The opening's rectangle is a fraction of the whole cluster, so dividing 10 and 12 inches by
    // its width and height gives the cluster size at which this one frame measures 10 × 12.
    const auto units = clusterUnitFaces(designPictureSource(*state), {10 / first.width(), 12 / first.height()}, 1);
    ASSERT_EQ(units.size(), 2u);
    // The longer inside measure sets the scale: 700 / 10 = 70 points per inch. So 8 × 10 inches
    // become 560 × 700 points, or 1120 × 1400 pixels.
    EXPECT_EQ(units[0].sheet.size(), QSize(1120, 1400));

    const QImage face = singleFrameFace(designPictureSource(*state), 2);  // 16.8 × 20 inches of mount and photo
    // 16.8 inches × 2 points × 2 pixels is 67.2, rounded up to 68, and 20 inches give exactly 80.
    EXPECT_EQ(face.size(), QSize(68, 80));
}

TEST_F(DesignPicturesTest, TheModelFollowsTheKindAndIsRebuiltWhenTheDesignChanges) {
    state->setFramed3D(true);
    showKind(ProductKind::single);
    ASSERT_TRUE(shows3DModel(*state));
    auto model = model3DDesign(*state);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->mode, Frame3DMode::framed);
    EXPECT_EQ(QSizeF(model->innerWInches, model->innerHInches), QSizeF(16.8, 20));
    EXPECT_EQ(model->frameDepthInches, 1.5);
    // The key is kept from before the edit. model3DContentKey gives the same value without
    // building the model, so a change can be noticed cheaply by comparing the two.
    const QVariant key = model->contentKey;
    EXPECT_EQ(model3DContentKey(*state), key);
    auto single = state->design().single;
    single.mountInches = 3;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.single = single; });
    EXPECT_NE(model3DContentKey(*state), key);

    showKind(ProductKind::artPanel);
    EXPECT_EQ(model3DDesign(*state)->mode, Frame3DMode::panel);
    auto panel = state->design().artPanel;
    panel.customLayoutID = wallArtLayout(true).id;
    state->editDesign([&](BuyDesignSnapshot& edited) { edited.artPanel = panel; });
    // The same kind changes mode with its layout: on a clear layout the openings become separate
    // panels instead of one board.
    EXPECT_EQ(model3DDesign(*state)->mode, Frame3DMode::panels);
    showKind(ProductKind::cluster);
    EXPECT_EQ(model3DDesign(*state)->mode, Frame3DMode::cluster);

    showKind(ProductKind::print);
    EXPECT_FALSE(shows3DModel(*state));
    // A print has no model although the 3D setting is still on, so callers have to check the
    // result before they dereference it.
    EXPECT_FALSE(model3DDesign(*state));
    // The kind moves off print first, so that the refusal below comes from the room and not from
    // the print.
    showKind(ProductKind::collage);
    RoomScene room;
    state->session().setSelectedRoom(room);
    EXPECT_FALSE(shows3DModel(*state));  // a room wins over the model
}
}  // namespace
}  // namespace corvane::test
