#pragma once
// One framed print at real size (FramedUnit): the mount board with its photo window, the photo, the bevel's
// shadow, the optional keyline and double-mount reveal, and the mitred moulding. A cluster
// (ClusterRender) lays several such units out on a wall area, each with a soft drop shadow. Stateless; any
// thread.

#include "render/MountPaint.h"
#include "render/RenderContext.h"
#include "render/RenderedItems.h"
#include "render/Shapes.h"

#include <QImage>
#include <QRectF>

#include <vector>

class QPainter;

namespace corvane {

struct FramedUnit {
    QSizeF outer;           ///< outer size of the unit, in points
    double frameWidth = 0;  ///< moulding face width, in points
    double mount = 0;       ///< mount border on each side of the photo, in points
    QImage frameSwatch;     ///< null: no moulding is drawn
    QImage image;           ///< the photo
    Placement placement;
    MountStyle mountStyle;
    double ppi = 72;  ///< points per inch; sizes the bevel shadow, keyline and reveal

    /// The area inside the moulding: outer less 2 × frameWidth on each axis, not below 0.
    QSizeF opening() const;
    /// The photo window cut in the mount: opening() less 2 × mount on each axis, not below 0.
    QSizeF aperture() const;
    /// Depth of the bevel's shadow: max(0.06 × ppi, 1) points.
    double bevelShadowDepth() const;
};

/// Draws `unit` in a box of its outer size centred in `target`. The photo's clip edge is hard.
void paintFramedUnit(QPainter& painter, const QRectF& target, const FramedUnit& unit, const RenderContext& context);

struct ClusterRender {
    QSizeF areaInches;            ///< the wall area the cluster occupies
    double mountInches = 0;       ///< mount of every unit that has none of its own
    double frameWidthInches = 0;  ///< moulding width of every unit
    QImage frameSwatch;           ///< shared by all units; null: no mouldings
    std::vector<RenderedCell> cells;
    double pointsPerInch = 72;
    MountStyle mountStyle;

    /// The drawing's size: areaInches × pointsPerInch.
    QSizeF size() const;
    /// The unit of cell `index` and its box, relative to the drawing's top-left corner.
    FramedUnit unit(std::size_t index) const;
    QRectF unitRect(std::size_t index) const;
    /// The drop shadow under every unit: black at 25 %, radius a tenth of an inch, 2 points down.
    Shadow unitShadow() const;
};

/// Draws the cluster in a box of its size centred in `target`, units in cell order (a later unit draws over an
/// earlier one), each where its box says, not clipped to the area. Nothing is drawn for the wall itself.
void paintCluster(QPainter& painter, const QRectF& target, const ClusterRender& cluster, const RenderContext& context);

}  // namespace corvane
