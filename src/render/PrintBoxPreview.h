#pragma once
// The picture of a print box as configured: a face in the chosen material (colour or tiled texture) with the
// studio's logo and the customer's engraving, a narrow band on top, rounded corners, a thin outline and an
// optional drop shadow. Stateless; any thread.

#include "render/ProductText.h"
#include "render/RenderContext.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace corvane {

struct PrintBoxPreview {
    double aspect = 1;                ///< the box's width ÷ height; below 0.4 (or not a number) draws as 0.4
    QColor colour;                    ///< the material colour; also decides the engraving's colour
    QImage texture;                   ///< when present, replaces the flat colour
    QImage logo;                      ///< null: no logo
    double logoScale = 0.2;           ///< side of the logo's square box as a fraction of the width
    double logoX = 0.5, logoY = 0.3;  ///< centre of the logo as fractions of the face, from its top-left
    QString engraving;                ///< plain text; empty: none
    double textX = 0.5, textY = 0.7;  ///< centre of the engraving block as fractions of the face
    double width = 300;               ///< width of the picture in points
    bool drawShadows = true;

    struct Geometry {
        double faceHeight;      ///< H = width ÷ max(aspect, 0.4)
        double band;            ///< 0.16 × min(width, H)
        QSizeF size;            ///< width by H + band
        QRectF face;            ///< below the band
        QRectF logoBox;         ///< side max(logoScale × width, 12), centred on the logo point of the face
        double engravingSize;   ///< max(0.085 × H, 10) points before any shrinking
        double engravingWidth;  ///< 0.84 × width
    };
    Geometry geometry() const;

    /// Black at 78 % on a light colour (0.299 R + 0.587 G + 0.114 B above 0.6), else white at 92 %; read from
    /// `colour` even when a texture is shown.
    QColor engravingColour() const;
    /// The engraving laid out: at most 2 lines, centred, shrunk down to 40 % to fit (relative to its block).
    TextBlock engravingBlock() const;
};

/// Draws the print box in a box of its size centred in `target`; the shadow falls outside that box.
void paintPrintBoxPreview(QPainter& painter, const QRectF& target, const PrintBoxPreview& box,
                          const RenderContext& context);

}  // namespace corvane
