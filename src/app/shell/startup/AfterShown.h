#pragma once
// Start-up work the window need not wait for: run once the window is on screen and painted, so that neither
// the main thread nor the dynamic loader (which loads one library at a time for every thread) is busy with it
// while the window is first drawn. Main thread.

#include <functional>

class QWidget;

namespace corvane::app {

/// Runs `work` once on the main thread, after the first exposure of `window` has been handled (the painting it
/// causes included), or at once when it is on screen already. Not run when the window is destroyed first.
void afterFirstShown(QWidget& window, std::function<void()> work);

}  // namespace corvane::app
