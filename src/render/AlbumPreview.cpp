/*
 * Paints the album in layers from back to front. geometry() first turns the width, the aspect and
 * the options into boxes relative to a W by H frame; paintAlbumPreview centres that frame in the
 * target and draws the box or the back of the case, then the album, then the ribbon. A helper that
 * sets a clip or a transform restores the painter before the next layer, so the layers depend on
 * each other only through their order.
 */
#include "render/AlbumPreview.h"

#include "render/CroppedImage.h"
#include "render/PaintSupport.h"
#include "render/Shapes.h"
#include "render/SymbolRegistry.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {
namespace {


// A shadow whose colour is clear when shadows are off: the layout stays the same, nothing shows.
Shadow shadow(bool on, double opacity, double radius, QPointF offset) {
    return Shadow{on ? blackAt(opacity) : QColor(Qt::transparent), radius, offset};
}

void paintSolidBox(QPainter& painter, const QRectF& box, const AlbumPreview& album, const AlbumPreview::Geometry& g,
                   double pixelScale) {
    const double radius = 1.6 * g.corner;
    // Turned 7 degrees anticlockwise about its centre, then moved left and down; the shadow falls straight down.
    QTransform placed;
    // The call written last acts first: the box's centre goes to the origin, the box is turned
    // there, then it is carried to its final place. With W and H both 300 that place is 15 points
    // left of and 24 below where it began.
    placed.translate(box.center().x() - 0.05 * g.size.width(), box.center().y() + 0.08 * g.size.height());
    placed.rotate(-7);
    placed.translate(-box.center().x(), -box.center().y());

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the painter before the turn is combined with it shifts the shadow down the page, not
    // along the tilted side of the box: 3.6 points at W = 300. The box itself must not get this
    // shift, so the shadow has its own save and restore.
    painter.translate(0, g.corner);
    painter.setTransform(placed, true);
    paintShadow(painter, box, radius, shadow(album.drawShadows, 0.22, 0.02 * g.size.width(), {}), pixelScale);
    painter.restore();

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setTransform(placed, true);
    painter.fillPath(continuousRoundedRect(box, radius), album.boxColour);
    strokeInside(painter, box, radius, 1, blackAt(0.18));
    painter.restore();
}

void paintCover(QPainter& painter, const QRectF& cover, const AlbumPreview& album, const AlbumPreview::Geometry& g,
                const RenderContext& context) {
    if (album.usePhotoCover && !album.coverPhoto.isNull()) {
        paintCroppedImage(painter, cover, album.coverPhoto, album.coverPlacement, context);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Intersecting keeps the rounded clip set by paintAlbum; replacing it would give the cover
    // square outer corners.
    painter.setClipRect(cover, Qt::IntersectClip);
    fillMaterial(painter, cover, album.coverColour, album.coverTexture);
    if (album.usePhotoCover) {
        // A photo cover still waiting for its photo: a faint symbol over the material.
        const double side = 0.16 * g.album.height();
        SymbolRegistry::instance().paint(painter, centredRect(cover.center(), {side, side}), QStringLiteral("photo"),
                                         whiteAt(0.45));
    }
    painter.restore();
}

void paintAlbum(QPainter& painter, const AlbumPreview& album, const AlbumPreview::Geometry& g, QPointF origin,
                const RenderContext& context, double pixelScale) {
    const QRectF albumBox = g.album.translated(origin);
    const double W = g.size.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintShadow(painter, albumBox, g.albumCorner, shadow(album.drawShadows, 0.30, 0.018 * W, QPointF(0, 0.009 * W)),
                pixelScale);
    // Set only after the shadow, which spreads outside this shape and would be cut off. The spine,
    // hinge and cover are plain rectangles, and this clip is what rounds the album's corners.
    painter.setClipPath(continuousRoundedRect(albumBox, g.albumCorner), Qt::IntersectClip);
    if (album.showSpine) {
        const QRectF spine(albumBox.left(), albumBox.top(), g.spine, albumBox.height());
        fillMaterial(painter, spine, album.spineColour, album.spineTexture);
        painter.fillRect(QRectF(spine.right() - g.spineEdge, spine.top(), g.spineEdge, spine.height()), blackAt(0.22));
        // The hinge is a darkened line of the spine's material: a bare translucent strip would let the wall
        // or the box show through the album.
        const QRectF hinge(spine.right(), spine.top(), g.hinge, spine.height());
        fillMaterial(painter, hinge, album.spineColour, album.spineTexture);
        painter.fillRect(hinge, blackAt(0.25));
    }
    paintCover(painter, g.cover.translated(origin), album, g, context);
    painter.restore();

    // The front of the clear case: a thin white film and a rim over the finished album. Its back
    // was filled by paintAlbumPreview before the album was drawn.
    if (album.boxMode == AlbumBoxMode::clear) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(albumBox, g.albumCorner), whiteAt(0.06));
        strokeInside(painter, albumBox, g.albumCorner, 1.5, whiteAt(0.45));
        painter.restore();
    }
}

void paintRibbon(QPainter& painter, const QRectF& ribbon, const AlbumPreview& album, double pixelScale) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The shadow falls one point to the left, towards the album, as the tab sticks out to the
    // right.
    paintShadow(painter, ribbon, 0, shadow(album.drawShadows, 0.20, 1, QPointF(-1, 0)), pixelScale);
    painter.fillRect(ribbon, album.ribbonColour);
    strokeInside(painter, ribbon, 0, 0.5, blackAt(0.12));
    painter.restore();
}

}  // namespace

// An example with W = 300, aspect 1, a spine and a clear case: the inset is 30, so the album is
// 270 wide and runs from 15 to 285. The spine takes 18.9 and the hinge 1.08, so the cover starts
// at 34.98 and is 250.02 wide.
AlbumPreview::Geometry AlbumPreview::geometry() const {
    Geometry g{};
    const double W = width;
    const double a = aspect >= 0.4 ? aspect : 0.4;  // also when the aspect is not a number
    const double H = W / a;
    g.size = QSizeF(W, H);
    // The total taken off each dimension, so half of it, 0.05 × W, lies on every side of the
    // album.
    g.caseInset = boxMode == AlbumBoxMode::clear ? 0.1 * W : 0;
    const double albumW = W - g.caseInset, albumH = H - g.caseInset;
    g.album = QRectF((W - albumW) / 2, (H - albumH) / 2, albumW, albumH);
    g.spine = showSpine ? std::max(0.07 * albumW, 7.0) : 0;
    // Stays at 1 even without a spine; paintAlbum reads it only when there is one.
    g.spineEdge = std::max(0.12 * g.spine, 1.0);
    g.hinge = showSpine ? std::max(0.004 * albumW, 1.0) : 0;
    const double coverLeft = g.album.left() + g.spine + g.hinge;
    // The minimum widths of spine and hinge can exceed a very narrow album; the cover is then
    // empty instead of having a negative width.
    g.cover = QRectF(coverLeft, g.album.top(), std::max(g.album.right() - coverLeft, 0.0), albumH);
    g.corner = 0.012 * W;
    g.albumCorner = boxMode == AlbumBoxMode::clear ? 0.7 * g.corner : g.corner;
    const QSizeF tab(0.1 * W, 0.075 * H);
    // At W = 300 the tab is 30 wide and runs from 285 to 315, centred on the frame's right edge.
    g.ribbon = QRectF(W - tab.width() + 0.05 * W, (H - tab.height()) / 2, tab.width(), tab.height());
    return g;
}

void paintAlbumPreview(QPainter& painter, const QRectF& target, const AlbumPreview& album,
                       const RenderContext& context) {
    const AlbumPreview::Geometry g = album.geometry();
    const QRectF frame = centredIn(target, g.size);
    const double pixelScale = rasterScale(painter, context);
    if (album.boxMode == AlbumBoxMode::solid) paintSolidBox(painter, frame, album, g, pixelScale);
    if (album.boxMode == AlbumBoxMode::clear) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(continuousRoundedRect(frame, 1.4 * g.corner), album.boxColour);
        strokeInside(painter, frame, 1.4 * g.corner, 1, blackAt(0.12));
        painter.restore();
    }
    paintAlbum(painter, album, g, frame.topLeft(), context, pixelScale);
    // Placed from the frame, not from the album, and drawn outside the album's clip, which would
    // cut off the overhang.
    if (album.showRibbon) paintRibbon(painter, g.ribbon.translated(frame.topLeft()), album, pixelScale);
}

}  // namespace corvane
