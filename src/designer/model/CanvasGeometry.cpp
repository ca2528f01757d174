/*
 * Changes the canvas's proportions or locked size and refits the photo boxes, which are stored as
 * fractions of it. With a free aspect, setAspect() keeps the boxes' own proportions; with a locked
 * size, a new width or height keeps their size in inches as far as the canvas allows. A canvas
 * drag starts with beginCanvasDrag(), which records the boxes in absolute units, then calls
 * resizeCanvas() with the travel since the start, and finishes with endCanvasDrag(). While the
 * size is locked, the aspect is derived from the inches by syncAspectToLockedSize().
 */
#include "designer/model/CanvasGeometry.h"

#include "designer/model/BoxGeometry.h"

#include <algorithm>
#include <cmath>

namespace corvane::designer {

void fitCellsToAspect(CustomLayout& layout) {
    if (layout.lockSize || layout.cells.empty()) return;
    const double R = canvasRatio(layout);
    for (LayoutCell& cell : layout.cells) {
        // A box whose own proportion is zero, negative or not a number (only a damaged file holds one)
        // counts as square, so its height stays defined.
        double a = cell.aspectH == 0 ? 1 : cell.aspectW / cell.aspectH;
        if (!(a > 0) || !std::isfinite(a)) a = 1;
        // The height is R · w / a, so keeping it within 1 − y limits w to a · (1 − y) / R. With R
        // 2, a 1, y 0.5 and w 0.4 the width becomes 0.25 and the height 0.5. Both limits win over
        // the minimum size.
        const double w = std::min({a * (1 - cell.y) / R, 1 - cell.x, std::max(cell.w, kMinCellFraction)});
        cell.w = w;
        cell.h = R * w / a;
    }
}

void syncAspectToLockedSize(CustomLayout& layout) {
    if (!layout.lockSize) return;
    layout.aspectW = std::max(layout.lockedWidthInches, 0.1);
    layout.aspectH = std::max(layout.lockedHeightInches, 0.1);
}

// The longer side becomes 30 inches: an aspect of 3 : 2 gives 30 × 20, and 2 : 3 gives 20 × 30.
// The final sync changes the aspect only if lockSize is already set.
void lockSizeFromAspect(CustomLayout& layout) {
    const double r = layout.aspectH == 0 ? 1 : layout.aspectW / layout.aspectH;
    if (r >= 1) {
        layout.lockedWidthInches = 30;
        layout.lockedHeightInches = 30 / r;
    } else {
        layout.lockedHeightInches = 30;
        layout.lockedWidthInches = 30 * std::max(r, 0.05);
    }
    syncAspectToLockedSize(layout);
}

namespace {

/// Rescales the boxes along one axis when the locked size on that axis changes from `oldSize` to `newSize`.
void rescaleAxis(CustomLayout& layout, double oldSize, double newSize, double LayoutCell::*pos,
                 double LayoutCell::*extent) {
    if (newSize == oldSize || layout.cells.empty()) return;
    // A position in inches is the fraction times the size, so old / new keeps it in place: going
    // from 20 to 40 inches, x 0.5 becomes 0.25, still 10 inches.
    const double k = oldSize / newSize;
    for (LayoutCell& cell : layout.cells) {
        // After a shrink, values beyond the canvas are cut to 1, so growing it again does not
        // restore them.
        cell.*pos = std::min(std::max(k * (cell.*pos), 0.0), 1.0);
        cell.*extent = std::min(k * (cell.*extent), 1.0);
    }
}

}  // namespace

void setLockedWidthInches(CustomLayout& layout, double inches) {
    if (!std::isfinite(inches)) return;
    const double size = std::max(inches, 0.5);
    // The boxes are rescaled before the new size is stored, because the old one is read from the
    // layout.
    rescaleAxis(layout, std::max(layout.lockedWidthInches, 0.5), size, &LayoutCell::x, &LayoutCell::w);
    layout.lockedWidthInches = size;
    syncAspectToLockedSize(layout);
}

void setLockedHeightInches(CustomLayout& layout, double inches) {
    if (!std::isfinite(inches)) return;
    const double size = std::max(inches, 0.5);
    rescaleAxis(layout, std::max(layout.lockedHeightInches, 0.5), size, &LayoutCell::y, &LayoutCell::h);
    layout.lockedHeightInches = size;
    syncAspectToLockedSize(layout);
}

void setAspect(CustomLayout& layout, double aspectW, double aspectH) {
    if (!std::isfinite(aspectW) || !std::isfinite(aspectH)) return;
    layout.aspectW = aspectW;
    layout.aspectH = aspectH;
    // The fit reads the ratio from the layout, so both aspect values have to be stored first. With
    // a locked size it leaves the boxes alone.
    fitCellsToAspect(layout);
}

bool movesLeft(CanvasEdge e) {
    return e == CanvasEdge::left || e == CanvasEdge::topLeft || e == CanvasEdge::bottomLeft;
}
bool movesRight(CanvasEdge e) {
    return e == CanvasEdge::right || e == CanvasEdge::topRight || e == CanvasEdge::bottomRight;
}
bool movesTop(CanvasEdge e) { return e == CanvasEdge::top || e == CanvasEdge::topLeft || e == CanvasEdge::topRight; }
bool movesBottom(CanvasEdge e) {
    return e == CanvasEdge::bottom || e == CanvasEdge::bottomLeft || e == CanvasEdge::bottomRight;
}

CanvasDragState beginCanvasDrag(const CustomLayout& layout, QSizeF display) {
    CanvasDragState drag;
    // The units are inches for a locked size and aspect units otherwise; resizeCanvas() writes
    // back in the same units.
    drag.Wu0 = layout.lockSize ? layout.lockedWidthInches : layout.aspectW;
    drag.Hu0 = layout.lockSize ? layout.lockedHeightInches : layout.aspectH;
    drag.dispW0 = display.width();
    drag.dispH0 = display.height();
    drag.boxes.reserve(layout.cells.size());
    for (const LayoutCell& cell : layout.cells)
        drag.boxes.push_back({cell.id, drag.Wu0 * cell.x, drag.Hu0 * cell.y, drag.Wu0 * cell.w, drag.Hu0 * cell.h});
    return drag;
}

// Works from the recorded state and not from the last step, so repeated calls do not add up.
void resizeCanvas(CustomLayout& layout, const CanvasDragState& drag, CanvasEdge edge, QPointF translation) {
    // Canvas units per point: 30 units shown on 600 points give 0.05, so 100 points to the right
    // add 5.
    const double kx = drag.Wu0 / std::max(drag.dispW0, 1.0);
    const double ky = drag.Hu0 / std::max(drag.dispH0, 1.0);
    double W = drag.Wu0 + (movesRight(edge) ? kx * translation.x() : movesLeft(edge) ? -kx * translation.x() : 0);
    double H = drag.Hu0 + (movesBottom(edge) ? ky * translation.y() : movesTop(edge) ? -ky * translation.y() : 0);

    double maxRight = 0, minLeft = 0, maxBottom = 0, minTop = 0, widest = 0.2, tallest = 0.2;
    if (!drag.boxes.empty()) {
        minLeft = minTop = std::numeric_limits<double>::max();
        widest = tallest = 0;
        for (const BoxAbs& box : drag.boxes) {
            maxRight = std::max(maxRight, box.ax + box.aw);
            minLeft = std::min(minLeft, box.ax);
            maxBottom = std::max(maxBottom, box.ay + box.ah);
            minTop = std::min(minTop, box.ay);
            widest = std::max(widest, box.aw);
            tallest = std::max(tallest, box.ah);
        }
    }
    // A moving edge stops at the outermost box on its side. With a width of 30 and the leftmost
    // box at 4, dragging the left edge inwards stops at a width of 26.
    if (movesRight(edge)) W = std::max(W, maxRight);
    if (movesLeft(edge)) W = std::max(W, drag.Wu0 - minLeft);
    if (movesBottom(edge)) H = std::max(H, maxBottom);
    if (movesTop(edge)) H = std::max(H, drag.Hu0 - minTop);
    W = std::max({W, widest, 0.2});
    H = std::max({H, tallest, 0.2});

    for (const BoxAbs& box : drag.boxes) {
        const auto it =
            std::find_if(layout.cells.begin(), layout.cells.end(), [&](const LayoutCell& c) { return c.id == box.id; });
        // A box deleted since the drag began is skipped.
        if (it == layout.cells.end()) continue;
        // Moving the left edge shifts the origin, so positions change by the same amount and the
        // boxes stay put against the right edge: at width 26, the box at 4 moves to 0.
        it->x = (movesLeft(edge) ? box.ax + (W - drag.Wu0) : box.ax) / W;
        it->y = (movesTop(edge) ? box.ay + (H - drag.Hu0) : box.ay) / H;
        it->w = box.aw / W;
        it->h = box.ah / H;
    }
    if (layout.lockSize) {
        layout.lockedWidthInches = W;
        layout.lockedHeightInches = H;
        syncAspectToLockedSize(layout);
    } else {
        layout.aspectW = W;
        layout.aspectH = H;
    }
}

// Rounds a free aspect to two decimals once the drag is over; the boxes' fractions stay as they
// are, and a locked size is not rounded.
void endCanvasDrag(CustomLayout& layout) {
    if (layout.lockSize) return;
    layout.aspectW = std::round(layout.aspectW * 100) / 100;
    layout.aspectH = std::round(layout.aspectH * 100) / 100;
}

}  // namespace corvane::designer
