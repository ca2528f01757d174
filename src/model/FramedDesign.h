#pragma once
// The designs of the simplest products: a single framed print (FramedDesign) and an unframed print or
// canvas (FlatDesign). Plain values that the Buy screen edits on the main thread and stores in saved designs.

#include "model/FrameAspect.h"
#include "model/JsonFwd.h"
#include "model/Placement.h"

#include <QSizeF>
#include <QUuid>

#include <cstddef>
#include <optional>

namespace corvane {

/// Width and height of an opening of `aspect` whose long edge is `longSide` (either edge for square); the
/// short edge is longSide times the smaller number of the ratio, divided by the larger.
QSizeF aspectSize(FrameAspect aspect, double longSide);

/// A single framed print: photo shape and size, mount, moulding and the photo.
struct FramedDesign {
    FrameAspect aspect = FrameAspect::square;
    double imageInches = 10;             ///< long edge of the photo
    double mountInches = 0;              ///< mount border on every side; 0: no mount
    std::optional<QUuid> mountColourID;  ///< a MountColour of the settings
    bool doubleMount = false;
    std::optional<QUuid> frameID;  ///< a FrameStyle of the catalogue; absent: no frame
    Placement placement;

    /// The photo's width and height.
    QSizeF photoSize() const;
    /// The photo with its mount: photoSize() plus 2 x mountInches on each axis.
    QSizeF mountedSize() const;
    /// The whole piece: mountedSize() plus 2 x the moulding's face width on each axis (0 when unframed).
    QSizeF outerSize(double frameWidth) const;

    bool operator==(const FramedDesign&) const = default;
};

/// An unframed print or a canvas: its size and the photo.
struct FlatDesign {
    Placement placement;
    double widthInches = 10;
    double heightInches = 8;

    bool operator==(const FlatDesign&) const = default;
};

std::size_t qHash(const FramedDesign& value, std::size_t seed = 0);
std::size_t qHash(const FlatDesign& value, std::size_t seed = 0);

void readJson(const json::Reader& r, FramedDesign& out);
void writeJson(json::Writer& w, const FramedDesign& value);
void readJson(const json::Reader& r, FlatDesign& out);
void writeJson(json::Writer& w, const FlatDesign& value);

}  // namespace corvane
