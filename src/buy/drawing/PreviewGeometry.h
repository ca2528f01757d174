#pragma once
// The arithmetic of the Buy screen's preview: the scale at which a design is fitted to the preview area or
// drawn to a picture, where its openings fall on the canvas, how a drag pans a photo, where a point of the 3D
// model's face lands, and what a dropped text names. Pure functions of their arguments; any thread.

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace corvane::buy {

/// Margin kept around a fitted design on each side, in points.
inline constexpr double kPreviewMargin = 28;
/// Points of drag that move a photo by one width or height of its opening, whatever the preview's scale.
inline constexpr double kPanPointsPerCell = 280;

/// The points per inch at which a design of `outerInches` fits `area` with kPreviewMargin on each side of its
/// limiting dimension: max(1, min((W − 56) / w, (H − 56) / h)). A side that is not a positive number does not
/// limit the scale; with neither limiting, 1.
double fittedPointsPerInch(QSizeF area, QSizeF outerInches);

/// The top-left corner of a design of `outerInches` drawn at `pointsPerInch` and centred in `area`.
QPointF centredOrigin(QSizeF area, QSizeF outerInches, double pointsPerInch);

/// One photo opening on the canvas: its index in the design and its box in the canvas's coordinates.
struct CanvasCell {
    int index = 0;
    QRectF rect;
    bool operator==(const CanvasCell&) const = default;
};

/// The openings `unitRects` (fractions of a layout area of `areaInches`) placed on the canvas: the area starts
/// `areaOrigin` points from the canvas's top-left corner and is drawn at `pointsPerInch`.
std::vector<CanvasCell> placeCells(const std::vector<QRectF>& unitRects, QSizeF areaInches, QPointF areaOrigin,
                                   double pointsPerInch);

/// The first opening, in index order, whose box contains `point`.
std::optional<int> cellAt(const std::vector<CanvasCell>& cells, QPointF point);

/// Offsets of a photo after a drag of `translation` points from offsets `base`.
QPointF pannedOffsets(QPointF base, QPointF translation);

/// The points per inch of a picture whose longer side is `side` points: side / the design's longer side when
/// that exceeds 1 inch, else `side`; never below 1.
double snapshotPointsPerInch(QSizeF outerInches, double side);

/// Where the live design's hide button sits from the centre of a design drawn `size` points: 12 points inside
/// its top-right corner, and never nearer the centre than 12 points each way.
QPointF liveHideButtonOffset(QSizeF size);

/// The opening under a point of a layout face. The face is the layout area (`areaInches`) with a mount of
/// `mountInches` around it; `facePoint` is in fractions of the face from its top-left corner. Openings are
/// searched from the last to the first, so the one drawn on top wins; none when the point is on the mount
/// or between openings.
std::optional<int> cellAtFacePoint(QPointF facePoint, QSizeF areaInches, double mountInches,
                                   const std::vector<QRectF>& unitRects);

/// What a text dropped on the preview names.
struct PreviewDrop {
    enum class Kind { invalid, design, photo };
    Kind kind = Kind::invalid;
    QUuid id;
};
/// "design:" followed by a UUID names a saved design; a bare UUID a photo; anything else is invalid.
PreviewDrop parsePreviewDrop(const QString& text);

/// A face rendered off screen with its outer 1.5 points cut away and the rest stretched back to the same size,
/// so no half-covered edge pixels reach the 3D model. A picture 4 points or less on a side comes back as it is.
QImage trimmedFace(const QImage& rendered);

}  // namespace corvane::buy
