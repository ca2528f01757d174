/*
 * Draws a framed print from back to front as boxes around one centre. load gathers the design, the
 * styles and the cached images, geometry turns the inches into points, and paintFramedAssembly
 * draws from those sizes. The moulding's width comes from the frame, not its swatch, so a print
 * whose swatch could not be read keeps its outer size.
 */
#include "render/FramedAssembly.h"

#include "model/ImageItem.h"
#include "render/CroppedImage.h"
#include "render/MitredFrame.h"
#include "render/PaintSupport.h"
#include "store/photos/ImageCache.h"

#include <QPainter>

#include <algorithm>

namespace corvane {

FramedAssembly FramedAssembly::load(const FramedDesign& design, const std::optional<FrameStyle>& frame,
                                    const ImageItem* image, const MountStyle& mount, double pointsPerInch,
                                    ImageCache& cache) {
    FramedAssembly assembly{design, frame, {}, {}, mount, pointsPerInch};
    if (image && !image->displayPath.isEmpty()) assembly.photo = cache.image(image->displayPath);
    if (frame)
        if (const std::optional<QString> file = frame->swatchFile()) assembly.swatch = cache.image(*file);
    return assembly;
}

FramedAssembly::Geometry FramedAssembly::geometry() const {
    const double ppi = pointsPerInch;
    const double moulding = frame ? frame->widthInches() : 0;
    // At 72 points per inch the shadow is 4.32 deep; below about 16.7 points per inch the floor of
    // 1 applies.
    return Geometry{design.photoSize() * ppi, design.mountedSize() * ppi, design.outerSize(moulding) * ppi,
                    moulding * ppi, std::max(0.06 * ppi, 1.0)};
}

double FramedAssembly::photoSheetPointsPerInch(const FramedDesign& design) {
    const QSizeF board = design.mountedSize();
    // A 20 by 30 inch board gives 1500 / 30 = 50 points per inch; the 1.0 keeps an empty board
    // from dividing by zero.
    return 1500 / std::max({board.width(), board.height(), 1.0});
}

void paintFramedAssembly(QPainter& painter, const QRectF& target, const FramedAssembly& assembly,
                         const RenderContext& context) {
    const FramedAssembly::Geometry g = assembly.geometry();
    const QRectF box = centredIn(target, g.outer);
    const QPointF centre = box.center();
    const double ppi = assembly.pointsPerInch;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(centredRect(centre, g.board), assembly.mount.fill);
    painter.restore();
    MountReveal{g.photo, assembly.mount, ppi}.paint(painter, centre);
    paintCroppedImage(painter, centredRect(centre, g.photo), assembly.photo, assembly.design.placement, context);
    // Drawn after the photo, which would otherwise cover it.
    OpeningInnerShadow{g.photo, g.shadowDepth}.paint(painter, centre);
    MountKeyline{g.photo, assembly.mount, ppi}.paint(painter, centre);
    if (assembly.frame && !assembly.swatch.isNull()) {
        // A copy, because the caller's context is const and keeps its own tile setting.
        RenderContext framed = context;
        framed.frameMirrorTiles = !assembly.frame->noTileMirror;
        paintMitredFrame(painter, box, MitredFrame{assembly.swatch, g.outer, g.moulding}, framed);
    }
}

}  // namespace corvane
