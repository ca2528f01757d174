#pragma once
// Pictures the customer-display tests show: framed products drawn by the product drawings, as the Buy
// screen hands them over, and a room photograph with a wall, a floor and a sideboard.

#include <QImage>
#include <QSizeF>

namespace corvane::test {

/// A framed print of a landscape photo, `imageInches` on its long side in a 2-inch mount and a 1.5-inch
/// moulding, drawn at `pointsPerInch` into an opaque picture at two pixels a point; `inches` gets its outer size.
QImage framedProductPicture(double imageInches, double pointsPerInch, QSizeF* inches = nullptr);

/// A room photograph `width` × `width` × 2 ÷ 3 pixels.
QImage roomPhoto(int width = 3000);

}  // namespace corvane::test
