// Every framed and album mode rendered through Qt Quick 3D: a solid model with a floor shadow on a clear
// background, its silhouette as in the reference, and pictures the right way round on every face.
#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "ViewFixtures.h"
#include "render/display/scene3d/Album3DView.h"
#include "render/display/scene3d/Frame3DView.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>

using namespace corvane;
using namespace corvane::display;
using namespace corvane::test;

namespace {

QImage quadrants() {
    QImage image(400, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.fillRect(0, 0, 200, 200, QColor(230, 20, 20));
    p.fillRect(200, 0, 200, 200, QColor(20, 200, 30));
    p.fillRect(0, 200, 200, 200, QColor(20, 40, 230));
    p.fillRect(200, 200, 200, 200, QColor(240, 220, 10));
    return image;
}

/// The floor shadow of the model on show. The key light shines from the default viewpoint's side, so the
/// shadow of a piece standing upright or of an album lying flat falls behind it, hidden from there: it is
/// measured from the far side, the camera turned half round.
qint64 shadowFromBehind(ProductSceneView& view) {
    const TurntableCamera front = view.turntable();
    view.turntable().orbit(M_PI, 0);
    view.applyCamera();
    const qint64 shadow = coverage(renderOf(view)).shadow;
    view.turntable() = front;
    view.applyCamera();
    return shadow;
}

/// The four quadrants of the test picture lie where an upright picture puts them: red left of green and
/// above blue, yellow right of blue and below green.
void expectUpright(const QImage& image) {
    const Spot red = spotOf(image, reddish), green = spotOf(image, greenish);
    const Spot blue = spotOf(image, bluish), yellow = spotOf(image, yellowish);
    for (const Spot* s : {&red, &green, &blue, &yellow}) ASSERT_GT(s->count, 200);
    EXPECT_LT(red.centre.x(), green.centre.x());
    EXPECT_LT(red.centre.y(), blue.centre.y());
    EXPECT_LT(blue.centre.x(), yellow.centre.x());
    EXPECT_LT(green.centre.y(), yellow.centre.y());
}

}  // namespace

TEST(SceneViewRender, EveryFramedModeStandsOnItsShadowOnAClearBackground) {
    const std::pair<const char*, Frame3DDesign> modes[] = {{"scene3d-framed", framedPrintDesign()},
                                                           {"scene3d-panel", wallArtPanelDesign()},
                                                           {"scene3d-panels", wallArtPanelsDesign()},
                                                           {"scene3d-cluster", clusterDesign()}};
    for (const auto& [name, design] : modes) {
        SCOPED_TRACE(name);
        auto* view = new Frame3DView;
        const auto window = showInWindow(view);
        ASSERT_TRUE(view->hasStage());
        view->setDesign(design);
        const QImage image = renderOf(*view);
        const Coverage c = coverage(image);
        EXPECT_TRUE(c.clearCorners);
        EXPECT_GT(c.solid, 12000);
        EXPECT_GT(shadowFromBehind(*view), 1500) << "a shadow on the floor";
        EXPECT_TRUE(matchesGoldenSilhouette(QString::fromLatin1(name), image, 0.95));
    }
}

TEST(SceneViewRender, EveryAlbumModeLiesOnItsShadowOnAClearBackground) {
    const std::pair<const char*, AlbumBoxMode> modes[] = {{"scene3d-album-none", AlbumBoxMode::none},
                                                          {"scene3d-album-solid", AlbumBoxMode::solid},
                                                          {"scene3d-album-clear", AlbumBoxMode::clear}};
    for (const auto& [name, box] : modes) {
        SCOPED_TRACE(name);
        auto* view = new Album3DView;
        const auto window = showInWindow(view);
        view->setDesign(albumDesign(box));
        const QImage image = renderOf(*view);
        const Coverage c = coverage(image);
        // The solid lid stands beside the box, reaching past the top right corner of a 4:3 view.
        EXPECT_TRUE(c.clearCorners || box == AlbumBoxMode::solid);
        EXPECT_GT(c.solid, 12000);
        EXPECT_GT(shadowFromBehind(*view), 1500) << "a shadow on the floor";
        EXPECT_TRUE(matchesGoldenSilhouette(QString::fromLatin1(name), image, 0.95));
    }
}

TEST(SceneViewRender, PicturesAreUprightOnSheetsBlocksAndCovers) {
    const QImage picture = quadrants();
    auto* frame = new Frame3DView;
    const auto frameWindow = showInWindow(frame);
    Frame3DDesign framed = framedPrintDesign();
    framed.sheet = [picture] { return picture; };
    framed.innerWInches = framed.innerHInches = 20;
    frame->setDesign(framed);
    expectUpright(renderOf(*frame));

    Frame3DDesign panel = wallArtPanelDesign();
    panel.sheet = [picture] { return picture; };
    panel.innerWInches = panel.innerHInches = 20;
    frame->setDesign(panel);
    expectUpright(renderOf(*frame));

    // The album's cover lies face up with the picture's top at the far side: from the camera above and in
    // front, still upright on screen.
    auto* album = new Album3DView;
    const auto albumWindow = showInWindow(album);
    Album3DDesign cover = albumDesign(AlbumBoxMode::none);
    cover.coverPhoto = picture;
    cover.aspect = 1;
    cover.showSpine = false;
    cover.showRibbon = false;
    album->setDesign(cover);
    expectUpright(renderOf(*album));
}

TEST(SceneViewRender, EmptyStageIsClear) {
    auto* view = new Frame3DView;
    const auto window = showInWindow(view);
    const Coverage c = coverage(renderOf(*view));
    EXPECT_TRUE(c.clearCorners);
    EXPECT_EQ(c.solid, 0);
    EXPECT_EQ(c.shadow, 0);
}
