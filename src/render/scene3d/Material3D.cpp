/*
 * Makes the read-only materials that several meshes can share; each function starts from
 * Material3D's defaults, opaque lambert that writes colour and depth, and changes only the fields
 * that differ.
 */
#include "render/scene3d/Material3D.h"

#include "render/GlassImages.h"

namespace corvane {

std::shared_ptr<const Material3D> Material3D::lambert(const QColor& colour) {
    auto m = std::make_shared<Material3D>();
    m->diffuse = colour;
    return m;
}

std::shared_ptr<const Material3D> Material3D::lambertPicture(const QImage& picture, const QColor& fallback) {
    auto m = std::make_shared<Material3D>();
    m->diffuse = fallback;
    m->diffuseImage = picture;
    return m;
}

std::shared_ptr<const Material3D> Material3D::shadowCatcher() {
    auto m = std::make_shared<Material3D>();
    m->lighting = Lighting::constant;
    m->writesColour = false;
    return m;
}

std::shared_ptr<const Material3D> Material3D::glassSheen() {
    auto m = std::make_shared<Material3D>();
    m->lighting = Lighting::constant;
    m->diffuseImage = sheenImage();
    m->blend = Blend::screen;
    // If the sheen wrote depth, surfaces behind it that are drawn later would fail the depth test
    // and disappear.
    m->writesDepth = false;
    return m;
}

QColor whiteLevel(double level) { return QColor::fromRgbF(float(level), float(level), float(level), 1); }

}  // namespace corvane
