#pragma once
// The shape helpers (continuous rounded rectangles, capsules, soft shadows) live with the paint functions in
// render, so product drawings and widgets share them; the widgets keep calling them by their ui names.

#include "render/Shapes.h"

namespace corvane::ui {

using corvane::continuousRoundedRect;
using corvane::paintCapsule;
using corvane::paintShadow;
using corvane::Shadow;
using corvane::shadowMargins;

}  // namespace corvane::ui
