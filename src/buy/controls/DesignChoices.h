#pragma once
// What the framed designer's menus and buttons read from and write into the Buy screen's design slots: the
// layout menus of collages, clusters and wall art, the single frame's shape menu, the quarter turn of a
// custom layout, the portrait and landscape turn of a single frame, the print and canvas size, and the
// wording of a layout's text boxes. Free functions over the state, each write one assignment of a slot;
// main thread. The widgets only lay these out.

#include "buy/controls/LayoutChoices.h"
#include "buy/state/DesignSlots.h"
#include "model/RateCard.h"

#include <QString>
#include <QUuid>

#include <vector>

namespace corvane::buy {
class BuyState;
}

namespace corvane::buy {

// ---- layout menus of collages, clusters and wall art -------------------------------------------------
/// The built-in grids of `kind`: the cluster list for clusters, the collage list otherwise.
std::span<const GridLayout> gridPresets(ProductKind kind);
/// The rows of the layout menu of `kind` (collage, cluster or artPanel).
std::vector<LayoutMenuRow> layoutMenuRows(const BuyState& state, ProductKind kind);
/// The key the layout menu of `kind` shows for its design.
QString layoutSelection(const BuyState& state, ProductKind kind);
/// Applies a chosen key to the design of `kind`. A custom layout on a collage or cluster also takes the
/// layout's default frame and mounts; on wall art it only names the layout. A grid id clears the custom
/// layout. The selected cell is clamped afterwards.
void chooseLayout(BuyState& state, ProductKind kind, const QString& key);

// ---- single frame ------------------------------------------------------------------------------------
std::vector<LayoutMenuRow> singleShapeRows(const BuyState& state);
QString singleShapeSelection(const BuyState& state);
/// A "custom:" key moves the photo into that layout and applies it; a "shape:" key moves the photo back
/// and sets the shape in portrait; any other key only clamps the selected cell.
void chooseSingleShape(BuyState& state, const QString& key);
/// Portrait and landscape of the plain single frame swapped (square stays).
void rotateSingleAspect(BuyState& state);

/// Turns the custom layout of the collage-type or cluster slot a quarter further.
void rotateLayout(BuyState& state, DesignSlot slot);

// ---- prints and canvases -----------------------------------------------------------------------------
QString flatSizeSelection(const BuyState& state);
/// Sets the current flat design to the size a preset key names; "Custom" and unreadable keys change nothing.
void chooseFlatSize(BuyState& state, const QString& key);
/// Swaps the current flat design's width and height.
void turnFlatSize(BuyState& state);

// ---- wording of the layout's text boxes --------------------------------------------------------------
/// The wording stored under box `id` in the layout slot of the current kind; empty when none.
QString layoutTextValue(const BuyState& state, const QUuid& id);
void setLayoutTextValue(BuyState& state, const QUuid& id, const QString& text);
QString layoutTextLine(const BuyState& state, const QUuid& id, int line);
void setLayoutTextLine(BuyState& state, const QUuid& id, int line, const QString& text);

}  // namespace corvane::buy
