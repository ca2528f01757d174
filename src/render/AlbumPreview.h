#pragma once
// The flat, front-on picture of an album as designed: the cover (a placed photo, or the cover material), an
// optional spine strip and ribbon tab, and the presentation box behind it (a solid box turned slightly, or a
// clear case around it). Stateless; any thread.

#include "model/AlbumType.h"
#include "model/Placement.h"
#include "render/RenderContext.h"

#include <QColor>
#include <QImage>
#include <QRectF>

class QPainter;

namespace corvane {

struct AlbumPreview {
    QImage coverPhoto;
    Placement coverPlacement;
    bool usePhotoCover = false;
    QColor coverColour;
    QImage coverTexture;  ///< when present, drawn instead of coverColour
    bool showSpine = false;
    QColor spineColour;
    QImage spineTexture;  ///< when present, drawn instead of spineColour
    QColor ribbonColour;
    bool showRibbon = false;
    AlbumBoxMode boxMode = AlbumBoxMode::none;
    QColor boxColour;
    double aspect = 1;   ///< width ÷ height of the album; below 0.4 (or not a number) draws as 0.4
    double width = 300;  ///< width of the whole preview, in points
    bool drawShadows = true;

    /// Sizes of the picture, all in points, relative to its W by H box.
    struct Geometry {
        QSizeF size;         ///< W by H
        double caseInset;    ///< 0.1 × W for a clear case, else 0
        QRectF album;        ///< A_w by A_h, centred
        double spine;        ///< spine width, max(0.07 × A_w, 7); 0 without a spine
        double spineEdge;    ///< the dark strip at the spine's right edge, max(0.12 × spine, 1)
        double hinge;        ///< the hinge line between spine and cover, max(0.004 × A_w, 1); 0 without a spine
        QRectF cover;        ///< the cover's box
        double corner;       ///< the corner unit r = 0.012 × W
        double albumCorner;  ///< r, or 0.7 × r in a clear case
        QRectF ribbon;       ///< the ribbon tab, half of it beyond the right edge
    };
    Geometry geometry() const;
};

/// Draws the album preview in a box of W by H centred in `target` (the ribbon overhangs its right edge).
void paintAlbumPreview(QPainter& painter, const QRectF& target, const AlbumPreview& album,
                       const RenderContext& context);

}  // namespace corvane
