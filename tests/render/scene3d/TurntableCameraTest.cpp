// The stage numbers and the user's orbit: the camera keeps looking at its target, stays within its elevation
// limits whatever the drag, and coasts to a stop after a flick.
#include "SceneChecks.h"
#include "render/scene3d/ProductStage.h"
#include "render/scene3d/TurntableCamera.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

TEST(ProductStage, LightsAndCameraOfBothScenes) {
    const ProductStage framed = ProductStage::framed(), album = ProductStage::album();
    EXPECT_DOUBLE_EQ(framed.key.brightness, 0.85);
    EXPECT_DOUBLE_EQ(framed.fill.brightness, 0.3);
    EXPECT_DOUBLE_EQ(framed.ambient, 0.46);
    EXPECT_DOUBLE_EQ(album.fill.brightness, 0.26);
    EXPECT_DOUBLE_EQ(album.ambient, 0.42);
    EXPECT_TRUE(framed.key.castsShadow);
    EXPECT_FALSE(framed.fill.castsShadow);
    EXPECT_EQ(framed.shadowMapSize, 2048);
    EXPECT_DOUBLE_EQ(framed.shadowOpacity, 0.22);
    EXPECT_EQ(framed.target, QVector3D(0, 3.6f, 0));
    EXPECT_EQ(album.cameraPosition, QVector3D(-4.5f, 13.5f, 15.5f));
    EXPECT_EQ(framed.verticalFieldOfView, 32);
    // The key light is tipped 56.25 degrees down and then turned −π/7 about the vertical: it shines down,
    // away from the viewer and to the right, so shadows fall behind the product.
    const QVector3D shine = framed.key.rotation.rotatedVector({0, 0, -1});
    const double down = 56.25 * M_PI / 180;
    EXPECT_TRUE(near(shine,
                     {float(std::cos(down) * std::sin(M_PI / 7)), float(-std::sin(down)),
                      float(-std::cos(down) * std::cos(M_PI / 7))},
                     1e-5f));
    EXPECT_EQ(album.key.rotation, framed.key.rotation);
}

TEST(TurntableCamera, LooksAtItsTargetFromWhereItWasPut) {
    const ProductStage stage = ProductStage::framed();
    const TurntableCamera camera(stage.target, stage.cameraPosition, 2, 88);
    EXPECT_TRUE(near(camera.position(), stage.cameraPosition, 1e-4f));
    EXPECT_TRUE(near(camera.rotation().rotatedVector({0, 0, -1}), (stage.target - stage.cameraPosition).normalized()));
    EXPECT_GT(camera.rotation().rotatedVector({0, 1, 0}).y(), 0) << "up stays up";
    EXPECT_NEAR(camera.elevationDegrees(), 11.58, 0.01);
}

TEST(TurntableCamera, ElevationStaysWithinItsLimits) {
    TurntableCamera camera({0, 0.6f, 0}, {-4.5f, 13.5f, 15.5f}, 2, 88);
    const float distance = float(camera.distance());
    camera.press();
    camera.drag({0, -100000}, 0.016);
    EXPECT_DOUBLE_EQ(camera.elevationDegrees(), 2);
    camera.drag({0, 100000}, 0.016);
    EXPECT_NEAR(camera.elevationDegrees(), 88, 1e-9);
    EXPECT_NEAR((camera.position() - camera.target()).length(), distance, 1e-3);
    EXPECT_GT(camera.rotation().rotatedVector({0, 1, 0}).y(), 0) << "even near overhead";

    // A camera put outside the limits starts at the nearest one.
    EXPECT_DOUBLE_EQ(TurntableCamera({0, 0, 0}, {0, -5, 10}, 2, 88).elevationDegrees(), 2);
}

TEST(TurntableCamera, DraggingTurnsTheModelWithThePointer) {
    TurntableCamera camera({0, 0, 0}, {0, 0, 10}, 2, 88);
    camera.press();
    camera.drag({50, 0}, 0.02);
    EXPECT_LT(camera.position().x(), 0) << "the camera goes left, so the model turns right";
    camera.drag({0, 50}, 0.02);
    EXPECT_GT(camera.elevationDegrees(), 2) << "dragging down shows more of the top";
}

TEST(TurntableCamera, FlickCoastsThenStops) {
    TurntableCamera camera({0, 0, 0}, {0, 3, 10}, 2, 88);
    camera.press();
    for (int i = 0; i < 5; ++i) camera.drag({5, 0}, 0.016);
    const double released = camera.azimuth();
    camera.release(0.01);
    ASSERT_TRUE(camera.isCoasting());
    int steps = 0;
    while (camera.coast(0.016) && steps < 10000) ++steps;
    EXPECT_LT(steps, 400) << "stops within a few seconds";
    EXPECT_LT(camera.azimuth(), released) << "kept turning the same way";

    // A pointer that rested before letting go leaves no motion; a new press stops a coasting turn.
    camera.press();
    camera.drag({20, 0}, 0.016);
    camera.release(0.3);
    EXPECT_FALSE(camera.isCoasting());
    camera.drag({20, 0}, 0.016);
    camera.release(0);
    EXPECT_TRUE(camera.isCoasting());
    camera.press();
    EXPECT_FALSE(camera.isCoasting());
}

TEST(TurntableCamera, CoastingAgainstALimitKeepsTurningSideways) {
    TurntableCamera camera({0, 0, 0}, {0, 3, 10}, 2, 88);
    camera.press();
    for (int i = 0; i < 5; ++i) camera.drag({20, 30}, 0.016);
    camera.release(0);
    for (int i = 0; i < 100; ++i) camera.coast(0.016);
    EXPECT_NEAR(camera.elevationDegrees(), 88, 1e-9);
    const double azimuth = camera.azimuth();
    camera.coast(0.016);
    EXPECT_NE(camera.azimuth(), azimuth);
}
