#pragma once
// The pictures of a framed or flat design: the true-size drawing the preview shows, the picture the Designs
// pane and the customer display keep (drawn again for the customer display only when the design changed),
// and the faces and units that clothe the 3D model. Each is drawn from a DesignPictureSource (the design value
// with what it is drawn against, buy/state/DesignSlots.h) and reads nothing else; the wording boxes, the
// cluster's geometry and wall art's background are the same kind of functions over it. Main thread (the
// photos come from the shared image cache).

#include "buy/drawing/DesignDrawing.h"
#include "buy/state/BuyTypes.h"
#include "buy/state/DesignSlots.h"
#include "render/MountPaint.h"
#include "render/RenderContext.h"
#include "render/RenderedItems.h"
#include "render/scene3d/FramedModel.h"

#include <QImage>
#include <QSizeF>

#include <optional>
#include <vector>

namespace corvane::buy {

// ---- what the drawings are made of ----------------------------------------------------------------------

/// The picture of the design's frame swatch; null without a frame or a readable file.
QImage currentFrameSwatch(const DesignPictureSource& source);
/// Every text box of the layout slot's custom layout that has wording, turned by its rotation.
std::vector<RenderedText> layoutTexts(const DesignPictureSource& source);
/// The cluster's geometry with the design's frame width.
DesignGeometry clusterOuterSize(const DesignPictureSource& source);
/// Wall art's background: clear on a transparent layout, else plain.
MountStyle wallArtMountStyle(const DesignPictureSource& source);

/// The drawing context of the current design: the studio's black-and-white contrast, and mouldings mirroring
/// their tiles unless the current frame says not to.
RenderContext designRenderContext(const DesignPictureSource& source);

/// `previewContent`: the current design at `pointsPerInch` with the drawing its kind uses and the preview's
/// shadow (none for a cluster; a clear one for wall art on a transparent layout).
DesignDrawing previewDrawing(const DesignPictureSource& source, double pointsPerInch);

/// The current design alone, its longer outer side `side` points long (see snapshotPointsPerInch), as a
/// value that draws on any thread.
struct DesignSnapshotDrawing {
    DesignDrawing drawing;
    RenderContext context;

    /// At two pixels per point on a clear background; null when nothing could be drawn.
    QImage render() const { return renderDesignDrawing(drawing, context); }
};
DesignSnapshotDrawing designSnapshotDrawing(const DesignPictureSource& source, double side);

/// designSnapshotDrawing rendered now. The Designs pane draws at 900, the customer display at 1100.
QImage renderDesignSnapshot(const DesignPictureSource& source, double side);

/// Longer side of the customer display's picture, in points.
inline constexpr double kPresentationSide = 1100;

/// The customer display's picture of the design: the one in `cache` while the design value is unchanged (even
/// when that picture is null), else drawn at kPresentationSide and put in `cache`.
QImage presentationImage(const DesignPictureSource& source, std::optional<PresentationRender>& cache);

// ---- the 3D model's faces and units -------------------------------------------------------------------
// Faces carry no moulding (the model builds its own) and are at most 1500 points on their longer side, units
// at most 700; all are rendered at two pixels per point and trimmed (trimmedFace).

/// Mount and photo of the plain single frame at `pointsPerInch`.
QImage singleFrameFace(const DesignPictureSource& source, double pointsPerInch);
/// The layout slot (single on a custom layout, collage) over `areaInches` with a mount of `mountInches`.
QImage layoutFace(const DesignPictureSource& source, QSizeF areaInches, double mountInches, double pointsPerInch);
/// The wall-art panel's face over `areaInches`.
QImage wallArtFace(const DesignPictureSource& source, QSizeF areaInches, double pointsPerInch);
/// One unit per opening of a transparent wall-art layout: each opening a block of its own.
std::vector<Frame3DUnit> wallArtPanelFaces(const DesignPictureSource& source, QSizeF areaInches);
/// One unit per frame of the cluster: mount and photo inside a moulding `frameWidthInches` wide.
std::vector<Frame3DUnit> clusterUnitFaces(const DesignPictureSource& source, QSizeF areaInches,
                                          double frameWidthInches);

}  // namespace corvane::buy
