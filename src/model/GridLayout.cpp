/*
 * Holds the two fixed lists of grids and finds a grid in a given list by its id. Each list is
 * built on first use and lives until the program ends, so the returned spans stay valid.
 */
#include "model/GridLayout.h"

#include <array>

namespace corvane {

std::span<const GridLayout> GridLayout::collageLayouts() {
    static const std::array<GridLayout, 6> grids{{
        {QStringLiteral("1x2"), QStringLiteral("2 across"), 1, 2},
        {QStringLiteral("2x1"), QStringLiteral("2 stacked"), 2, 1},
        {QStringLiteral("2x2"), QStringLiteral("4 grid"), 2, 2},
        {QStringLiteral("1x3"), QStringLiteral("3 across"), 1, 3},
        {QStringLiteral("3x1"), QStringLiteral("3 stacked"), 3, 1},
        {QStringLiteral("2x3"), QStringLiteral("6 grid"), 2, 3},
    }};
    return grids;
}

// Some ids occur in both lists under different names, so an id must be looked up in the list it
// was chosen from.
std::span<const GridLayout> GridLayout::clusterLayouts() {
    static const std::array<GridLayout, 5> grids{{
        {QStringLiteral("1x3"), QStringLiteral("Triptych (3 across)"), 1, 3},
        {QStringLiteral("1x2"), QStringLiteral("Pair (2 across)"), 1, 2},
        {QStringLiteral("2x1"), QStringLiteral("Stack (2 high)"), 2, 1},
        {QStringLiteral("2x2"), QStringLiteral("2\u00D72 cluster"), 2, 2},
        {QStringLiteral("1x4"), QStringLiteral("Row of 4"), 1, 4},
    }};
    return grids;
}

const GridLayout& GridLayout::lookup(const QString& id, std::span<const GridLayout> grids) {
    for (const GridLayout& grid : grids)
        if (grid.id == id) return grid;
    // An id from the other list ends here too: "1x4" looked up among the collage grids gives
    // "1x2".
    return grids.front();
}

}  // namespace corvane
