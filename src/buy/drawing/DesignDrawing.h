#pragma once
// One true-size drawing of a framed or flat design, whichever of the product drawings its kind uses (a framed
// print, a collage or wall-art panel, a cluster, a print or canvas face), with the soft shadow the preview
// lays under it. The preview, the customer display's picture, the Designs pane's pictures and the 3D model's
// faces are all made from one. A plain value; painting it is safe on any thread.

#include "render/CollageRender.h"
#include "render/FlatProduct.h"
#include "render/FramedAssembly.h"
#include "render/FramedUnit.h"
#include "render/RenderContext.h"
#include "render/Shapes.h"

#include <QImage>
#include <QRectF>

#include <variant>

class QPainter;

namespace corvane::buy {

struct DesignDrawing {
    /// Nothing, or the product drawing with everything it is given.
    std::variant<std::monostate, FramedAssembly, CollageRender, ClusterRender, FlatProduct, FramedUnit> piece;
    /// The shadow under the whole product in the preview; none for a cluster, whose units cast their own.
    Shadow shadow;

    /// The product's own size in points (no shadow); empty for nothing.
    QSizeF size() const;
    bool isEmpty() const { return std::holds_alternative<std::monostate>(piece); }
    /// A product with a size above 0 both ways: one that renderDesignDrawing can draw.
    bool hasArea() const;
};

/// The preview's product shadow: black at 35 %, 10 points of blur, 5 points down.
Shadow productShadow();

/// Paints the product centred in `target`, its shadow (when it has one) beneath it.
void paintDesignDrawing(QPainter& painter, const QRectF& target, const DesignDrawing& drawing,
                        const RenderContext& context);

/// The product alone (no shadow) as a picture of its own size at two pixels per point on a clear background;
/// a null image for nothing, an empty size or a picture too large to allocate.
QImage renderDesignDrawing(const DesignDrawing& drawing, const RenderContext& context);

}  // namespace corvane::buy
