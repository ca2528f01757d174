#pragma once
// The 3D model of a framed product for the Buy screen: one framed print, one wall-art block, several blocks,
// or a wall cluster of framed prints. Frame3DDesign is what the Buy screen passes; buildFramedProduct turns
// it into the node named "product" that the framed scene view shows. Every piece is built in inches with its
// front at z = 0 and then scaled so that its longer side is 8 scene units: sizes reach the scene only as
// proportions. Pure functions on the calling thread (the Buy screen's, the main thread).

#include "model/CustomLayout.h"
#include "render/scene3d/SceneNode.h"

#include <QImage>
#include <QRectF>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace corvane {

enum class Frame3DMode {
    framed,   ///< one framed print
    panel,    ///< one wall-art block
    panels,   ///< one block per unit
    cluster,  ///< one framed print per unit
};

/// One unit of the panels and cluster modes.
struct Frame3DUnit {
    QRectF rect;   ///< in the unit square of the whole arrangement, y downwards
    QImage sheet;  ///< the unit's face picture; null: none
    CellShape shape = CellShape::rectangle;
};

/// The rebuild key: everything that changes the model, pictures stood for by the caller's content key and
/// the swatch by its image identity (QImage::cacheKey: a copy of the same image is the same, a new image
/// with the same pixels is not). Sizes are compared exactly, unclamped.
struct Frame3DParams {
    Frame3DMode mode = Frame3DMode::framed;
    QVariant key;
    double innerW = 0;
    double innerH = 0;
    double frameW = 0;
    double frameD = 0;
    double panelD = 0;
    std::optional<qint64> swatchID;

    bool operator==(const Frame3DParams&) const = default;
};

struct Frame3DDesign {
    Frame3DMode mode = Frame3DMode::framed;
    /// The caller's fingerprint of everything that changes the pictures; a new value forces a rebuild.
    QVariant contentKey;
    /// Framed: the glazed area (photo plus mount); panel: the block; panels and cluster: the arrangement.
    double innerWInches = 0;
    double innerHInches = 0;
    double frameWidthInches = 0;  ///< moulding width (framed, cluster)
    double frameDepthInches = 0;  ///< moulding depth, front to back (framed, cluster)
    QImage frameSwatch;           ///< moulding texture; null: a plain dark moulding
    double panelDepthInches = 0;  ///< block depth (panel, panels)
    /// The picture of the glazed area (framed) or the block's face (panel); called only while building.
    std::function<QImage()> sheet;
    /// The units of the panels and cluster modes; called only while building.
    std::function<std::vector<Frame3DUnit>()> clusterUnits;

    Frame3DParams params() const;
};

/// `value`, or `least` when it is below `least` or not a number.
double atLeast(double value, double least);

/// One framed print in inches: iw × ih glazed, a moulding fw wide and fd deep filling z from −fd to 0. The
/// group's children in order: top, bottom, right and left bars, "sheet", glass, sheen, backing.
SceneNode buildFramedNode(double iw, double ih, double fw, double fd, const QImage& picture, const QImage& swatch);

/// One block w × h × d in inches, its front at z = 0; rectangles and rounded rectangles are boxes, ovals and
/// circles extruded ellipses with the picture on a plane just in front.
SceneNode buildPanelNode(double w, double h, double d, const QImage& picture, CellShape shape);

/// Adds to `product` a backdrop that only takes shadows, then one node "unit:<index>" per unit of
/// `design.clusterUnits`, scaled and placed upright on the floor.
void buildUnitNodes(SceneNode& product, const Frame3DDesign& design);

/// The node named "product" for `design`, ready to add to the scene's root.
SceneNode buildFramedProduct(const Frame3DDesign& design);

/// The lean of a single framed piece or panel: its top tilts back by this many radians.
inline constexpr double framedTilt = 0.06;

}  // namespace corvane
