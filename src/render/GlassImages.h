#pragma once
// The two small images that give the glass of both 3D models its look, drawn by the program itself: a dark
// image with two soft light bars (the glass's reflective contents) and a black image with two diagonal white
// streaks (a sheen blended in screen mode). Each is made once per run, on first request, and shared.
// Safe on any thread.

#include <QColor>
#include <QGradientStops>
#include <QImage>
#include <QLineF>
#include <QRectF>

class QPainter;

namespace corvane {

/// 256 by 256: white 0.12, then a gradient white α 0 → 0.85 → 0 at 65 degrees into two bars.
const QImage& reflectionImage();
/// 512 by 512: black, then two gradients at 55 degrees over the whole image (streaks at 0.45 and 0.72).
const QImage& sheenImage();

/// The axis of a gradient drawn at `angleDegrees` into `rect`, both given y-up (angles anticlockwise from the
/// x axis, rectangles from their bottom-left corner) on a canvas `canvasHeight` high, returned in the
/// canvas's y-down coordinates: from the rectangle's corner furthest back along the angle to the projection
/// of the opposite corner, so the gradient spans the rectangle exactly.
QLineF angledGradientAxis(const QRectF& rectYUp, double angleDegrees, double canvasHeight);

/// Fills `rectYUp` (given y-up, as above) with a linear gradient of `stops` along angledGradientAxis(),
/// extended beyond both ends and clipped to the rectangle.
void paintAngledGradient(QPainter& painter, const QRectF& rectYUp, double angleDegrees, const QGradientStops& stops,
                         double canvasHeight);

}  // namespace corvane
