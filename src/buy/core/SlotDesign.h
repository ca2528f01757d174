#pragma once
// The design one slot of the Buy screen holds, as one value: a plain single frame, a collage-type design
// (a single on a custom layout, a collage, a wall-art panel), a cluster, or a print or canvas. The helpers
// answer for every alternative what the slots used to answer case by case: the placements in opening
// order, one opening's placement, storing a placement, and the framed fields. Plain values; any thread.

#include "buy/core/KindTraits.h"
#include "model/CollageDesign.h"
#include "model/FramedDesign.h"
#include "model/Placement.h"

#include <QSizeF>
#include <QUuid>

#include <optional>
#include <span>
#include <type_traits>
#include <variant>
#include <vector>

namespace corvane::buy {

using SlotDesign = std::variant<FramedDesign, CollageDesign, ClusterDesign, FlatDesign>;

/// The alternatives with one placement whatever the cell: a plain single frame, a print, a canvas.
template <class Design>
constexpr bool oneOpening = std::is_same_v<Design, FramedDesign> || std::is_same_v<Design, FlatDesign>;

/// The placements in opening order: the one placement of a one-opening design, else the list (which may be
/// shorter than the openings).
template <class Design>
std::span<const Placement> placementsOf(const Design& design) {
    if constexpr (oneOpening<Design>)
        return {&design.placement, 1};
    else
        return design.placements;
}
std::span<const Placement> placementsOf(const SlotDesign& design);

/// The placement of opening `cell`: a one-opening design answers its one placement for every cell; beyond
/// a list (or below 0) the empty placement.
const Placement& placementAt(std::span<const Placement> placements, int cell);
template <class Design>
const Placement& placementAt(const Design& design, int cell) {
    if constexpr (oneOpening<Design>)
        return design.placement;
    else
        return placementAt(std::span<const Placement>(design.placements), cell);
}

/// Stores `placement` in opening `cell` (a list grows with empty placements up to it; a cell below 0 is
/// dropped); a one-opening design stores it whatever the cell.
void storePlacement(std::vector<Placement>& placements, int cell, const Placement& placement);
template <class Design>
void storePlacement(Design& design, int cell, const Placement& placement) {
    if constexpr (oneOpening<Design>)
        design.placement = placement;
    else
        storePlacement(design.placements, cell, placement);
}

/// True when one of the first `openings` placements holds a photo (a one-opening design: its one).
bool anyPhoto(std::span<const Placement> placements, std::size_t openings);
/// True when a placement that holds a photo shows it in black and white.
bool anyBlackAndWhite(std::span<const Placement> placements);
/// The photos placed, in opening order (a photo placed twice is listed twice).
std::vector<QUuid> placedImageIDs(std::span<const Placement> placements);

/// The design's width and height as hung, in inches: a plain single with its mount and a moulding of
/// `frameWidth`, a print or canvas as sized, a cluster over all its frames, a collage-type design's grid or
/// layout with its mount on every side and, when `framed`, the moulding (wall art has none).
template <class Design>
QSizeF outerSizeOf(const Design& design, bool framed, double frameWidth, const std::vector<CustomLayout>& layouts) {
    if constexpr (std::is_same_v<Design, FramedDesign>) {
        return design.outerSize(frameWidth);
    } else if constexpr (std::is_same_v<Design, FlatDesign>) {
        return {design.widthInches, design.heightInches};
    } else if constexpr (std::is_same_v<Design, ClusterDesign>) {
        const DesignGeometry g = design.outerSize(layouts, frameWidth);
        return {g.width, g.height};
    } else {
        const DesignGeometry g = design.outerSize(layouts);
        const double border = 2 * design.mountInches + (framed ? 2 * frameWidth : 0);
        return {g.width + border, g.height + border};
    }
}

/// The number of photo openings: 1 for a one-opening design, else its grid's or layout's.
template <class Design>
std::size_t openingsOf(const Design& design, double frameWidth, const std::vector<CustomLayout>& layouts) {
    if constexpr (oneOpening<Design>)
        return 1;
    else if constexpr (std::is_same_v<Design, ClusterDesign>)
        return design.outerSize(layouts, frameWidth).openings.size();
    else
        return design.outerSize(layouts).openings.size();
}

/// The alternatives with a moulding and mount of their own: single, collage-type and cluster.
template <class Design>
constexpr bool hasFramedFields = !std::is_same_v<Design, FlatDesign>;

/// `read` of the framed fields (frame, mount colour, double mount, mount width) of a design of `kind`, or
/// `fixed` when the kind holds no frame (print, canvas, wall art), whatever its design stores.
template <class T, class Design, class Read>
T framedField(ProductKind kind, const Design& design, Read read, T fixed) {
    if constexpr (hasFramedFields<Design>)
        return traitsOf(kind).holdsFrame ? T(read(design)) : fixed;
    else
        return fixed;
}
template <class T, class Read>
T framedField(ProductKind kind, const SlotDesign& design, Read read, T fixed) {
    return std::visit([&](const auto& d) { return framedField(kind, d, read, fixed); }, design);
}

}  // namespace corvane::buy
