/*
 * Resolves an album design into the values the renderer draws from, and paints such a drawing at a
 * size fitted to a given space.
 */
#include "buy/album/AlbumPreviews.h"

#include "buy/album/AlbumResolution.h"
#include "model/AppSettings.h"
#include "model/Colour.h"

#include <QPainter>

#include <algorithm>

namespace corvane::buy {

AlbumPreview albumPreview(const AppSettings& settings, const AlbumDesign& design, std::span<const ImageItem> photos,
                          ImageCache& images, double width, bool drawShadows) {
    // Resolved first, because the colour lists, the size and the spine, ribbon and box settings
    // below are all read from the type.
    const AlbumType type = currentAlbumType(settings, design);
    const AlbumColour cover = albumColour(type.coverColours, design.coverColourID);
    const AlbumColour spine = albumColour(type.spineColours, design.spineColourID);
    AlbumPreview album;
    album.coverPhoto = albumCoverImage(design, photos, images);
    album.coverPlacement = design.coverPlacement;
    album.usePhotoCover = usesPhotoCover(type, design);
    album.coverColour = parseHexColour(cover.hex);
    album.coverTexture = albumColourTexture(cover, images);
    album.showSpine = type.hasSpine;
    album.spineColour = parseHexColour(spine.hex);
    album.spineTexture = albumColourTexture(spine, images);
    album.ribbonColour = parseHexColour(albumColour(type.ribbonColours, design.ribbonColourID).hex);
    album.showRibbon = type.hasRibbon && !design.hideRibbon;
    album.boxMode = type.boxMode;
    album.boxColour = parseHexColour(albumColour(type.boxColours, design.boxColourID).hex);
    album.aspect = sizeAspect(currentAlbumSize(type, design));
    album.width = width;
    album.drawShadows = drawShadows;
    return album;
}

double albumDisplayWidth(QSizeF space, double aspect) {
    // For a space of 1000 × 720 and an aspect of 1.5 this is min(1.5 × 600, 880) = 880. The floor
    // of 160 also catches spaces under 120 points, where the differences turn negative; the album
    // may then be wider than the space.
    return std::max(std::min(aspect * (space.height() - 120), space.width() - 120), 160.0);
}

void paintAlbumFitted(QPainter& painter, const QRectF& space, const AlbumPreview& album, const RenderContext& context) {
    // Works on a copy, since the width and shadow setting the caller gave are replaced.
    AlbumPreview fitted = album;
    fitted.width = albumDisplayWidth(space.size(), album.aspect);
    fitted.drawShadows = true;
    paintAlbumPreview(painter, space, fitted, context);
}

}  // namespace corvane::buy
