/*
 * Turns an album or print-box design into a flat description that the renderer can paint, and fits
 * that drawing to a display area. The design is first resolved against the settings to a type,
 * size and colours, and the preview is filled from those results, so it holds usable values even
 * when the design's identifiers match nothing. The fitted painters take such a preview, replace
 * its width and shadows, and hand it to the renderer. The view class paints the backdrop and then
 * leaves the drawing to its callback, which is where the fitted painters can be used.
 */
#include "buy/products/ProductPreviews.h"

#include "buy/products/ProductResolution.h"
#include "model/AppSettings.h"
#include "model/Colour.h"

#include <QPainter>

#include <algorithm>

namespace corvane::buy::products {

AlbumPreview albumPreview(const AppSettings& settings, const AlbumDesign& design, std::span<const ImageItem> photos,
                          ImageCache& images, double width, bool drawShadows) {
    const AlbumType type = currentAlbumType(settings, design);
    const AlbumColour cover = albumColour(type.coverColours, design.coverColourID);
    const AlbumColour spine = albumColour(type.spineColours, design.spineColourID);
    AlbumPreview album;
    album.coverPhoto = albumCoverImage(design, photos, images);
    album.coverPlacement = design.coverPlacement;
    // Both flags must agree: a design may still ask for a photo cover after its type stopped
    // allowing one, and the cover material is then shown.
    album.usePhotoCover = type.allowPhotoCover && design.usePhotoCover;
    album.coverColour = parseHexColour(cover.hex);
    album.coverTexture = albumColourTexture(cover, images);
    album.showSpine = type.hasSpine;
    album.spineColour = parseHexColour(spine.hex);
    album.spineTexture = albumColourTexture(spine, images);
    album.ribbonColour = parseHexColour(albumColour(type.ribbonColours, design.ribbonColourID).hex);
    album.showRibbon = type.hasRibbon && !design.hideRibbon;
    album.boxMode = type.boxMode;
    album.boxColour = parseHexColour(albumColour(type.boxColours, design.boxColourID).hex);
    // A type without sizes gives an aspect of 1, so the album is drawn square.
    album.aspect = sizeAspect(currentAlbumSize(type, design));
    album.width = width;
    album.drawShadows = drawShadows;
    return album;
}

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

double albumDisplayWidth(QSizeF space, double aspect) {
    // In a space of 800 × 600 with aspect 1.5, the height allows 1.5 × 480 = 720 and the width
    // allows 680, so the result is 680. The floor is applied last, so a tiny or empty space still
    // gives 160, even if that is wider than the space.
    return std::max(std::min(aspect * (space.height() - 120), space.width() - 120), 160.0);
}

double printBoxDisplayWidth(QSizeF space, double aspect) {
    // An aspect of 0, from a size without a width, counts as 0.5: a space 600 high then allows 0.5
    // × 480 = 240 points.
    return std::max(std::min(std::max(aspect, 0.5) * (space.height() - 120), space.width() - 120), 180.0);
}

void paintDisplayBackdrop(QPainter& painter, const QRectF& space) {
    painter.fillRect(space, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
}

void paintAlbumFitted(QPainter& painter, const QRectF& space, const AlbumPreview& album, const RenderContext& context) {
    // Works on a copy because the caller's preview is const; the width must come from this
    // preview's own aspect to match the drawing.
    AlbumPreview fitted = album;
    fitted.width = albumDisplayWidth(space.size(), album.aspect);
    fitted.drawShadows = true;
    paintAlbumPreview(painter, space, fitted, context);
}

void paintPrintBoxFitted(QPainter& painter, const QRectF& space, const PrintBoxPreview& box,
                         const RenderContext& context) {
    PrintBoxPreview fitted = box;
    fitted.width = printBoxDisplayWidth(space.size(), box.aspect);
    fitted.drawShadows = true;
    paintPrintBoxPreview(painter, space, fitted, context);
}

FittedProductView::FittedProductView(Paint paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint)) {}

void FittedProductView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF space = rect();
    paintDisplayBackdrop(painter, space);
    // An empty callback leaves just the backdrop; calling an empty std::function would throw.
    if (m_paint) m_paint(painter, space);
}

}  // namespace corvane::buy::products
