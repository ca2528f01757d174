#include "model/Placement.h"

#include "model/Json.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

// Size of the photo once scaled, proportions kept, to just cover the opening and then zoomed. An unknown
// photo size counts as the opening's own shape.
QSizeF coveringSize(const QSizeF& opening, const QSizeF& photo, double zoom) {
    if (photo.isEmpty() || opening.isEmpty()) return opening * zoom;
    const double scale = std::max(opening.width() / photo.width(), opening.height() / photo.height());
    return photo * (scale * zoom);
}

double clampedOffset(double offset, double limit) {
    if (!std::isfinite(offset)) return 0;
    return std::clamp(offset, -limit, limit);
}

}  // namespace

double Placement::drawnZoom() const { return zoom >= 1 && std::isfinite(zoom) ? zoom : 1.0; }

QRectF Placement::photoRect(const QRectF& opening, const QSizeF& photo) const {
    if (opening.isEmpty() || photo.isEmpty()) return opening;
    const QSizeF size = coveringSize(opening.size(), photo, drawnZoom());
    const QPointF centre = opening.center() + QPointF(offsetX * opening.width(), offsetY * opening.height());
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

Placement Placement::clamped(const QSizeF& opening, const QSizeF& photo) const {
    Placement out = *this;
    out.zoom = std::isfinite(zoom) ? std::clamp(zoom, 1.0, 4.0) : 1.0;
    const QSizeF size = coveringSize(opening, photo, out.zoom);
    // Half the overhang on each axis, as a fraction of the opening: the photo's edge then stays at or
    // beyond the opening's edge.
    const double limitX =
        opening.width() > 0 ? std::max(0.0, (size.width() - opening.width()) / opening.width() / 2) : 0;
    const double limitY =
        opening.height() > 0 ? std::max(0.0, (size.height() - opening.height()) / opening.height() / 2) : 0;
    out.offsetX = clampedOffset(offsetX, limitX);
    out.offsetY = clampedOffset(offsetY, limitY);
    return out;
}

std::size_t qHash(const Placement& value, std::size_t seed) {
    seed = qHash(value.imageID, seed);
    seed = ::qHash(value.zoom, seed);
    seed = ::qHash(value.offsetX, seed);
    seed = ::qHash(value.offsetY, seed);
    return ::qHash(value.blackAndWhite ? 1 : 0, seed);
}

void readJson(const json::Reader& r, Placement& out) {
    r.field("imageID", out.imageID)
        .field("zoom", out.zoom)
        .field("offsetX", out.offsetX)
        .field("offsetY", out.offsetY)
        .field("blackAndWhite", out.blackAndWhite);
}

void writeJson(json::Writer& w, const Placement& value) {
    w.optional("imageID", value.imageID)
        .field("zoom", value.zoom)
        .field("offsetX", value.offsetX)
        .field("offsetY", value.offsetY)
        .field("blackAndWhite", value.blackAndWhite);
}

}  // namespace corvane
