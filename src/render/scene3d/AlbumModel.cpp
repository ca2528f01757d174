#include "render/scene3d/AlbumModel.h"

#include "render/CroppedImage.h"
#include "render/GlassImages.h"
#include "render/scene3d/FramedModel.h"
#include "render/scene3d/MeshBuilders.h"

#include <QPainter>

#include <cmath>

namespace corvane {
namespace {

constexpr double coverWidthPixels = 1400;
constexpr double slabHeight = 0.28;
constexpr double rimWidth = 1.04;
constexpr double rimHeight = 0.62;
constexpr double lidThickness = 0.13;

std::optional<qint64> identity(const QImage& image) {
    if (image.isNull()) return std::nullopt;
    return image.cacheKey();
}

QVector3D at(double x, double y, double z) { return QVector3D(float(x), float(y), float(z)); }

/// A swatch repeated `repeats` times across each face, or the plain colour.
MaterialRef swatchMaterial(const QColor& colour, const QImage& texture, float repeats = 4) {
    auto m = std::make_shared<Material3D>();
    m->diffuse = colour;
    if (!texture.isNull()) {
        m->diffuseImage = texture;
        m->repeat = true;
        m->uvScale = QVector2D(repeats, repeats);
    }
    return m;
}

MaterialRef coverMaterial(const Album3DDesign& design) {
    return swatchMaterial(design.coverColour, design.coverTexture);
}

MaterialRef coverFaceMaterial(const Album3DDesign& design, double faceAspect) {
    if (design.usePhotoCover && !design.coverPhoto.isNull()) {
        const QImage picture =
            renderCoverImage(design.coverPhoto, design.coverPlacement, faceAspect, design.bwContrast);
        if (!picture.isNull()) return Material3D::lambertPicture(picture, design.coverColour);
    }
    return swatchMaterial(design.coverColour, design.coverTexture, 3);
}

MaterialRef albumGlassMaterial() {
    auto m = std::make_shared<Material3D>();
    m->lighting = Material3D::Lighting::blinn;
    m->diffuse = QColor::fromRgbF(1, 1, 1, 0.1f);
    m->specular = Qt::white;
    m->shininess = 60;
    m->opacity = 0.22;
    m->fresnelExponent = 1.6;
    m->doubleSided = true;
    m->reflection = reflectionImage();
    m->reflectionIntensity = 0.8;
    return m;
}

/// A flat sheet lying face up, its picture's top edge at −z.
SceneNode lyingPlane(double w, double h, const MaterialRef& material, const QVector3D& position) {
    SceneNode node = meshNode(QString(), planeMesh(w, h), material);
    node.rotation = eulerRotation(-M_PI / 2, 0, 0);
    node.position = position;
    return node;
}

}  // namespace

Album3DParams Album3DDesign::params() const {
    return {identity(coverPhoto),   coverPlacement, usePhotoCover, coverColour,
            identity(coverTexture), showSpine,      spineColour,   identity(spineTexture),
            ribbonColour,           showRibbon,     boxMode,       boxColour,
            identity(boxTexture),   aspect,         bwContrast};
}

AlbumDimensions AlbumDimensions::of(const Album3DDesign& design) {
    AlbumDimensions d;
    const double a = design.aspect;
    if (a >= 1) {
        d.W = 8;
        d.H = 8 / a;
    } else {
        d.W = 8 * atLeast(a, 0.4);
        d.H = 8;
    }
    d.S = design.showSpine ? 0.275 : 0;
    d.R = design.boxMode != AlbumBoxMode::none ? slabHeight : 0;
    d.BW = d.W + d.S + 2.32;
    d.BL = d.H + 2.32;
    d.band = design.showSpine ? 0.72 : 0;
    return d;
}

QImage renderCoverImage(const QImage& photo, const Placement& placement, double aspect, double contrast) {
    if (photo.isNull()) return {};
    const int height = std::max(1, int(std::lround(coverWidthPixels / atLeast(aspect, 0.1))));
    QImage cover(int(coverWidthPixels), height, QImage::Format_ARGB32_Premultiplied);
    cover.fill(Qt::transparent);
    QPainter painter(&cover);
    RenderContext context;
    context.bwContrast = contrast;
    paintCroppedImage(painter, QRectF(0, 0, cover.width(), cover.height()), photo, placement, context);
    painter.end();
    return cover;
}

QColor darkened(const QColor& colour, double amount) {
    const QColor rgb = colour.isValid() ? colour.toRgb() : QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    const float keep = float(1 - amount);
    return QColor::fromRgbF(rgb.redF() * keep, rgb.greenF() * keep, rgb.blueF() * keep, 1);
}

SceneNode makeBoxTray(const AlbumDimensions& d, const Album3DDesign& design) {
    const MaterialRef box = swatchMaterial(design.boxColour, design.boxTexture);
    const MaterialRef floor = swatchMaterial(darkened(design.boxColour, 0.12), design.boxTexture);

    SceneNode tray;
    SceneNode& slab =
        tray.add(meshNode(QString(), boxMesh(d.BW, slabHeight, d.BL, 0.03), {box, box, box, box, floor, box}));
    slab.position = at(0, slabHeight / 2, 0);

    // Each wall is a trapezoid laid flat, its long edge on the slab's outer edge and its short edge 1.04
    // inside, so that neighbours meet in 45-degree mitres.
    struct Wall {
        double length, yaw;
        QVector3D position;
    };
    const double y = slabHeight + rimHeight / 2;
    const Wall walls[] = {{d.BW, 0, at(0, y, d.BL / 2)},
                          {d.BW, M_PI, at(0, y, -d.BL / 2)},
                          {d.BL, M_PI / 2, at(d.BW / 2, y, 0)},
                          {d.BL, -M_PI / 2, at(-d.BW / 2, y, 0)}};
    for (const Wall& w : walls) {
        const double l = w.length;
        SceneNode& wall = tray.add(meshNode(
            QString(),
            extrudedMesh({{-l / 2, 0}, {l / 2, 0}, {l / 2 - rimWidth, -rimWidth}, {-l / 2 + rimWidth, -rimWidth}},
                         rimHeight, 0.015),
            box));
        wall.rotation = eulerRotation(M_PI / 2, w.yaw, 0);
        wall.position = w.position;
    }
    return tray;
}

SceneNode makeAlbumBlock(const AlbumDimensions& d, const Album3DDesign& design) {
    const MaterialRef page = Material3D::lambert(QColor::fromRgbF(0.96f, 0.95f, 0.92f));
    const MaterialRef cover = coverMaterial(design);
    const MaterialRef spine = design.showSpine ? swatchMaterial(design.spineColour, design.spineTexture) : cover;
    const double top = d.R + d.T + 0.004;

    SceneNode album;
    SceneNode& block =
        album.add(meshNode(QString(), boxMesh(d.W, d.T, d.H, 0.04), {page, page, page, spine, cover, cover}));
    block.position = at(0, d.R + d.T / 2, 0);
    if (design.showSpine) {
        album.add(lyingPlane(0.72, 0.995 * d.H, spine, at(-d.W / 2 + 0.36, top, 0)));
        SceneNode& roll = album.add(meshNode(QString(), cylinderMesh(d.T / 2, d.H, 64), spine));
        roll.rotation = eulerRotation(M_PI / 2, 0, 0);
        roll.position = at(-d.W / 2, d.R + d.T / 2, 0);
    }
    const double faceW = (d.W - d.band) * 0.998, faceH = 0.995 * d.H;
    album.add(lyingPlane(faceW, faceH, coverFaceMaterial(design, (d.W - d.band) / d.H), at(d.band / 2, top, 0)));
    return album;
}

SceneNode makeRibbon(const AlbumDimensions& d, const Album3DDesign& design) {
    SceneNode ribbon = meshNode(QString(), boxMesh(0.85, 0.05, 0.5, 0.025), Material3D::lambert(design.ribbonColour));
    ribbon.position = at(d.W / 2 - 0.1, d.R + d.T + 0.02, 0);
    ribbon.rotation = eulerRotation(0, 0, 0.16);
    return ribbon;
}

SceneNode makeSolidLid(const AlbumDimensions& d, const Album3DDesign& design) {
    SceneNode lid;
    lid.position = at(d.BW / 2 + 1.4, 0.36 * d.BL, 0);
    lid.rotation = eulerRotation(0, 0, M_PI / 2.35);
    SceneNode& slab = lid.add(meshNode(QString(), boxMesh(d.BW, lidThickness, d.BL, 0.04),
                                       swatchMaterial(design.boxColour, design.boxTexture)));
    slab.position = at(0, lidThickness / 2, 0);
    return lid;
}

SceneNode makeClearLid(const AlbumDimensions& d) {
    SceneNode lid;
    SceneNode& glass = lid.add(meshNode(QString(), boxMesh(d.BW, lidThickness, d.BL, 0.04), albumGlassMaterial()));
    glass.position = at(0, 0.965, 0);
    glass.castsShadow = false;
    SceneNode& sheen = lid.add(lyingPlane(d.BW, d.BL, Material3D::glassSheen(), at(0, 1.034, 0)));
    sheen.castsShadow = false;
    const MaterialRef post = Material3D::lambert(whiteLevel(0.96));
    const double px = d.BW / 2 - 0.52, pz = d.BL / 2 - 0.52;
    for (const auto& [sx, sz] : {std::pair{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}) {
        SceneNode& p = lid.add(meshNode(QString(), cylinderMesh(0.22, lidThickness + 0.02, 48), post));
        p.position = at(sx * px, 0.965, sz * pz);
    }
    return lid;
}

SceneNode buildAlbumProduct(const Album3DDesign& design) {
    const AlbumDimensions d = AlbumDimensions::of(design);
    SceneNode product;
    product.name = QStringLiteral("product");
    const bool boxed = design.boxMode != AlbumBoxMode::none;
    if (boxed) product.add(makeBoxTray(d, design));
    SceneNode& album = product.add(makeAlbumBlock(d, design));
    album.position = at(d.S / 2, 0, 0);
    if (design.showRibbon) {
        SceneNode& ribbon = product.add(makeRibbon(d, design));
        ribbon.position += at(d.S / 2, 0, 0);
    }
    if (design.boxMode == AlbumBoxMode::solid) product.add(makeSolidLid(d, design));
    if (design.boxMode == AlbumBoxMode::clear) product.add(makeClearLid(d));
    return product;
}

}  // namespace corvane
