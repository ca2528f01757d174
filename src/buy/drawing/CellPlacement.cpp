/*
 * Works out the shape and position of each opening in the current design, and changes how photos
 * sit in them by click or drag. Sizes are in inches until cellRects converts them to points on the
 * canvas. The setters differ only in the change they hand to updateCellPlacement, which reads,
 * changes, clamps and writes back. A drag lives in a CellDrag that the caller passes to every move
 * and then to the end call; the first move fills it, and later moves measure from what it
 * recorded.
 */
#include "buy/drawing/CellPlacement.h"

#include "buy/controls/DesignerRows.h"
#include "buy/state/BuyState.h"
#include "buy/state/DesignSlots.h"
#include "buy/core/KindTraits.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

namespace corvane::buy {

namespace {

// A size without height counts as square, which avoids a division by zero.
double ratioOf(QSizeF size) { return size.height() > 0 ? size.width() / size.height() : 1.0; }

/// Width ÷ height of opening `cell` of a geometry whose openings are fractions of its size.
double openingAspect(const DesignGeometry& g, int cell) {
    // The openings are fractions, so the geometry's own size comes into the ratio: an opening of
    // 0.5 × 0.5 in a 20 × 10 layout is 10 × 5, aspect 2.
    if (cell < 0 || std::size_t(cell) >= g.openings.size()) return 1.0;
    const QRectF& r = g.openings[std::size_t(cell)];
    const double h = g.height * r.height();
    return h > 0 ? g.width * r.width() / h : 1.0;
}

void clampToCell(const BuyState& state, Placement& placement, double aspect) {
    clampPlacement(placement, aspect, state.photos().items());
}

bool hasPhoto(const BuyState& state, int cell) { return placementOfCell(state, cell).imageID.has_value(); }

// Starts from the offsets at the beginning of the drag and adds the whole translation, not the
// step since the last move. A photo held at its limit by the clamp therefore follows the pointer
// back without a lag built up by earlier moves.
void pan(BuyState& state, const CellDrag& drag, int cell, QPointF translation) {
    const QPointF offsets = pannedOffsets(drag.base.value_or(QPointF()), translation);
    setCellOffset(state, offsets, cell);
}

}  // namespace

// The kinds with one opening ignore `cell`; the others look it up in their geometry and give 1
// when it is out of range.
double cellAspect(const BuyState& state, int cell) {
    const DesignSlot slot = currentSlot(state.design());
    switch (slot) {
        case DesignSlot::single:
            return ratioOf(aspectSize(state.design().single.aspect, 1));
        case DesignSlot::printDesign:
        case DesignSlot::canvasDesign:
            return ratioOf(
                {currentFlatDesign(state.design()).widthInches, currentFlatDesign(state.design()).heightInches});
        case DesignSlot::cluster: {
            const DesignGeometry g = clusterOuterSize(state);
            if (cell < 0 || std::size_t(cell) >= g.openings.size()) return 1.0;
            const QRectF& r = g.openings[std::size_t(cell)];
            // Each frame's own mount, as the frame is drawn: a frame given a mount of its own has a
            // differently shaped opening from its neighbours.
            const double inset =
                2 * (currentFrameWidth(state) + state.design().cluster.mountInchesForCell(std::size_t(cell)));
            // A cluster's opening rectangle covers the whole framed unit, so frame and mount come
            // off both sides. A 20 × 16 unit with a frame of 1 and a mount of 2 loses 6 each way:
            // 14 / 10 = 1.4. The floor of 0.1 keeps the ratio positive when frame and mount use up
            // the unit.
            return std::max(g.width * r.width() - inset, 0.1) / std::max(g.height * r.height() - inset, 0.1);
        }
        default:
            return openingAspect(collageDesign(state.design(), slot).outerSize(state.catalogue().customLayouts()),
                                 cell);
    }
}

std::vector<CanvasCell> cellRects(const BuyState& state, QSizeF canvas) {
    const DesignSlot slot = currentSlot(state.design());
    if (traitsOf(slot).oneOpening) return {};
    const double ppi = fittedPointsPerInch(canvas, outerSize(state));
    const QPointF origin = centredOrigin(canvas, outerSize(state), ppi);
    // These rectangles include each unit's frame and mount, so a press on the frame counts as a
    // press on its opening.
    if (slot == DesignSlot::cluster) {
        const DesignGeometry g = clusterOuterSize(state);
        return placeCells(g.openings, {g.width, g.height}, origin, ppi);
    }
    const CollageDesign& design = collageDesign(state.design(), slot);
    // The openings are fractions of the area inside frame and mount, so the origin moves in by
    // both: a mount of 2 and a frame of 1 at 10 points per inch shift it 30 points right and down.
    // An art panel has no frame to add.
    const double inset = design.mountInches + (slot == DesignSlot::artPanel ? 0 : currentFrameWidth(state));
    const DesignGeometry g = design.outerSize(state.catalogue().customLayouts());
    return placeCells(g.openings, {g.width, g.height}, origin + QPointF(inset, inset) * ppi, ppi);
}

Placement placementOfCell(const BuyState& state, int cell) { return currentPlacement(state.design(), cell); }

// The change works on a copy, and the state is written once, after the clamp, so it never holds
// the unclamped values in between.
void updateCellPlacement(BuyState& state, int cell, const std::function<void(Placement&)>& change) {
    const double aspect = cellAspect(state, cell);
    Placement placement = currentPlacement(state.design(), cell);
    change(placement);
    clampToCell(state, placement, aspect);
    setCurrentPlacement(state, cell, placement);
}

void setCellBlackAndWhite(BuyState& state, bool blackAndWhite, int cell) {
    updateCellPlacement(state, cell, [&](Placement& p) { p.blackAndWhite = blackAndWhite; });
}

void setCellZoom(BuyState& state, double zoom, int cell) {
    updateCellPlacement(state, cell, [&](Placement& p) { p.zoom = zoom; });
}

void resetCellPlacement(BuyState& state, int cell) {
    updateCellPlacement(state, cell, [](Placement& p) {
        p.zoom = 1;
        p.offsetX = 0;
        p.offsetY = 0;
    });
}

void setCellOffset(BuyState& state, QPointF offsets, int cell) {
    updateCellPlacement(state, cell, [&](Placement& p) {
        p.offsetX = offsets.x();
        p.offsetY = offsets.y();
    });
}

// With an empty change only the clamp acts, which fits an existing placement to the opening's
// present shape.
void reclampCell(BuyState& state, int cell) {
    updateCellPlacement(state, cell, [](Placement&) {});
}

void toggleCellBlackAndWhite(BuyState& state, int cell) {
    updateCellPlacement(state, cell, [](Placement& p) { p.blackAndWhite = !p.blackAndWhite; });
}

// Both placements are read before either is written. Each is clamped to the opening it moves to,
// here and not through updateCellPlacement, because the whole placement changes place.
void swapCells(BuyState& state, int a, int b) {
    if (traitsOf(currentKind(state.design())).oneOpening) return;
    Placement first = placementOfCell(state, a);
    Placement second = placementOfCell(state, b);
    clampToCell(state, first, cellAspect(state, b));
    clampToCell(state, second, cellAspect(state, a));
    // The higher cell is written first, so a list that must grow does so in the first write. With
    // a = 3 and b = 1, cell 3 gets b's placement and then cell 1 gets a's.
    setCurrentPlacement(state, std::max(a, b), a > b ? second : first);
    setCurrentPlacement(state, std::min(a, b), a > b ? first : second);
}

bool selectedCellHasPhoto(const BuyState& state) { return hasPhoto(state, state.selectedCell()); }

void previewDragChanged(BuyState& state, CellDrag& drag, QPointF start, QPointF location, QPointF translation) {
    const int count = cellCount(state);
    if (count < 1) return;  // a layout of wording only has no opening to select or pan
    // Runs on the first move only. A press that misses every opening takes the one already
    // selected, and the offsets are recorded before any panning changes them.
    if (!drag.cell) {
        const int cell =
            count == 1 ? 0 : cellAt(cellRects(state, state.previewSize()), start).value_or(state.selectedCell());
        const Placement placement = placementOfCell(state, cell);
        drag.cell = cell;
        drag.base = QPointF(placement.offsetX, placement.offsetY);
        state.setSelectedCell(cell);
    }
    const int cell = *drag.cell;
    // An empty opening is selected by the press but can be neither panned nor carried, so it never
    // gets a target.
    if (!hasPhoto(state, cell)) return;
    if (count > 1) {
        const auto under = cellAt(cellRects(state, state.previewSize()), location);
        if (under && *under != cell) {
            // Carrying the photo over another opening: it goes back to where it started until the drag
            // either returns or ends with an exchange.
            if (!drag.target && drag.base) setCellOffset(state, *drag.base, cell);
            drag.target = *under;
            return;
        }
        // Back over its own opening, or over none, the photo is no longer carried, and panning
        // resumes with the full translation.
        drag.target.reset();
    }
    pan(state, drag, cell, translation);
}

// The caller's drag is cleared before the exchange. The carried photo's offsets were put back when
// it left its opening, so the swap starts from the crop it had before the drag. A target without a
// photo takes the photo and leaves the first opening empty.
void previewDragEnded(BuyState& state, CellDrag& drag) {
    const CellDrag ended = std::exchange(drag, CellDrag{});
    if (ended.cell && ended.target && *ended.cell != *ended.target) {
        swapCells(state, *ended.cell, *ended.target);
        state.setSelectedCell(*ended.target);
    }
}

void cropPanChanged(BuyState& state, CellDrag& drag, QPointF translation) {
    const int count = cellCount(state);
    if (count < 1) return;
    // Works on the selected opening and marks no target, so ending this drag only has to clear it.
    const int cell = count == 1 ? 0 : state.selectedCell();
    if (!drag.cell) {
        const Placement placement = placementOfCell(state, cell);
        drag.cell = cell;
        drag.base = QPointF(placement.offsetX, placement.offsetY);
    }
    if (hasPhoto(state, cell)) pan(state, drag, cell, translation);
}

void cropPanEnded(CellDrag& drag) { drag = {}; }

}  // namespace corvane::buy
