/*
 * Turns pointer travel into new box frames. A step divides the travel in points by the displayed
 * paper size, applies it to the frame stored when the drag began, snaps photo boxes if asked and
 * limits the result to the canvas. Photo boxes are looked up by id in a layout that is only read,
 * so the caller has to store the returned position or cell; text boxes need no layout. Corner
 * drags of a photo box tie its height to its width, while the other resizes work out each axis by
 * itself.
 */
#include "designer/model/BoxGeometry.h"

#include <algorithm>
#include <cmath>

namespace corvane::designer {

namespace {

// The result points into layout.cells, so it is valid only while that list is unchanged; null when
// no cell has the id.
const LayoutCell* findCell(const CustomLayout& layout, const QUuid& id) {
    const auto it =
        std::find_if(layout.cells.begin(), layout.cells.end(), [&](const LayoutCell& c) { return c.id == id; });
    return it == layout.cells.end() ? nullptr : &*it;
}

/// `value` raised to `low`, then lowered to `high` (in that order, so `high` wins when they cross).
double raiseThenLower(double value, double low, double high) { return std::min(std::max(value, low), high); }

/// The box's real proportion for a resize: its aspect, at least 0.01; 1 when its aspectH is 0.
double cellRatio(const LayoutCell& cell) {
    if (cell.aspectH == 0) return 1;
    const double r = cell.aspectW / cell.aspectH;
    // A quotient that is not finite counts as square, and a negative one is raised to 0.01, so
    // callers can divide by the result.
    return std::isfinite(r) ? std::max(r, 0.01) : 1.0;
}

/// One side handle of a photo box: the new start and extent along one axis.
struct AxisSpan {
    double start;
    double extent;
};

/// The side that moves is the start side (left, top) when `startMoves`, else the end side.
AxisSpan resizeSide(double start0, double extent0, double delta, bool startMoves, const std::vector<double>& targets,
                    double threshold, bool snap) {
    // The end side stays fixed while the start side moves, so the start is worked out from it
    // last.
    const double end = start0 + extent0;
    if (startMoves) {
        double extent = extent0 - delta;
        if (snap)
            if (const auto t = snapFirst(end - extent, targets, threshold)) extent = end - *t;
        // The upper limit `end` keeps the start at 0 or more. With start 0.2, extent 0.3 and delta
        // −0.25 the extent would be 0.55; it is lowered to 0.5 and the start becomes 0.
        extent = raiseThenLower(extent, kMinCellFraction, end);
        return {end - extent, extent};
    }
    double extent = extent0 + delta;
    if (snap)
        if (const auto t = snapFirst(start0 + extent, targets, threshold)) extent = *t - start0;
    // The room up to 1 wins over the minimum: a box starting at 0.97 gets an extent of 0.03, not
    // 0.05.
    extent = raiseThenLower(extent, kMinCellFraction, 1 - start0);
    return {start0, extent};
}

}  // namespace

bool movesLeft(CellHandle h) {
    return h == CellHandle::topLeft || h == CellHandle::bottomLeft || h == CellHandle::left;
}
bool movesRight(CellHandle h) {
    return h == CellHandle::topRight || h == CellHandle::bottomRight || h == CellHandle::right;
}
bool movesTop(CellHandle h) { return h == CellHandle::topLeft || h == CellHandle::topRight || h == CellHandle::top; }
bool movesBottom(CellHandle h) {
    return h == CellHandle::bottomLeft || h == CellHandle::bottomRight || h == CellHandle::bottom;
}
// A corner moves one side on each axis; a side handle answers true to just one of the four tests.
bool isCorner(CellHandle h) { return (movesLeft(h) || movesRight(h)) && (movesTop(h) || movesBottom(h)); }

QRectF PaperPlacement::map(const QRectF& box) const {
    return {offX + dispW * box.x(), offY + dispH * box.y(), dispW * box.width(), dispH * box.height()};
}

double canvasRatio(const CustomLayout& layout) {
    if (layout.aspectH == 0) return 1;
    const double r = layout.aspectW / layout.aspectH;
    // A ratio that is not a number (an infinite aspect from a damaged file) draws as the smallest one.
    return std::isfinite(r) ? std::max(r, 0.05) : 0.05;
}

// For an area of 848 × 648 and a ratio of 2, 800 × 600 is available. As 800 / 600 is below 2, the
// width limits: the paper is 800 × 400 with its corner at (24, 124).
PaperPlacement placePaper(const QSizeF& area, const CustomLayout& layout) {
    const double availW = std::max(area.width() - 48, 1.0);
    const double availH = std::max(area.height() - 48, 1.0);
    const double r = canvasRatio(layout);
    PaperPlacement paper;
    // When the available space is wider in proportion than the paper, the height is the limiting
    // side.
    if (availW / availH > r) {
        paper.dispW = availH * r;
        paper.dispH = availH;
    } else {
        paper.dispW = availW;
        paper.dispH = availW / r;
    }
    paper.offX = (area.width() - paper.dispW) / 2;
    paper.offY = (area.height() - paper.dispH) / 2;
    return paper;
}

std::vector<double> snapTargetsX(const CustomLayout& layout, const QUuid& excluding) {
    std::vector<double> targets{0, 1};
    for (const LayoutCell& cell : layout.cells) {
        // The box's own stored edges are left out, or it would snap to the place it is being
        // dragged from.
        if (cell.id == excluding) continue;
        targets.push_back(cell.x);
        targets.push_back(cell.x + cell.w);
    }
    return targets;
}

std::vector<double> snapTargetsY(const CustomLayout& layout, const QUuid& excluding) {
    std::vector<double> targets{0, 1};
    for (const LayoutCell& cell : layout.cells) {
        if (cell.id == excluding) continue;
        targets.push_back(cell.y);
        targets.push_back(cell.y + cell.h);
    }
    return targets;
}

double snapNearest(double position, double extent, const std::vector<double>& targets, double threshold) {
    // Starting at the threshold makes one strict comparison serve both as the range check and the
    // nearest check. Distances are measured from the unsnapped position: with position 0.31,
    // extent 0.2 and threshold 0.02, target 0.3 gives 0.3, then target 0.515 is nearer to the end
    // edge (0.005) and gives 0.315.
    double best = threshold;
    double result = position;
    for (const double t : targets) {
        if (std::abs(position - t) < best) {
            result = t;
            best = std::abs(position - t);
        }
        if (std::abs(position + extent - t) < best) {
            result = t - extent;
            best = std::abs(position + extent - t);
        }
    }
    return result;
}

// The order of the targets decides: edge 0.51 with targets 0.5 and 0.512 and threshold 0.02 gives
// 0.5.
std::optional<double> snapFirst(double edge, const std::vector<double>& targets, double threshold) {
    for (const double t : targets)
        if (std::abs(edge - t) < threshold) return t;
    return std::nullopt;
}

std::optional<QPointF> movedCell(const CustomLayout& layout, const QUuid& id, QPointF anchor, QPointF translation,
                                 QSizeF display, bool snap) {
    const LayoutCell* cell = findCell(layout, id);
    if (!cell) return std::nullopt;
    // At least 1 point, so that a display without size does not lead to a division by zero.
    const double dispW = std::max(display.width(), 1.0);
    const double dispH = std::max(display.height(), 1.0);
    // Raised to 0 first and lowered to 1 − w last: a box wider than the canvas stays at 0.
    const auto clampAxis = [](double v, double extent) { return std::min(std::max(v, 0.0), 1 - extent); };
    double x = clampAxis(anchor.x() + translation.x() / dispW, cell->w);
    double y = clampAxis(anchor.y() + translation.y() / dispH, cell->h);
    // The snap distance is fixed in points, so its fraction depends on the display: 8 points on a
    // paper 400 points wide are 0.02.
    if (snap) {
        x = clampAxis(snapNearest(x, cell->w, snapTargetsX(layout, id), kSnapPoints / dispW), cell->w);
        y = clampAxis(snapNearest(y, cell->h, snapTargetsY(layout, id), kSnapPoints / dispH), cell->h);
    }
    // A box wider than the canvas ends at 1 − w < 0 above; it stays at the left edge instead.
    return QPointF(std::max(x, cell->w > 1 ? 0.0 : x), std::max(y, cell->h > 1 ? 0.0 : y));
}

std::optional<LayoutCell> resizedCell(const CustomLayout& layout, const QUuid& id, const QRectF& anchor,
                                      CellHandle handle, QPointF translation, QSizeF display, bool snap) {
    const LayoutCell* found = findCell(layout, id);
    if (!found) return std::nullopt;
    // Work goes on in a copy, so fields that are not set here, such as the aspect on a corner
    // drag, keep their stored values.
    LayoutCell cell = *found;
    const double dispW = std::max(display.width(), 1.0);
    const double dispH = std::max(display.height(), 1.0);
    const double ca = canvasRatio(layout);
    const double r = cellRatio(cell);
    const double dx = translation.x() / dispW;
    const double dy = translation.y() / dispH;
    const double thrX = kSnapPoints / dispW;
    const double thrY = kSnapPoints / dispH;
    const double x0 = anchor.x(), y0 = anchor.y(), w0 = anchor.width(), h0 = anchor.height();
    const std::vector<double> targetsX = snapTargetsX(layout, id);

    if (!isCorner(handle)) {
        // The whole frame returns to the anchor first, so the axis that the handle does not move
        // keeps its size from the start of the drag.
        cell.x = x0;
        cell.y = y0;
        cell.w = w0;
        cell.h = h0;
        if (movesLeft(handle) || movesRight(handle)) {
            const AxisSpan span = resizeSide(x0, w0, dx, movesLeft(handle), targetsX, thrX, snap);
            cell.x = span.start;
            cell.w = span.extent;
        } else {
            const AxisSpan span = resizeSide(y0, h0, dy, movesTop(handle), snapTargetsY(layout, id), thrY, snap);
            cell.y = span.start;
            cell.h = span.extent;
        }
        // Fractions become real proportions by multiplying the width by the canvas ratio: w 0.3
        // and h 0.4 on a canvas of ratio 2 give 0.6 : 0.4, or 1.5. Later corner drags keep this
        // proportion.
        cell.aspectW = std::max(ca * cell.w, 0.01);
        cell.aspectH = std::max(cell.h, 0.01);
        return cell;
    }

    const bool left = movesLeft(handle);
    const bool top = movesTop(handle);
    const double right = x0 + w0;
    const double bottom = y0 + h0;
    // Only the horizontal travel sizes a corner drag; the height follows from the width.
    double nw = left ? w0 - dx : w0 + dx;
    if (snap)
        if (const auto t = snapFirst(left ? right - nw : x0 + nw, targetsX, thrX)) nw = left ? right - *t : *t - x0;
    const double maxW = left ? right : 1 - x0;
    const double maxH = top ? bottom : 1 - y0;
    // Since h = ca · w / r, the height limit maxH becomes the width limit r · maxH / ca. With ca
    // 2, r 1.5 and maxH 0.4 that is 0.3, so a wanted width of 0.5 becomes 0.3 and h is exactly
    // 0.4. The limits win over the minimum size.
    const double w = std::min({r * maxH / ca, maxW, std::max(nw, kMinCellFraction)});
    const double h = ca * w / r;
    // The corner opposite the handle stays in place, so left and top are counted back from the
    // fixed right and bottom.
    cell.x = left ? right - w : x0;
    cell.y = top ? bottom - h : y0;
    cell.w = w;
    cell.h = h;
    return cell;
}

QPointF movedText(QSizeF size, QPointF anchor, QPointF translation, QSizeF display) {
    const double dispW = std::max(display.width(), 1.0);
    const double dispH = std::max(display.height(), 1.0);
    const double x = std::min(std::max(anchor.x() + translation.x() / dispW, 0.0), 1 - size.width());
    const double y = std::min(std::max(anchor.y() + translation.y() / dispH, 0.0), 1 - size.height());
    // A text wider than the canvas has a negative upper limit, such as −0.2 for a width of 1.2,
    // and is put back to 0.
    return {std::max(x, size.width() > 1 ? 0.0 : x), std::max(y, size.height() > 1 ? 0.0 : y)};
}

QRectF resizedText(const QRectF& anchor, CellHandle handle, QPointF translation, QSizeF display) {
    const double dx = translation.x() / std::max(display.width(), 1.0);
    const double dy = translation.y() / std::max(display.height(), 1.0);
    const double ax = anchor.x(), ay = anchor.y(), aw = anchor.width(), ah = anchor.height();
    double x = ax, w = aw, y = ay, h = ah;
    if (movesLeft(handle)) {
        // The left side stops 0.03 short of the fixed right side: from x 0.2 and w 0.3, a dx of
        // 0.4 gives x 0.47 and w 0.03.
        x = raiseThenLower(ax + dx, 0, ax + aw - kMinTextFraction);
        w = ax + aw - x;
    } else if (movesRight(handle)) {
        w = raiseThenLower(aw + dx, kMinTextFraction, 1 - ax);
    }
    // Tested apart from the horizontal sides, so a corner handle changes both axes freely and
    // keeps no proportion.
    if (movesTop(handle)) {
        y = raiseThenLower(ay + dy, 0, ay + ah - kMinTextFraction);
        h = ay + ah - y;
    } else if (movesBottom(handle)) {
        h = raiseThenLower(ah + dy, kMinTextFraction, 1 - ay);
    }
    return {x, y, w, h};
}

}  // namespace corvane::designer
