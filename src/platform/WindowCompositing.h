#pragma once
// Whether the desktop blends translucent windows with what lies beneath them. An X11 desktop does only while
// a compositing manager runs (the owner of the "_NET_WM_CM_S<screen>" selection); without one a translucent
// window's clear pixels show as black. Wayland always composites, and so does the offscreen platform.
// Free functions; main thread.

#include <optional>

namespace corvane::platform {

/// True when translucent top-level windows are composited. Asked afresh at each call (a compositing
/// manager can start or stop at any time); one round trip to the X server on X11.
bool translucentWindowsComposited();

/// Tests: answer `composited` instead of asking the window system; none asks it again.
void setCompositedForTesting(std::optional<bool> composited);

}  // namespace corvane::platform
