#pragma once
// The geometry of the layout designer's canvas: where the paper sits in the canvas area, the snap lines of
// the photo boxes and the two snapping rules, and one step of moving or resizing a photo box or a text box.
// Every box keeps x, y, w, h as fractions of the canvas (y downwards); drags are measured in points of the
// canvas area and each step starts from the value stored when the drag began, so boxes follow the pointer
// without drift. Plain functions over values; any thread.

#include "model/CustomLayout.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <array>
#include <optional>
#include <vector>

namespace corvane::designer {

/// The eight resize handles of a photo box or a text box.
enum class CellHandle { topLeft, topRight, bottomLeft, bottomRight, top, bottom, left, right };
inline constexpr std::array kCellHandles{CellHandle::topLeft,     CellHandle::topRight, CellHandle::bottomLeft,
                                         CellHandle::bottomRight, CellHandle::top,      CellHandle::bottom,
                                         CellHandle::left,        CellHandle::right};
bool movesLeft(CellHandle handle);
bool movesRight(CellHandle handle);
bool movesTop(CellHandle handle);
bool movesBottom(CellHandle handle);
bool isCorner(CellHandle handle);

/// Snap distance, in display points.
inline constexpr double kSnapPoints = 8;
/// Pointer travel, in points, before a press becomes a drag.
inline constexpr double kDragStartPoints = 10;
/// Smallest side of a photo box and of a text box, as a fraction of the canvas.
inline constexpr double kMinCellFraction = 0.05;
inline constexpr double kMinTextFraction = 0.03;

/// The paper in the canvas area: its display size and its top-left corner, in the area's points.
struct PaperPlacement {
    double dispW = 1;
    double dispH = 1;
    double offX = 0;
    double offY = 0;
    QRectF rect() const { return {offX, offY, dispW, dispH}; }
    QSizeF size() const { return {dispW, dispH}; }
    /// A box of fractions `box` in the area's points.
    QRectF map(const QRectF& box) const;
};

/// The canvas proportion R: 1 when aspectH is 0, else aspectW / aspectH raised to at least 0.05.
double canvasRatio(const CustomLayout& layout);
/// The paper centred in an area of `area` points, keeping at least 24 points on every side and never below
/// 1 point on its limiting side.
PaperPlacement placePaper(const QSizeF& area, const CustomLayout& layout);

/// Snap lines for the photo box `excluding`: 0, 1, then the two edges of every other photo box in order.
/// Text boxes are never snap lines.
std::vector<double> snapTargetsX(const CustomLayout& layout, const QUuid& excluding);
std::vector<double> snapTargetsY(const CustomLayout& layout, const QUuid& excluding);

/// The nearest-target rule of a move: the start edge at `position` and the end edge at `position + extent`
/// are tried against each target in order; only a strictly nearer one replaces the result, so ties go to the
/// earlier target and, for one target, to the start edge. Returns the snapped position (unsnapped when no
/// target is within `threshold`).
double snapNearest(double position, double extent, const std::vector<double>& targets, double threshold);
/// The first-target rule of a resize: the first target within `threshold` of `edge` (not the nearest).
std::optional<double> snapFirst(double edge, const std::vector<double>& targets, double threshold);

/// One move step of photo box `id` from `anchor` (its x, y when the drag began) by `translation` points on a
/// paper of `display` points: clamped into the canvas, snapped when `snap`, clamped again. None when no
/// photo box has the id.
std::optional<QPointF> movedCell(const CustomLayout& layout, const QUuid& id, QPointF anchor, QPointF translation,
                                 QSizeF display, bool snap);
/// One resize step of photo box `id` by `handle` from `anchor` (its frame when the drag began). Sides keep
/// the box at least 0.05 and inside the canvas and store the new real proportions; corners keep the box's
/// real proportions and snap along x only. None when no photo box has the id.
std::optional<LayoutCell> resizedCell(const CustomLayout& layout, const QUuid& id, const QRectF& anchor,
                                      CellHandle handle, QPointF translation, QSizeF display, bool snap);
/// One move step of a text box of size `size` (fractions) from `anchor`: clamped into the canvas, never snapped.
QPointF movedText(QSizeF size, QPointF anchor, QPointF translation, QSizeF display);
/// One resize step of a text box from `anchor`: each moving side free within the canvas, at least 0.03.
QRectF resizedText(const QRectF& anchor, CellHandle handle, QPointF translation, QSizeF display);

}  // namespace corvane::designer
