#pragma once
// The words and measures of the framed designer's two panels that follow from the design alone: the
// placement hint under the options and the size summary of the actions panel (overall size, and the glass
// size of a framed single or collage). Plain functions, main thread.

#include "model/AppSettings.h"
#include "model/FrameStyle.h"
#include "model/ProductCategory.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace corvane::buy {

/// The hint under the options: the custom single frame mentions the cells and the wording (not yet the
/// layout: there is no layout designer to send the user to), the other single frames, prints and canvases
/// ask for one photo, the rest for photos on the cells.
QString placementHint(ProductKind kind, bool singleUsesCustomLayout);

/// The glass of a framed design of outer size `outer`: shown only for a framed single or collage whose
/// frame's moulding is wider than 0.01 inch; each side less twice the moulding, not below 0.
std::optional<QSizeF> glassSize(ProductCategory category, ProductKind framedKind, const FrameStyle* frame,
                                QSizeF outer);

}  // namespace corvane::buy
