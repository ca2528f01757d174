#pragma once
// Fades from what an area shows now to what it shows next, when a view toggle swaps its content (a flat
// drawing for a 3D model and back): a picture of the area as it is lies over it and fades out, ease-in-out,
// over the toggle duration, while the new content is already in place beneath. Runs on Qt's animation
// framework, so a test's manual animation clock drives it. Main thread.

#include "ui/ToggleTransition.h"

class QWidget;

namespace corvane::ui {

/// Takes a picture of `area` as it is now and lays it over the area's children, fading out over
/// `durationMs`; it lets every mouse event through and deletes itself at the end. Call it just before
/// swapping the content, then raise the returned picture above the new content (a child made later lies
/// above it) and the area's own controls above the picture.
QWidget* crossFadeFrom(QWidget* area, int durationMs = ToggleTransition::kToggleMs);

}  // namespace corvane::ui
