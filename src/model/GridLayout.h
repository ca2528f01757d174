#pragma once
// GridLayout: a built-in arrangement of equal openings in rows and columns, with the fixed lists offered for
// collages (and wall-art panels) and for clusters. Constants, never stored; designs name a grid by its id.

#include <QString>

#include <span>

namespace corvane {

struct GridLayout {
    QString id;    ///< rows, "x", columns: "2x3" is two rows of three
    QString name;  ///< shown in the layout picker
    int rows = 1;
    int cols = 1;

    bool operator==(const GridLayout&) const = default;

    /// The grids of framed collages and wall-art panels, in picker order.
    static std::span<const GridLayout> collageLayouts();
    /// The grids of clusters, in picker order.
    static std::span<const GridLayout> clusterLayouts();

    /// The first grid of `grids` whose id equals `id` exactly, else the first grid of `grids`.
    /// Needs a non-empty list (both built-in lists are).
    static const GridLayout& lookup(const QString& id, std::span<const GridLayout> grids);
};

}  // namespace corvane
