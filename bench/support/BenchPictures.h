#pragma once
// Small generated pictures for the drawing and 3D benchmarks: a photo-like scene (a gradient sky with a sun)
// and a moulding swatch (a lit bevel across its height), made in memory; and numbered pictures kept as files in
// the bench cache, made once.

#include <QImage>
#include <QStringList>

#include <functional>

namespace corvane::bench {

/// A `width` × `height` scene; `seed` (0 to 10) shifts its colours so that pictures differ.
QImage sceneryPhoto(int width, int height, int seed);
/// A 400 × 100 moulding swatch.
QImage mouldingSwatch();

/// The paths of `count` pictures "<name>-NNNNN.<suffix>" in the bench cache folder `name`; those missing are
/// drawn by `draw` (given the number) and written, with `quality` for a lossy format.
QStringList cachedPictures(const QString& name, const QString& suffix, int count,
                           const std::function<QImage(int)>& draw, int quality = -1);

}  // namespace corvane::bench
