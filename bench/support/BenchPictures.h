#pragma once
// Small generated pictures for the drawing and 3D benchmarks: a photo-like scene (a gradient sky with a sun)
// and a moulding swatch (a lit bevel across its height), made in memory.

#include <QImage>

namespace corvane::bench {

/// A `width` × `height` scene; `seed` (0 to 10) shifts its colours so that pictures differ.
QImage sceneryPhoto(int width, int height, int seed);
/// A 400 × 100 moulding swatch.
QImage mouldingSwatch();

}  // namespace corvane::bench
