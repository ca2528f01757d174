/*
 * Turns a product's size in inches into points and hands a centred box of that size to
 * paintCroppedImage, which does all the drawing.
 */
#include "render/FlatProduct.h"

#include "render/CroppedImage.h"
#include "render/PaintSupport.h"

namespace corvane {

QSizeF FlatProduct::size() const { return QSizeF(widthInches, heightInches) * pointsPerInch; }

void paintFlatProduct(QPainter& painter, const QRectF& target, const FlatProduct& product,
                      const RenderContext& context) {
    paintCroppedImage(painter, centredIn(target, product.size()), product.image, product.placement, context);
}

}  // namespace corvane
