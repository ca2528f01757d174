#pragma once
// The pictures of the Buy screen's current framed or flat design: the true-size drawing the preview shows,
// the picture the Designs pane and the customer display keep (drawn again for the customer display only when
// the design changed), and the faces and units that clothe the 3D model. They read the design slots at the
// moment they are called and keep nothing, except the customer display's picture, which the state caches.
// Main thread (the photos come from the shared image cache).

#include "buy/drawing/DesignDrawing.h"
#include "render/RenderContext.h"
#include "render/scene3d/FramedModel.h"

#include <QImage>
#include <QSizeF>

#include <vector>

namespace corvane::buy {

class BuyState;

/// The drawing context of the current design: the studio's black-and-white contrast, and mouldings mirroring
/// their tiles unless the current frame says not to.
RenderContext designRenderContext(const BuyState& state);

/// `previewContent`: the current design at `pointsPerInch` with the drawing its kind uses and the preview's
/// shadow (none for a cluster; a clear one for wall art on a transparent layout).
DesignDrawing previewDrawing(const BuyState& state, double pointsPerInch);

/// The current design alone, its longer outer side `side` points long (see snapshotPointsPerInch), as a
/// value that draws on any thread.
struct DesignSnapshotDrawing {
    DesignDrawing drawing;
    RenderContext context;

    /// At two pixels per point on a clear background; null when nothing could be drawn.
    QImage render() const { return renderDesignDrawing(drawing, context); }
};
DesignSnapshotDrawing designSnapshotDrawing(const BuyState& state, double side);

/// designSnapshotDrawing rendered now. The Designs pane draws at 900, the customer display at 1100.
QImage renderDesignSnapshot(const BuyState& state, double side);

/// Longer side of the customer display's picture, in points.
inline constexpr double kPresentationSide = 1100;

/// The customer display's picture of the current design: the one cached in the state while the design's
/// snapshot is unchanged (even when that picture is null), else drawn at kPresentationSide and cached.
QImage presentationImage(BuyState& state);

// ---- the 3D model's faces and units -------------------------------------------------------------------
// Faces carry no moulding (the model builds its own) and are at most 1500 points on their longer side, units
// at most 700; all are rendered at two pixels per point and trimmed (trimmedFace).

/// Mount and photo of the plain single frame at `pointsPerInch`.
QImage singleFrameFace(const BuyState& state, double pointsPerInch);
/// The layout slot (single on a custom layout, collage) over `areaInches` with a mount of `mountInches`.
QImage layoutFace(const BuyState& state, QSizeF areaInches, double mountInches, double pointsPerInch);
/// The wall-art panel's face over `areaInches`.
QImage wallArtFace(const BuyState& state, QSizeF areaInches, double pointsPerInch);
/// One unit per opening of a transparent wall-art layout: each opening a block of its own.
std::vector<Frame3DUnit> wallArtPanelFaces(const BuyState& state, QSizeF areaInches);
/// One unit per frame of the cluster: mount and photo inside a moulding `frameWidthInches` wide.
std::vector<Frame3DUnit> clusterUnitFaces(const BuyState& state, QSizeF areaInches, double frameWidthInches);

}  // namespace corvane::buy
