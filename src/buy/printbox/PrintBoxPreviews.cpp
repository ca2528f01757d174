/*
 * Turns a print-box design and the settings into the drawing data of its lid, and fits that
 * drawing into a display. printBoxPreview() resolves the type first, because size, colour, logo
 * and engraving are then read through it. printBoxDisplayWidth() gives the width that
 * paintPrintBoxFitted() puts into its own copy before painting.
 */
#include "buy/printbox/PrintBoxPreviews.h"

#include "buy/printbox/PrintBoxResolution.h"
#include "model/AppSettings.h"
#include "model/Colour.h"

#include <QPainter>

#include <algorithm>

namespace corvane::buy {

PrintBoxPreview printBoxPreview(const AppSettings& settings, const PrintBoxDesign& design, ImageCache& images,
                                double width, bool drawShadows) {
    const PrintBoxType type = currentPrintBoxType(settings, design);
    const AlbumColour colour = printBoxColour(type, design);
    PrintBoxPreview box;
    box.aspect = sizeAspect(currentPrintBoxSize(type, design));
    box.colour = parseHexColour(colour.hex);
    box.texture = albumColourTexture(colour, images);
    box.logo = printBoxLogoImage(type, design, images);
    box.logoScale = type.logoScale;
    box.logoX = type.logoX;
    box.logoY = type.logoY;
    box.engraving = printBoxEngravingText(type, design);
    box.textX = type.textX;
    box.textY = type.textY;
    box.width = width;
    box.drawShadows = drawShadows;
    return box;
}

double printBoxDisplayWidth(QSizeF space, double aspect) {
    // For a space of 1000 × 800 and aspect 1 this wishes for 680, from the height less 120.
    const double wished =
        std::max(std::min(std::max(aspect, 0.5) * (space.height() - 120), space.width() - 120), 180.0);
    // The drawing is the face with the lid's band above it (PrintBoxPreview::geometry) and its shadow below:
    // it is never drawn taller than the space, where it would be cut at top and bottom.
    const double a = aspect >= 0.4 ? aspect : 0.4;
    const double heightPerWidth = 1 / a + 0.16 * std::min(1.0, 1 / a);
    // In the same example the height per width is 1.16, so 752 / 1.16 gives about 648, which wins
    // over 680. This cap also beats the minimum of 180, and a space under 48 high gives 0.
    return std::min(wished, std::max(0.0, (space.height() - 48) / heightPerWidth));
}

void paintPrintBoxFitted(QPainter& painter, const QRectF& space, const PrintBoxPreview& box,
                         const RenderContext& context) {
    PrintBoxPreview fitted = box;
    fitted.width = printBoxDisplayWidth(space.size(), box.aspect);
    fitted.drawShadows = true;
    paintPrintBoxPreview(painter, space, fitted, context);
}

}  // namespace corvane::buy
