#pragma once
// Where a photo dropped on the framed 3D model lands: a point on a photo sheet, one unit of a panels or
// cluster arrangement, or nothing. The scene view picks every model part under the drop point; dropTarget
// turns those hits into the target. Pure; any thread.

#include "render/scene3d/SceneNode.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <span>

namespace corvane {

struct Frame3DDropTarget {
    enum class Kind { none, sheetPoint, unit };

    Kind kind = Kind::none;
    /// sheetPoint: x from 0 at the sheet's left edge to 1 at its right, y from 0 at its top to 1 at its bottom.
    QPointF point;
    /// unit: the index in the design's unit list.
    qint64 unit = 0;

    static Frame3DDropTarget none() { return {}; }
    static Frame3DDropTarget sheetPoint(QPointF p) { return {Kind::sheetPoint, p, 0}; }
    static Frame3DDropTarget unitIndex(qint64 index) { return {Kind::unit, {}, index}; }
    bool operator==(const Frame3DDropTarget&) const = default;
};

/// One part under the drop point: the path from the product's root to the node hit, and the hit in that
/// node's own coordinates (before its own transform).
struct SceneHit {
    std::vector<const SceneNode*> path;
    QVector3D localPosition;
};

/// The index in a node name "unit:" followed by a decimal integer (optional sign, digits only, within 64
/// bits); absent for any other name.
std::optional<qint64> unitIndex(const QString& name);

/// The target of hits ordered nearest first: the first hit inside a unit node (walking from the node hit up
/// through its parents) gives that unit; else the first hit on a node named "sheet" with a mesh at least 0.01
/// across both ways gives the point on it, clamped to 0…1; else none.
Frame3DDropTarget dropTarget(std::span<const SceneHit> hits);

}  // namespace corvane
