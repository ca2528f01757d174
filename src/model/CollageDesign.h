#pragma once
// The multi-photo wall designs: CollageDesign (several openings in one piece: framed collage, wall-art panel,
// single frame on a custom layout) and ClusterDesign (separately framed photos hung together). Each follows a
// built-in grid or a custom layout of the studio. Plain values the Buy screen edits on the main thread.

#include "model/CustomLayout.h"
#include "model/FrameAspect.h"
#include "model/GridLayout.h"
#include "model/JsonFwd.h"
#include "model/Placement.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace corvane {

/// A design's size in inches and its openings, each (x, y, w, h) in fractions of that size, in opening order.
struct DesignGeometry {
    double width = 0;
    double height = 0;
    std::vector<QRectF> openings;
};

/// Several photo openings in one piece, on a built-in grid or a custom layout.
struct CollageDesign {
    std::optional<QUuid> frameID;
    QString layoutID = QStringLiteral("2x2");
    std::optional<QUuid> customLayoutID;  ///< replaces the grid while that layout exists
    double overallInches = 24;            ///< long side in an unlocked custom layout
    FrameAspect cellAspect = FrameAspect::square;
    double cellInches = 10;  ///< long side of each grid opening
    double mountInches = 2;
    std::optional<QUuid> mountColourID;
    bool doubleMount = false;
    double gapInches = 0.5;                      ///< between neighbouring grid openings
    std::vector<Placement> placements;           ///< one per opening, in opening order; may be shorter
    std::map<QString, QString> textValues;       ///< wording keyed by the text box's upper-case UUID text
    std::optional<std::int64_t> layoutRotation;  ///< degrees a custom layout is turned; absent: 0

    /// Size and openings. A built-in grid gives the picture area (openings and gaps, no mount or frame).
    DesignGeometry outerSize(const std::vector<CustomLayout>& customLayouts) const;
    /// True while customLayoutID is present, whether or not that layout still exists.
    bool usesCustomLayout() const { return customLayoutID.has_value(); }
    std::vector<std::optional<QUuid>> imageIDs() const;
    /// Puts `image` (absent clears) into cell `index`, appending empty placements up to it; zoom and offsets
    /// reset, black and white kept.
    void setImage(const std::optional<QUuid>& image, std::size_t index);

    bool operator==(const CollageDesign&) const = default;
};

/// Separately framed photos hung together with wall between them, on a built-in grid or a custom layout.
struct ClusterDesign {
    std::optional<QUuid> frameID;
    QString layoutID = QStringLiteral("1x3");
    FrameAspect eachAspect = FrameAspect::portrait45;
    std::optional<QUuid> customLayoutID;
    double overallInches = 36;
    double eachInches = 10;    ///< long side of each unit's photo
    double mountInches = 1.5;  ///< of every unit and every cell without its own mount
    std::optional<QUuid> mountColourID;
    bool doubleMount = false;
    double gapInches = 2;  ///< wall between neighbouring frames
    std::vector<Placement> placements;
    std::optional<std::map<QString, double>> cellMounts;  ///< keyed by decimal cell index; never empty
    std::optional<std::int64_t> layoutRotation;

    /// Size and openings; a built-in grid covers every framed unit and the gaps. `frameWidth` is the
    /// moulding's face width (0 unframed); a custom layout's size is the whole piece and ignores it.
    DesignGeometry outerSize(const std::vector<CustomLayout>& customLayouts, double frameWidth) const;
    /// Outer width and height of one framed unit of a built-in cluster.
    QSizeF unitSize(double frameWidth) const;
    bool usesCustomLayout() const { return customLayoutID.has_value(); }
    std::vector<std::optional<QUuid>> imageIDs() const;
    void setImage(const std::optional<QUuid>& image, std::size_t index);
    /// The cell's own mount width when it has one, else mountInches.
    double mountInchesForCell(std::size_t index) const;
    /// Sets (below 0 or not finite stored as 0) or, with an absent width, clears the cell's own mount.
    void setMountInchesForCell(std::optional<double> width, std::size_t index);

    bool operator==(const ClusterDesign&) const = default;
};

std::size_t qHash(const CollageDesign& value, std::size_t seed = 0);
std::size_t qHash(const ClusterDesign& value, std::size_t seed = 0);

void readJson(const json::Reader& r, CollageDesign& out);
void writeJson(json::Writer& w, const CollageDesign& value);
void readJson(const json::Reader& r, ClusterDesign& out);
void writeJson(json::Writer& w, const ClusterDesign& value);

}  // namespace corvane
