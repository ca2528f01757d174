/*
 * Draws single framed prints and clusters of them. A FramedUnit is sized from the outside in: the
 * moulding is taken off the outer size to get the opening, then the mount to get the aperture, and
 * paintFramedUnit paints these boxes around a shared centre. A ClusterRender turns each cell's
 * fractions of the wall area into such a unit and its box, and paintCluster draws a shadow and
 * then the unit for each cell in turn.
 */
#include "render/FramedUnit.h"

#include "render/CroppedImage.h"
#include "render/MitredFrame.h"
#include "render/PaintSupport.h"

#include <QPainter>

#include <algorithm>

namespace corvane {
namespace {

// Takes the border off both sides of each axis, so 100 by 80 with a border of 45 gives 10 by 0; an
// axis that would go negative stops at 0 and the size counts as empty.
QSizeF inset(QSizeF size, double border) {
    return {std::max(size.width() - 2 * border, 0.0), std::max(size.height() - 2 * border, 0.0)};
}

}  // namespace

QSizeF FramedUnit::opening() const { return inset(outer, frameWidth); }

QSizeF FramedUnit::aperture() const { return inset(opening(), mount); }

double FramedUnit::bevelShadowDepth() const { return std::max(0.06 * ppi, 1.0); }

void paintFramedUnit(QPainter& painter, const QRectF& target, const FramedUnit& unit, const RenderContext& context) {
    const QRectF box = centredIn(target, unit.outer);
    const QPointF centre = box.center();
    const QSizeF opening = unit.opening();
    const QSizeF aperture = unit.aperture();

    if (!opening.isEmpty()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(centredRect(centre, opening), unit.mountStyle.fill);
        painter.restore();
    }
    // A window collapsed to nothing leaves only the moulding: no reveal or keyline around an empty window.
    if (!aperture.isEmpty()) {
        MountReveal{aperture, unit.mountStyle, unit.ppi}.paint(painter, centre);
        paintCroppedImage(painter, centredRect(centre, aperture), unit.image, unit.placement, context);
        OpeningInnerShadow{aperture, unit.bevelShadowDepth()}.paint(painter, centre);
        MountKeyline{aperture, unit.mountStyle, unit.ppi}.paint(painter, centre);
    }
    if (!unit.frameSwatch.isNull())
        paintMitredFrame(painter, box, MitredFrame{unit.frameSwatch, unit.outer, unit.frameWidth}, context);
}

QSizeF ClusterRender::size() const { return areaInches * pointsPerInch; }

FramedUnit ClusterRender::unit(std::size_t index) const {
    const RenderedCell& cell = cells.at(index);
    const QSizeF area = size();
    // Filled by position, so the order must match FramedUnit's fields. A cell's own mount of 0
    // counts as set and is kept; only an absent one takes the cluster's.
    return FramedUnit{QSizeF(area.width() * cell.rect.width(), area.height() * cell.rect.height()),
                      frameWidthInches * pointsPerInch,
                      pointsPerInch * cell.mountInches.value_or(mountInches),
                      frameSwatch,
                      cell.image,
                      cell.placement,
                      mountStyle,
                      pointsPerInch};
}

QRectF ClusterRender::unitRect(std::size_t index) const {
    const QRectF& r = cells.at(index).rect;
    const QSizeF area = size();
    return {area.width() * r.x(), area.height() * r.y(), area.width() * r.width(), area.height() * r.height()};
}

Shadow ClusterRender::unitShadow() const {
    // The radius follows the scale (7.2 points at 72 per inch), while the offset stays at 2
    // points.
    return Shadow{QColor::fromRgbF(0, 0, 0, 0.25f), pointsPerInch / 40 * 4, QPointF(0, 2)};
}

void paintCluster(QPainter& painter, const QRectF& target, const ClusterRender& cluster, const RenderContext& context) {
    const QPointF origin = centredIn(target, cluster.size()).topLeft();
    const double pixelScale = rasterScale(painter, context);
    for (std::size_t i = 0; i < cluster.cells.size(); ++i) {
        const FramedUnit unit = cluster.unit(i);
        const QRectF box = cluster.unitRect(i).translated(origin);
        // The shadow follows what the unit shows: the whole unit with a moulding, else only its board.
        const QRectF caster = unit.frameSwatch.isNull() ? centredRect(box.center(), unit.opening()) : box;
        if (!caster.isEmpty()) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            paintShadow(painter, caster, 0, cluster.unitShadow(), pixelScale);
            painter.restore();
        }
        // The box already has the unit's outer size, so centring inside it leaves the unit where
        // its cell put it.
        paintFramedUnit(painter, box, unit, context);
    }
}

}  // namespace corvane
