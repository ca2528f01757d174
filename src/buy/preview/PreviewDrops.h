#pragma once
// Photos put into the Buy screen's current design: dropped on the preview or on its 3D model, and a saved
// design dropped on a room wall. (A placed photo whose decision leaves the strip's filter is taken out by the
// state's change tracking.) Free functions over the Buy screen's state; main thread.

#include "render/scene3d/DropTarget.h"

#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QUuid>

#include <functional>

namespace corvane::buy {

class BuyState;

/// `setPhoto(_:inCell:)`: puts the photo into opening `cell` of the current design (a plain single frame,
/// print or canvas has the one opening), centred at zoom 1, black and white when the photo is.
void setPhoto(BuyState& state, const QUuid& photo, int cell);

/// Hangs a saved design on the room wall where it was dropped; answers whether it did.
using PinDesign = std::function<bool(BuyState& state, const QUuid& design, QPointF point, QSizeF area)>;

/// `handlePreviewDrop`: the first of the dropped `texts`, dropped at `point` of a preview of `area`. A saved
/// design ("design:" and its identifier) goes to `pin` while a room is shown; a photo goes into the opening
/// under the point, else into cell 0 of a single frame or the selected opening, which it selects. Anything
/// else is refused.
bool handlePreviewDrop(BuyState& state, const QStringList& texts, QPointF point, QSizeF area, const PinDesign& pin);

/// `cellAtFacePoint`: the opening under a point of the 3D model's face (fractions of the face).
std::optional<int> cellAtModelFacePoint(const BuyState& state, QPointF facePoint);

/// `dropPhotoOnModel`: a photo dropped on the 3D model goes into the opening it hit, else cell 0 of a single
/// frame or the selected opening, limited to the design's openings.
bool dropPhotoOnModel(BuyState& state, const QString& text, const Frame3DDropTarget& target);

}  // namespace corvane::buy
