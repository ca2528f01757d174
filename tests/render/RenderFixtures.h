#pragma once
// Small, deterministic pictures the drawing tests draw with: photos with features that show where they were
// cut and moved, moulding swatches whose grain shows which way a tile runs, a material texture and a logo.

#include "render/MountPaint.h"

#include <QImage>

namespace corvane::test {

/// A landscape "photo", 3:2: sky, ground, a red sun at the upper left, a yellow post at three quarters.
QImage landscapePhoto(int width = 240);
/// A portrait "photo", 2:3, with the same features turned upright.
QImage portraitPhoto(int height = 240);
/// A moulding swatch `length` by `depth` pixels (landscape), or square when the two are equal: light bead
/// along its top (inner) edge, dark outer edge, and a grain mark near its left end.
QImage mouldingSwatch(int length, int depth);
/// A small woven material texture in `colour`.
QImage materialTexture(const QColor& colour);
/// A logo with transparency, 2:1.
QImage logoImage();

/// The built-in "Black with white keyline" mount, single or double.
MountStyle keylineMount(bool isDouble);
/// A cream board without keyline.
MountStyle creamMount(bool isDouble = false);

}  // namespace corvane::test
