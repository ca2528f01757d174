#pragma once
// Placement: which photo fills one opening of a product, how far it is zoomed and shifted, and whether it is
// shown in black and white. A plain value held by the design records; used on the main thread.

#include "model/JsonFwd.h"

#include <QHashFunctions>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <cstddef>
#include <optional>

namespace corvane {

struct Placement {
    std::optional<QUuid> imageID;  ///< the Folio photo shown; absent: the opening is empty
    double zoom = 1;               ///< scale over the size at which the photo just covers the opening
    double offsetX = 0;            ///< shift as a fraction of the opening's width; positive moves right
    double offsetY = 0;            ///< shift as a fraction of the opening's height; positive moves down
    bool blackAndWhite = false;

    /// The zoom the drawing uses: a zoom below 1 (or not a number) draws as 1.
    double drawnZoom() const;

    /// Where the photo lies when drawn in `opening`: scaled to just cover it, centred, scaled by drawnZoom()
    /// about the opening's centre, then shifted by the offsets. The caller clips to the opening.
    /// An empty opening or photo gives the opening itself.
    QRectF photoRect(const QRectF& opening, const QSizeF& photo) const;

    /// The placement as the Buy screen keeps it after a change: zoom within 1 to 4 and each offset within
    /// half of the part by which the zoomed photo overhangs `opening` on that axis, so the photo always
    /// covers the opening. Values that are not numbers become 1 (zoom) and 0 (offsets).
    Placement clamped(const QSizeF& opening, const QSizeF& photo) const;

    bool operator==(const Placement&) const = default;
};

std::size_t qHash(const Placement& value, std::size_t seed = 0);

void readJson(const json::Reader& r, Placement& out);
void writeJson(json::Writer& w, const Placement& value);

/// Hash of an optional value (absent hashes apart from every value); shared by the design records.
template <class T>
std::size_t qHash(const std::optional<T>& value, std::size_t seed = 0) {
    using ::qHash;
    seed = qHash(value.has_value() ? 1 : 0, seed);
    return value ? qHash(*value, seed) : seed;
}

}  // namespace corvane
