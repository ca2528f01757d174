#pragma once
// A collage at real size: one frame holding several photo openings, and optionally lines of wording, cut in
// a single mount. Rectangular openings get the bevel's shadow, keyline and double-mount reveal; rounded, oval
// and circular ones a thin outline. Stateless; any thread.

#include "render/MountPaint.h"
#include "render/ProductText.h"
#include "render/RenderContext.h"
#include "render/RenderedItems.h"

#include <QImage>
#include <QPainterPath>
#include <QRectF>

#include <vector>

class QPainter;

namespace corvane {

struct CollageRender {
    QSizeF areaInches;            ///< the picture area inside the mount border
    double mountInches = 0;       ///< mount border around the picture area
    double frameWidthInches = 0;  ///< moulding width
    QImage frameSwatch;           ///< null: no moulding
    std::vector<RenderedCell> cells;
    std::vector<RenderedText> texts;
    double pointsPerInch = 72;
    MountStyle mountStyle;

    /// The picture area in points (a_w by a_h).
    QSizeF areaSize() const;
    /// Mount plus moulding width, in points: where the picture area starts.
    double inset() const;
    /// The whole framed collage: the area plus 2 × (mount + moulding) on each axis, in points.
    QSizeF size() const;
    /// The box of opening `index`, relative to the drawing's top-left corner.
    QRectF openingRect(std::size_t index) const;
    /// The outline of opening `index` (rectangle; rounded rectangle of radius 0.12 × its shorter side with
    /// continuous corners; or the inscribed ellipse), relative to the drawing's top-left corner.
    QPainterPath openingShape(std::size_t index) const;
    /// Corner radius of a rounded opening: 0.12 × the shorter side of its box.
    double roundedCornerRadius(std::size_t index) const;
    /// Width of a shaped opening's outline: max(0.03 × ppi, 0.5) points.
    double outlineWidth() const;
    /// Depth of a rectangular opening's bevel shadow: max(0.06 × ppi, 1) points.
    double bevelShadowDepth() const;
    /// The box of wording `index`, relative to the drawing's top-left corner.
    QRectF textRect(std::size_t index) const;
    /// Wording `index` laid out in its box (coordinates relative to the box): its first max(lines, 1) lines,
    /// the first at max(a_h × sizeFraction, 4) points and the rest at max(a_h × sizeFraction2, 4), each on one
    /// line shrunk to fit down to 30 %, stacked with max(a_h × 0.004, 1) between lines, aligned after the
    /// alignment and centred vertically.
    TextBlock wording(std::size_t index) const;
};

/// Draws the collage in a box of its size centred in `target`: board, openings, wording, moulding.
void paintCollage(QPainter& painter, const QRectF& target, const CollageRender& collage, const RenderContext& context);

}  // namespace corvane
