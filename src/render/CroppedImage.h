#pragma once
// The lowest piece of every product picture: one photo in one opening (a frame's aperture, a collage cell, an
// album cover, a print's face), placed through its Placement. The photo always covers the opening, can be
// magnified and moved in it, and is drawn in black and white when the placement says so. Stateless; any
// thread.

#include "model/Placement.h"
#include "render/RenderContext.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace corvane {

/// The grey of an opening without a photo (white level 0.86).
QColor emptyOpeningGrey();
/// The side of the "photo" symbol drawn in an opening without a photo, in points.
inline constexpr double emptyOpeningSymbolSide = 22;

/// Where `photo` lies when drawn in `opening` through `placement`: scaled to just cover the opening, centred,
/// magnified by max(zoom, 1) about the opening's centre (not a number counts as 1; no upper limit), then moved
/// by offsetX × the opening's width and offsetY × its height (not multiplied by the zoom, not clamped).
QRectF croppedImageRect(const QRectF& opening, const QImage& photo, const Placement& placement);

/// Draws `photo` in `opening` through `placement`, clipped to the opening with a hard edge. A null photo
/// fills the opening with emptyOpeningGrey() and draws the "photo" symbol centred on it. Black and white
/// follows the placement's flag with the context's contrast.
void paintCroppedImage(QPainter& painter, const QRectF& opening, const QImage& photo, const Placement& placement,
                       const RenderContext& context);

}  // namespace corvane
