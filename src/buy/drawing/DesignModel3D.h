#pragma once
// The 3D model of the Buy screen's current design: whether the preview shows it, the key that decides when it
// is rebuilt, and the Frame3DDesign (mode, sizes, moulding, faces or units) it is built from. Main thread.

#include "render/scene3d/FramedModel.h"

#include <QVariant>

#include <optional>

namespace corvane::buy {

class BuyState;

/// Depth given to every wall-art block and to the mouldings of frames without a depth of their own, inches.
inline constexpr double kDefaultDepthInches = 1.5;
/// Longer side of a 3D face, in points.
inline constexpr double kFacePoints = 1500;

/// `shows3DModel`: the 3D preview is on, the current kind has a model (single, collage, cluster, wall art)
/// and no room is chosen.
bool shows3DModel(const BuyState& state);

/// `model3DContentKey`: changes whenever the design, the selected opening, the room and 3D flags, the frame,
/// its depth or the black-and-white contrast change.
QVariant model3DContentKey(const BuyState& state);

/// The model of the current design; none for prints and canvases, which have none. Its face and unit
/// functions draw from the design as it is now (designPictureSource), through the state's image cache, which
/// must outlive the design's use.
std::optional<Frame3DDesign> model3DDesign(const BuyState& state);

}  // namespace corvane::buy
