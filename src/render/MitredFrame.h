#pragma once
// A picture-frame moulding drawn from one swatch photograph: the swatch repeated along each side, each side
// clipped to a trapezoid so that neighbours meet in 45-degree mitres, every second tile mirrored (unless the
// context says otherwise) so repeats join without a seam. Only the ring is drawn; its inside stays as it was.
// The frame layer of framed units, clusters, collages and framed prints. Stateless; any thread.

#include "render/RenderContext.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace corvane {

/// The swatch convention: a photograph of a straight length of moulding, its longer side along the moulding,
/// its top edge on the frame's inner (sight) edge on every side.
struct MitredFrame {
    QImage swatch;
    QSizeF outerSize;    ///< outer width and height of the frame, in points
    double borderWidth;  ///< width of the moulding face, in points; drawn at least 1 point wide

    /// The border width drawn: max(borderWidth, 1).
    double drawnBorder() const;
    /// Length of one tile along a side: the drawn border × the swatch's longer side ÷ its shorter side; 0 for
    /// a swatch without area (nothing is drawn then).
    double tileLength() const;
    /// Tiles drawn along a side of `length`: the smallest whole number not below length ÷ tileLength().
    int tileCount(double length) const;
};

/// Draws `frame` in a box of its outer size centred in `target`.
void paintMitredFrame(QPainter& painter, const QRectF& target, const MitredFrame& frame, const RenderContext& context);

}  // namespace corvane
