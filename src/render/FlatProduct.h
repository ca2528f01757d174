#pragma once
// The face of an unframed product (a loose print or a canvas) at real size: the placed photo filling the
// product's width and height. No border, mount, wrap or shadow; everything around it is the caller's.
// Stateless; any thread.

#include "model/Placement.h"
#include "render/RenderContext.h"

#include <QImage>
#include <QRectF>

class QPainter;

namespace corvane {

struct FlatProduct {
    double widthInches = 0;
    double heightInches = 0;
    QImage image;  ///< null: the empty-opening look
    Placement placement;
    double pointsPerInch = 72;

    /// widthInches × pointsPerInch by heightInches × pointsPerInch.
    QSizeF size() const;
};

/// Draws the face in a box of its size centred in `target`, clipped to it with a hard edge; an empty size
/// draws nothing.
void paintFlatProduct(QPainter& painter, const QRectF& target, const FlatProduct& product,
                      const RenderContext& context);

}  // namespace corvane
