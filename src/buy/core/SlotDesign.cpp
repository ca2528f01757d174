/*
 * Reads, stores and scans placements for whichever design a slot holds. The variant is reduced to
 * a span over the design's own placements, so the span is valid only while that design lives and
 * its list is not resized.
 */
#include "buy/core/SlotDesign.h"

#include <algorithm>

namespace corvane::buy {

std::span<const Placement> placementsOf(const SlotDesign& design) {
    return std::visit([](const auto& d) { return placementsOf(d); }, design);
}

const Placement& placementAt(std::span<const Placement> placements, int cell) {
    // Static because the function returns a reference, which must outlive the call.
    static const Placement empty{};
    return cell >= 0 && std::size_t(cell) < placements.size() ? placements[std::size_t(cell)] : empty;
}

void storePlacement(std::vector<Placement>& placements, int cell, const Placement& placement) {
    // Tested before the cast, which would turn -1 into a huge index.
    if (cell < 0) return;
    // Storing in cell 3 of a one-entry list grows it to 4, with cells 1 and 2 empty.
    if (placements.size() <= std::size_t(cell)) placements.resize(std::size_t(cell) + 1);
    placements[std::size_t(cell)] = placement;
}

bool anyPhoto(std::span<const Placement> placements, std::size_t openings) {
    const auto first = placements.first(std::min(openings, placements.size()));
    return std::any_of(first.begin(), first.end(), [](const Placement& p) { return p.imageID.has_value(); });
}

bool anyBlackAndWhite(std::span<const Placement> placements) {
    // The flag counts only together with a photo; an empty opening may still carry it.
    return std::any_of(placements.begin(), placements.end(),
                       [](const Placement& p) { return p.imageID && p.blackAndWhite; });
}

std::vector<QUuid> placedImageIDs(std::span<const Placement> placements) {
    std::vector<QUuid> out;
    for (const Placement& p : placements)
        if (p.imageID) out.push_back(*p.imageID);
    return out;
}

}  // namespace corvane::buy
