/*
 * Paints one opening: croppedImageRect asks the placement for the photo's box and
 * paintCroppedImage clips the drawing to the opening, with a grey fill and a symbol when the photo
 * is null.
 */
#include "render/CroppedImage.h"

#include "render/Monochrome.h"
#include "render/PaintSupport.h"
#include "render/SymbolRegistry.h"

#include <QPainter>

namespace corvane {

QColor emptyOpeningGrey() { return QColor::fromRgbF(0.86f, 0.86f, 0.86f, 1.0f); }

QRectF croppedImageRect(const QRectF& opening, const QImage& photo, const Placement& placement) {
    return placement.photoRect(opening, photo.isNull() ? QSizeF() : photo.deviceIndependentSize());
}

void paintCroppedImage(QPainter& painter, const QRectF& opening, const QImage& photo, const Placement& placement,
                       const RenderContext& context) {
    if (opening.isEmpty()) return;
    painter.save();
    // Antialiasing goes off before the clip is set, so the clip gets a hard edge; intersecting
    // keeps a clip the caller already set in force.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(opening, Qt::IntersectClip);
    if (photo.isNull()) {
        painter.fillRect(opening, emptyOpeningGrey());
        // The secondary foreground: black at half strength on the light grey.
        SymbolRegistry::instance().paint(
            painter, centredRect(opening.center(), {emptyOpeningSymbolSide, emptyOpeningSymbolSide}),
            QStringLiteral("photo"), QColor(0, 0, 0, 128));
    } else {
        const QImage shown = placement.blackAndWhite ? blackAndWhite(photo, context.bwContrast) : photo;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The box comes from the original photo, so black and white changes the pixels, not the
        // position.
        painter.drawImage(croppedImageRect(opening, photo, placement), shown);
    }
    painter.restore();
}

}  // namespace corvane
