// The flat album preview: its sizes and one golden per box mode.
#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "render/AlbumPreview.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace corvane;
using namespace corvane::test;

namespace {

AlbumPreview album(AlbumBoxMode mode, double width = 200, double aspect = 1.25) {
    AlbumPreview a;
    a.coverColour = QColor(120, 30, 40);
    a.spineColour = QColor(60, 20, 25);
    a.ribbonColour = QColor(200, 170, 80);
    a.boxColour = QColor(40, 45, 55);
    a.boxMode = mode;
    a.width = width;
    a.aspect = aspect;
    return a;
}

}  // namespace

TEST(AlbumPreview, sizeExamples) {
    AlbumPreview narrow = album(AlbumBoxMode::none, 100, 0.25);
    EXPECT_EQ(narrow.geometry().size, QSizeF(100, 250));  // aspects below 0.4 draw as 0.4
    narrow.aspect = std::nan("");
    EXPECT_EQ(narrow.geometry().size, QSizeF(100, 250));

    AlbumPreview small = album(AlbumBoxMode::none, 60, 1);
    small.showSpine = true;
    const AlbumPreview::Geometry s = small.geometry();
    EXPECT_DOUBLE_EQ(s.spine, 7);  // at least 7 points
    EXPECT_DOUBLE_EQ(s.hinge, 1);  // lines at least a point wide
    EXPECT_DOUBLE_EQ(s.spineEdge, 1);
    EXPECT_DOUBLE_EQ(s.cover.left(), 8);

    const AlbumPreview::Geometry clear = album(AlbumBoxMode::clear, 400, 1).geometry();
    EXPECT_EQ(clear.album, QRectF(20, 20, 360, 360));  // 20 points in from each side of the case
    EXPECT_DOUBLE_EQ(clear.albumCorner, 0.7 * 4.8);
    const AlbumPreview::Geometry solid = album(AlbumBoxMode::solid, 400, 1).geometry();
    EXPECT_EQ(solid.album, QRectF(0, 0, 400, 400));
    EXPECT_DOUBLE_EQ(solid.albumCorner, 4.8);
    // The ribbon tab: 0.1 W by 0.075 H at the right edge's middle, half of it beyond the edge.
    EXPECT_EQ(solid.ribbon, QRectF(380, 185, 40, 30));
}

TEST(AlbumPreview, golden) {
    // None: photo cover, spine and ribbon. Solid: textured cover in a turned box. Clear: a photo cover
    // waiting for its photo, in the case.
    const QImage photo = landscapePhoto();
    AlbumPreview none = album(AlbumBoxMode::none);
    none.usePhotoCover = true;
    none.coverPhoto = photo;
    none.coverPlacement.zoom = 1.2;
    none.showSpine = true;
    none.showRibbon = true;
    AlbumPreview solid = album(AlbumBoxMode::solid);
    solid.coverTexture = materialTexture(QColor(150, 110, 80));
    solid.showSpine = true;
    solid.spineTexture = materialTexture(QColor(90, 60, 40));
    AlbumPreview clear = album(AlbumBoxMode::clear);
    clear.usePhotoCover = true;
    clear.boxColour = QColor(200, 220, 235, 120);
    clear.showRibbon = true;
    for (const auto& [name, preview] :
         {std::pair{QStringLiteral("album-none"), none}, std::pair{QStringLiteral("album-solid"), solid},
          std::pair{QStringLiteral("album-clear"), clear}}) {
        EXPECT_TRUE(matchesGolden(
            name, {260, 210},
            [&](QPainter& p) {
                paintAlbumPreview(p, QRectF(0, 0, 260, 210), preview, RenderContext{1.1, true, 0});
            },
            shapesOnly));
    }
}
