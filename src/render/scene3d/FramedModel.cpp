/*
 * Assembles mouldings, panes, picture sheets and blocks into one tree of nodes. buildFramedProduct
 * picks the path by mode: a single piece goes through buildFramedNode or buildPanelNode and then
 * standLeaning, while the other modes go through buildUnitNodes, which builds each unit with the
 * same two functions and hangs it upright in front of a backdrop. Sizes are clamped by these two
 * callers and not by the piece builders, which rely on it: the fixed depths of sheet and glass fit
 * only in a deep enough moulding. The names "sheet" and "unit:<index>" are what dropTarget looks
 * for, so both sides must change together.
 */
#include "render/scene3d/FramedModel.h"

#include "render/GlassImages.h"
#include "render/scene3d/MeshBuilders.h"

#include <algorithm>
#include <cmath>

namespace corvane {
namespace {

constexpr double barChamfer = 0.02;
// Depth of the photo sheet behind the moulding's front. The shallowest moulding the callers let
// through is 0.3 deep, which leaves 0.02 behind the sheet.
constexpr double sheetZ = -0.28;

/// The length of one swatch tile along a moulding fw wide: fw × the swatch's longer side ÷ its shorter one,
/// as the 2D moulding drawing tiles it; fw without a usable swatch.
double tileLength(const QImage& swatch, double fw) {
    // A 200 × 50 swatch on a moulding 2 wide gives 2 × 200 / 50 = 8. A null image has sides of 0,
    // so the test below also avoids a division by zero.
    const double shorter = std::min(swatch.width(), swatch.height());
    const double longer = std::max(swatch.width(), swatch.height());
    return shorter > 0 ? fw * longer / shorter : fw;
}

/// One moulding bar of length L: a trapezoid with its long (outer) edge on y = 0 and its short (inner) edge
/// on y = −fw, extruded fd. The swatch repeats along the bar from its outer corner, its top edge on the inner
/// edge, as in the 2D moulding drawing.
SceneNode mouldingBar(double length, double fw, double fd, double tile, const MaterialRef& material) {
    ExtrusionUV uv;
    uv.cap = [length, fw, tile](const QPointF& p) {
        return QVector2D(float((p.x() + length / 2) / tile), float(-p.y() / fw));
    };
    // extrudedMesh reverses this clockwise outline, so `along` counts from the inner left corner.
    // The walls tile at the same length as the caps, with v from 0 at the back to 1 at the front.
    uv.side = [fd, tile](double along, double z) { return QVector2D(float(along / tile), float((z + fd / 2) / fd)); };
    Mesh3D mesh = extrudedMesh({{-length / 2, 0}, {length / 2, 0}, {length / 2 - fw, -fw}, {-length / 2 + fw, -fw}}, fd,
                               barChamfer, uv);
    return meshNode(QString(), std::move(mesh), material);
}

MaterialRef mouldingMaterial(const QImage& swatch) {
    if (swatch.isNull()) return Material3D::lambert(whiteLevel(0.15));
    auto m = std::make_shared<Material3D>();
    m->diffuseImage = swatch;
    // On a bar longer than one tile u passes 1; without repeating, the rest of the bar would show
    // stretched edge pixels.
    m->repeat = true;
    return m;
}

MaterialRef glassMaterial() {
    auto m = std::make_shared<Material3D>();
    m->lighting = Material3D::Lighting::blinn;
    m->diffuse = QColor::fromRgbF(1, 1, 1, 0.06f);
    m->specular = Qt::white;
    m->shininess = 60;
    m->opacity = 0.16;
    m->fresnelExponent = 1.6;
    m->reflection = reflectionImage();
    m->reflectionIntensity = 0.7;
    return m;
}

/// Stands a piece `height` tall and `depth` deep, built front at z = 0, on the floor: scaled by `scale`,
/// its top leaning back, its lowest edge just above the floor.
void standLeaning(SceneNode& node, double height, double depth, double scale) {
    node.scale = QVector3D(float(scale), float(scale), float(scale));
    node.rotation = eulerRotation(-framedTilt, 0, 0);
    // Leaning back makes the bottom back edge the lowest, at −height/2 · cos − depth · sin before
    // the move, so the piece is raised by just that and 0.001 more. For height 12, depth 1 and
    // scale 2/3 this is 3.993 + 0.040 + 0.001 = 4.034. Leaving out the depth term would sink the
    // back edge into the floor.
    const double y = 0.5 * height * scale * std::cos(framedTilt) + depth * scale * std::sin(framedTilt) + 0.001;
    node.position = QVector3D(0, float(y), 0);
}

}  // namespace

// A comparison with NaN is false and so yields `least`; std::max(value, least) would let the NaN
// through into the meshes.
double atLeast(double value, double least) { return value >= least ? value : least; }

Frame3DParams Frame3DDesign::params() const {
    Frame3DParams p;
    p.mode = mode;
    // The sheet and clusterUnits functions are neither called nor compared here, so a changed
    // picture is noticed only through this key.
    p.key = contentKey;
    p.innerW = innerWInches;
    p.innerH = innerHInches;
    p.frameW = frameWidthInches;
    p.frameD = frameDepthInches;
    p.panelD = panelDepthInches;
    if (!frameSwatch.isNull()) p.swatchID = frameSwatch.cacheKey();
    return p;
}

SceneNode buildFramedNode(double iw, double ih, double fw, double fd, const QImage& picture, const QImage& swatch) {
    const double ow = iw + 2 * fw, oh = ih + 2 * fw;
    const MaterialRef moulding = mouldingMaterial(swatch);
    const double tile = tileLength(swatch, fw);
    const double pi = M_PI;

    SceneNode group;
    struct Bar {
        double length, angle;
        QVector3D position;
    };
    // Each bar is modelled as the top one, outer edge up, and turned about z until that edge faces
    // outward: −90° takes +y to +x for the right bar. Horizontal bars are ow long and vertical
    // ones oh, so their 45° ends meet at the corners. The mesh is centred in z, and −fd / 2 brings
    // its front to z = 0.
    const Bar bars[] = {{ow, 0, QVector3D(0, float(oh / 2), float(-fd / 2))},
                        {ow, pi, QVector3D(0, float(-oh / 2), float(-fd / 2))},
                        {oh, -pi / 2, QVector3D(float(ow / 2), 0, float(-fd / 2))},
                        {oh, pi / 2, QVector3D(float(-ow / 2), 0, float(-fd / 2))}};
    for (const Bar& b : bars) {
        SceneNode& bar = group.add(mouldingBar(b.length, fw, fd, tile, moulding));
        bar.rotation = eulerRotation(0, 0, b.angle);
        bar.position = b.position;
    }

    // The bars, glass, sheen and backing have empty names, so a drop that meets the glass first
    // still resolves to the photo behind it.
    SceneNode& sheet = group.add(
        meshNode(QStringLiteral("sheet"), planeMesh(iw, ih), Material3D::lambertPicture(picture, whiteLevel(0.94))));
    sheet.position = QVector3D(0, 0, float(sheetZ));

    SceneNode& glass = group.add(meshNode(QString(), planeMesh(iw, ih), glassMaterial()));
    // From the front the planes lie at −0.055 (sheen), −0.06 (glass) and −0.28 (sheet), apart so
    // that no two share a plane. The panes cast no shadow, which would otherwise darken the photo.
    glass.position = QVector3D(0, 0, -0.06f);
    glass.castsShadow = false;

    SceneNode& sheen = group.add(meshNode(QString(), planeMesh(iw, ih), Material3D::glassSheen()));
    sheen.position = QVector3D(0, 0, -0.055f);
    sheen.castsShadow = false;

    auto backingMaterial = std::make_shared<Material3D>();
    backingMaterial->diffuse = whiteLevel(0.35);
    // planeMesh faces forward only, so a view from behind needs both sides drawn. The plane ends
    // 0.05 short of the outer edge, hidden by the moulding, yet reaches past the glazed opening by
    // fw − 0.05.
    backingMaterial->doubleSided = true;
    SceneNode& backing = group.add(meshNode(QString(), planeMesh(ow - 0.1, oh - 0.1), backingMaterial));
    // 0.02 inside the back of the moulding, but never level with the photo sheet: at the shallowest moulding
    // (0.3) the two would share a plane and fight over every pixel.
    backing.position = QVector3D(0, 0, float(std::min(0.02 - fd, sheetZ - 0.01)));
    return group;
}

SceneNode buildPanelNode(double w, double h, double d, const QImage& picture, CellShape shape) {
    const MaterialRef side = Material3D::lambert(whiteLevel(0.93));
    const MaterialRef face = Material3D::lambertPicture(picture, whiteLevel(0.94));
    const MaterialRef back = Material3D::lambert(whiteLevel(0.5));
    const QVector3D footprint(float(w), float(h), 1);

    SceneNode group;
    if (shape == CellShape::oval || shape == CellShape::circle) {
        // A circle of diameter 1 stretched to w × h by the node's scale. Hits come in coordinates
        // before that scale, so the block and the picture plane both measure 1 × 1 for a drop.
        // Without a picture this block is the only sheet.
        SceneNode& block =
            group.add(meshNode(QStringLiteral("sheet"), extrudedMesh(ellipseOutline(1, 1, 0.005), d), side));
        block.scale = footprint;
        block.position = QVector3D(0, 0, float(-d / 2));
        if (!picture.isNull()) {
            // The full rectangle: the picture's own transparency decides how much of it shows.
            SceneNode& front = group.add(meshNode(QStringLiteral("sheet"), planeMesh(1, 1), face));
            front.scale = footprint;
            // Slightly in front of the block's face at z = 0, so the two do not fight over the
            // same pixels.
            front.position = QVector3D(0, 0, 0.006f);
        }
    } else {
        // Materials go by box slot: the picture on slot 0, the front, the darker grey on slot 2,
        // the back, and the pale side colour on the rest.
        SceneNode& block =
            group.add(meshNode(QStringLiteral("sheet"), boxMesh(w, h, d), {face, side, back, side, side, side}));
        block.position = QVector3D(0, 0, float(-d / 2));
    }
    return group;
}

void buildUnitNodes(SceneNode& product, const Frame3DDesign& design) {
    const double W = atLeast(design.innerWInches, 1), H = atLeast(design.innerHInches, 1);
    const double fwc = atLeast(design.frameWidthInches, 0.2), fdc = atLeast(design.frameDepthInches, 0.3);
    const double pdc = atLeast(design.panelDepthInches, 0.2);
    const bool panels = design.mode == Frame3DMode::panels;
    const double depth = panels ? pdc : fdc;
    const double s = 8 / std::max(W, H);

    SceneNode& backdrop =
        product.add(meshNode(QString(), planeMesh(W * s + 10, H * s + 8), Material3D::shadowCatcher()));
    // Half its own height up, so its lower edge meets the floor, and 0.02 behind the backs of the
    // units, which reach −depth × s.
    backdrop.position = QVector3D(0, float((H * s + 8) / 2), float(-0.02 - depth * s));
    backdrop.castsShadow = false;

    // Calling an empty std::function would throw; without one the product holds just the backdrop.
    const std::vector<Frame3DUnit> units = design.clusterUnits ? design.clusterUnits() : std::vector<Frame3DUnit>{};
    for (std::size_t i = 0; i < units.size(); ++i) {
        const QRectF& r = units[i].rect;
        const double uw = W * r.width(), uh = H * r.height();
        // A unit's rectangle is its outer size, so a framed unit gives up the moulding on both
        // sides: 20 wide with a moulding of 1 leaves 18 glazed. The floor of 0.5 can make a tiny
        // unit larger than its rectangle.
        SceneNode unit = panels
                             ? buildPanelNode(atLeast(uw, 0.5), atLeast(uh, 0.5), pdc, units[i].sheet, units[i].shape)
                             : buildFramedNode(atLeast(uw - 2 * fwc, 0.5), atLeast(uh - 2 * fwc, 0.5), fwc, fdc,
                                               units[i].sheet, design.frameSwatch);
        unit.name = QStringLiteral("unit:%1").arg(i);
        unit.scale = QVector3D(float(s), float(s), float(s));
        // Rectangles count y downwards, the scene upwards, hence the swapped subtraction for y.
        // With W = 40 and H = 20, s is 0.2, and a unit centred at (0.25, 0.5) lands at x = −2, y =
        // 2 + 1.2 = 3.2. The 1.2 lifts the arrangement off the floor.
        unit.position = QVector3D(float(s * W * (r.center().x() - 0.5)),
                                  float(H * s / 2 + 1.2 + s * H * (0.5 - r.center().y())), 0);
        product.add(std::move(unit));
    }
}

SceneNode buildFramedProduct(const Frame3DDesign& design) {
    SceneNode product;
    product.name = QStringLiteral("product");
    switch (design.mode) {
        case Frame3DMode::panels:
        case Frame3DMode::cluster:
            buildUnitNodes(product, design);
            break;
        case Frame3DMode::framed: {
            const double iw = atLeast(design.innerWInches, 1), ih = atLeast(design.innerHInches, 1);
            const double fw = atLeast(design.frameWidthInches, 0.2), fd = atLeast(design.frameDepthInches, 0.3);
            const QImage picture = design.sheet ? design.sheet() : QImage();
            SceneNode node = buildFramedNode(iw, ih, fw, fd, picture, design.frameSwatch);
            // Must match the outer size inside buildFramedNode, since standLeaning derives the
            // floor contact from it. The moulding counts towards the 8 units: 16 × 20 glazed with
            // a moulding of 1 is 18 × 22, scaled by 8 / 22.
            const double ow = iw + 2 * fw, oh = ih + 2 * fw;
            standLeaning(node, oh, fd, 8 / std::max(ow, oh));
            product.add(std::move(node));
            break;
        }
        case Frame3DMode::panel: {
            const double w = atLeast(design.innerWInches, 1), h = atLeast(design.innerHInches, 1);
            const double d = atLeast(design.panelDepthInches, 0.2);
            const QImage picture = design.sheet ? design.sheet() : QImage();
            SceneNode node = buildPanelNode(w, h, d, picture, CellShape::rectangle);
            standLeaning(node, h, d, 8 / std::max(w, h));
            product.add(std::move(node));
            break;
        }
    }
    return product;
}

}  // namespace corvane
