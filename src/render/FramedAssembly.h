#pragma once
// One framed print as designed in a FramedDesign, at real size: the mount board, the double mount's reveal,
// the placed photo, the bevel's shadow, the keyline and the mitred moulding on top. The live preview, saved
// design pictures, cart thumbnails, the order PDF and the 3D model's photo sheet (drawn without a frame) all
// draw it. Stateless; any thread (FramedAssembly::load reads through the image cache).

#include "model/FrameStyle.h"
#include "model/FramedDesign.h"
#include "render/MountPaint.h"
#include "render/RenderContext.h"

#include <QImage>
#include <QRectF>

#include <optional>

class QPainter;

namespace corvane {

class ImageCache;
struct ImageItem;

struct FramedAssembly {
    FramedDesign design;              ///< aspect, imageInches, mountInches and placement are read
    std::optional<FrameStyle> frame;  ///< absent: no moulding, and its width counts as 0
    QImage photo;                     ///< null: the empty-opening look
    QImage swatch;                    ///< the moulding's swatch; null: no moulding drawn, its width still counts
    MountStyle mount;
    double pointsPerInch = 72;

    /// An assembly with its images read through `cache`: the photo from the item's display copy, the swatch
    /// from the frames folder by the frame's swatch file name. What cannot be read stays null.
    static FramedAssembly load(const FramedDesign& design, const std::optional<FrameStyle>& frame,
                               const ImageItem* image, const MountStyle& mount, double pointsPerInch,
                               ImageCache& cache);

    /// Sizes in points.
    struct Geometry {
        QSizeF photo;        ///< the opening
        QSizeF board;        ///< photo plus 2 × mountInches
        QSizeF outer;        ///< board plus 2 × the moulding's width
        double moulding;     ///< the moulding's width
        double shadowDepth;  ///< the bevel shadow's depth, max(0.06 × ppi, 1)
    };
    Geometry geometry() const;
    /// The drawing's own size: the outer size in points.
    QSizeF size() const { return geometry().outer; }
    /// The scale at which the longer side of the board (at least 1 inch) is 1500 points: the 3D photo sheet's.
    static double photoSheetPointsPerInch(const FramedDesign& design);
};

/// Draws the assembly in a box of its outer size centred in `target`. The moulding's tiles are mirrored unless
/// the frame says not to, whatever the context holds.
void paintFramedAssembly(QPainter& painter, const QRectF& target, const FramedAssembly& assembly,
                         const RenderContext& context);

}  // namespace corvane
