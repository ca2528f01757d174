#pragma once
// Where the openings of the Buy screen's current design lie on the preview, how a photo sits in each, and the
// drags that select an opening, pan its photo or exchange the photos of two openings. Every change of a
// placement goes through updateCellPlacement, which keeps the photo covering its opening. Free functions over
// the Buy screen's state; main thread.

#include "buy/drawing/PreviewGeometry.h"
#include "model/Placement.h"

#include <QPointF>
#include <QSizeF>

#include <functional>
#include <optional>
#include <vector>

namespace corvane::buy {

class BuyState;

/// `cellAspect`: width ÷ height of opening `cell` of the current design; 1 for an opening it does not have.
double cellAspect(const BuyState& state, int cell);

/// `cellRects(in:)`: the openings of the current design on a canvas of `canvas` points, drawn at the fitted
/// scale; empty for a plain single frame, a print and a canvas.
std::vector<CanvasCell> cellRects(const BuyState& state, QSizeF canvas);

/// `placement(ofCell:)`: the placement of opening `cell`; a one-opening design has the same one for every
/// cell, and a layout's list reads the empty placement past its end.
Placement placementOfCell(const BuyState& state, int cell);

/// Changes the placement of opening `cell` (a layout's list grows to it) and clamps it to the opening's aspect
/// and its photo's proportions.
void updateCellPlacement(BuyState& state, int cell, const std::function<void(Placement&)>& change);
void setCellBlackAndWhite(BuyState& state, bool blackAndWhite, int cell);
void setCellZoom(BuyState& state, double zoom, int cell);
/// Zoom 1 and centred; the photo and its black-and-white flag stay.
void resetCellPlacement(BuyState& state, int cell);
void setCellOffset(BuyState& state, QPointF offsets, int cell);
void reclampCell(BuyState& state, int cell);
void toggleCellBlackAndWhite(BuyState& state, int cell);
/// Exchanges the placements of two openings of a collage, cluster or wall-art panel, each clamped to its new
/// opening; nothing for other kinds.
void swapCells(BuyState& state, int a, int b);

/// `selectedCellHasPhoto`.
bool selectedCellHasPhoto(const BuyState& state);

// ---- drags on the preview (minimum distance 0: a click starts one) ----------------------------------------
/// A drag over the preview in progress, kept by the widget that follows the pointer: the opening whose photo
/// it pans, that photo's offsets when the drag began, and the opening a carried photo would be exchanged with.
struct CellDrag {
    std::optional<int> cell;
    std::optional<QPointF> base;
    std::optional<int> target;

    bool operator==(const CellDrag&) const = default;
};
/// A preview drag moved: selects the opening under `start` on its first change, then pans its photo by the
/// `translation` since the start, or, carrying a photo over another opening, marks that opening as the target.
void previewDragChanged(BuyState& state, CellDrag& drag, QPointF start, QPointF location, QPointF translation);
/// The preview drag ended: a marked target exchanges its photo with the dragged one and becomes selected; the
/// drag is over.
void previewDragEnded(BuyState& state, CellDrag& drag);
/// The crop-mode drag over the 3D model: pans the selected opening's photo (no hit test).
void cropPanChanged(BuyState& state, CellDrag& drag, QPointF translation);
void cropPanEnded(CellDrag& drag);

}  // namespace corvane::buy
