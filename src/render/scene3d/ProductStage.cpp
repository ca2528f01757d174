#include "render/scene3d/ProductStage.h"

#include "render/scene3d/SceneNode.h"

#include <cmath>

namespace corvane {
namespace {

ProductStage common() {
    ProductStage stage;
    stage.key.rotation = eulerRotation(-5 * M_PI / 16, -M_PI / 7, 0);
    stage.key.brightness = lightBrightness(850);
    stage.key.castsShadow = true;
    // The soft edge of a shadow blurred over 18 points with 24 samples.
    stage.shadowBlur = 18;
    return stage;
}

}  // namespace

ProductStage ProductStage::framed() {
    ProductStage stage = common();
    stage.fill.rotation = eulerRotation(-0.6283185307179586, 2.5132741228718345, 0);
    stage.fill.brightness = lightBrightness(300);
    stage.ambient = lightBrightness(460);
    stage.target = QVector3D(0, 3.6f, 0);
    stage.cameraPosition = QVector3D(-4.5f, 7.5f, 18.5f);
    return stage;
}

ProductStage ProductStage::album() {
    ProductStage stage = common();
    stage.fill.rotation = eulerRotation(-M_PI / 4, 3 * M_PI / 4, 0);
    stage.fill.brightness = lightBrightness(260);
    stage.ambient = lightBrightness(420);
    stage.target = QVector3D(0, 0.6f, 0);
    stage.cameraPosition = QVector3D(-4.5f, 13.5f, 15.5f);
    return stage;
}

}  // namespace corvane
