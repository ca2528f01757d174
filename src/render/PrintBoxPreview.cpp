/*
 * Draws a print box in layers, from the drop shadow up to the thin outline. geometry() derives the
 * lengths from the width and the aspect, and paintPrintBoxPreview() centres that layout in the
 * target. paintBand() and paintFace() then fill their parts inside one shared rounded clip, with
 * the outline stroked last over both.
 */
#include "render/PrintBoxPreview.h"

#include "render/PaintSupport.h"
#include "render/ProductFonts.h"
#include "render/Shapes.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace corvane {
namespace {

// Shared by the shadow, the clip and the outline, which must all follow the same shape.
constexpr double cornerRadius = 7;
// A share of the full channel range; being negative, it makes the band darker than the face.
constexpr double brightnessShift = -0.05;


QColor shifted(const QColor& colour, double shift) {
    const QColor rgb = colour.toRgb();
    auto channel = [&](float v) { return float(std::clamp(v + shift, 0.0, 1.0)); };
    return QColor::fromRgbF(channel(rgb.redF()), channel(rgb.greenF()), channel(rgb.blueF()), rgb.alphaF());
}

// The texture with every channel moved by `shift` (of 0…1), as the band's darker material.
QImage shifted(const QImage& texture, double shift) {
    if (texture.isNull()) return texture;
    QImage out = texture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // For the band's -0.05 this is -12.75, rounded to -13.
    const int delta = int(std::lround(shift * 255));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int a = qAlpha(line[x]);
            // On premultiplied values the shift scales with coverage, so a clear pixel stays clear.
            const int d = delta * a / 255;
            // The upper bound is the alpha, not 255, because a premultiplied channel may not
            // exceed its alpha. At alpha 128 a delta of -13 becomes -6, as the integer division
            // drops the fraction.
            line[x] = qRgba(std::clamp(qRed(line[x]) + d, 0, a), std::clamp(qGreen(line[x]) + d, 0, a),
                            std::clamp(qBlue(line[x]) + d, 0, a), a);
        }
    }
    // fillMaterial() sizes its tiles by this ratio, so the band's pattern must carry the same one
    // as the face's.
    out.setDevicePixelRatio(texture.devicePixelRatio());
    return out;
}

// The darker texture is built anew on each call, so its cost grows with the texture's pixel count,
// not with the band's size.
void paintBand(QPainter& painter, const QRectF& band, const PrintBoxPreview& box) {
    fillMaterial(painter, band, shifted(box.colour, brightnessShift), shifted(box.texture, brightnessShift));
    QLinearGradient sheen(band.topLeft(), band.bottomLeft());
    sheen.setColorAt(0, whiteAt(0.12));
    sheen.setColorAt(1, whiteAt(0));
    painter.fillRect(band, sheen);
    painter.fillRect(QRectF(band.left(), band.bottom() - 1, band.width(), 1), blackAt(0.15));
}

// The light goes on before the logo and the engraving, so it does not tint them. `face` is in
// painter coordinates, while g.logoBox is relative to the face's corner and has to be moved there.
void paintFace(QPainter& painter, const QRectF& face, const PrintBoxPreview& box, const PrintBoxPreview::Geometry& g) {
    fillMaterial(painter, face, box.colour, box.texture);
    // Corner to corner in the face's own unit square, as a gradient between unit points runs.
    QLinearGradient light(0, 0, 1, 1);
    light.setCoordinateMode(QGradient::ObjectMode);
    light.setColorAt(0, whiteAt(0.08));
    light.setColorAt(1, blackAt(0.12));
    painter.fillRect(face, light);

    if (!box.logo.isNull()) {
        // Fits the whole logo into the square without distortion: 400 × 100 points in a box of
        // side 60 become 60 × 15. A smaller logo is enlarged.
        const QSizeF fitted = box.logo.deviceIndependentSize().scaled(g.logoBox.size(), Qt::KeepAspectRatio);
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(centredRect(g.logoBox.translated(face.topLeft()).center(), fitted), box.logo);
        painter.restore();
    }
    if (!box.engraving.isEmpty()) {
        const TextBlock block = box.engravingBlock();
        // textX and textY give the block's centre, so half the block's size is taken off to get
        // the position passed to draw().
        const QPointF centre(face.left() + face.width() * box.textX, face.top() + face.height() * box.textY);
        block.draw(painter, centre - QPointF(block.size.width() / 2, block.size.height() / 2), box.engravingColour());
    }
    painter.fillRect(QRectF(face.left(), face.bottom() - 1.5, face.width(), 1.5), blackAt(0.18));
}

}  // namespace

PrintBoxPreview::Geometry PrintBoxPreview::geometry() const {
    Geometry g{};
    const double a = aspect >= 0.4 ? aspect : 0.4;  // also when the aspect is not a number
    g.faceHeight = width / a;
    // The shorter side sets the band: width 300 at aspect 1.5 gives a face 200 high, a band of 32
    // and a picture of 300 × 232.
    g.band = 0.16 * std::min(width, g.faceHeight);
    g.size = QSizeF(width, g.faceHeight + g.band);
    g.face = QRectF(0, g.band, width, g.faceHeight);
    const double side = std::max(logoScale * width, 12.0);
    // Measured from the face's corner, so the band is not added. With the default fields the side
    // is 60 and the centre (150, 90).
    g.logoBox = centredRect(QPointF(width * logoX, g.faceHeight * logoY), {side, side});
    g.engravingSize = std::max(0.085 * g.faceHeight, 10.0);
    g.engravingWidth = width * 0.84;
    return g;
}

QColor PrintBoxPreview::engravingColour() const {
    if (!colour.isValid()) return whiteAt(0.92);
    const QColor rgb = colour.toRgb();
    // The weights favour green: an orange of (1, 0.5, 0) gives 0.5925, so its engraving is white.
    const double luminance = 0.299 * rgb.redF() + 0.587 * rgb.greenF() + 0.114 * rgb.blueF();
    // Colour components are single precision: the tolerance keeps a grey of exactly 0.6 light.
    return luminance > 0.6 + 1e-6 ? blackAt(0.78) : whiteAt(0.92);
}

TextBlock PrintBoxPreview::engravingBlock() const {
    const Geometry g = geometry();
    const QFont font = productFonts::systemFont(SystemFontDesign::serif, g.engravingSize, QFont::Medium);
    return productText::wrapped(engraving, font, g.engravingWidth, 2, 0.4, LineAlignment::center);
}

void paintPrintBoxPreview(QPainter& painter, const QRectF& target, const PrintBoxPreview& box,
                          const RenderContext& context) {
    const PrintBoxPreview::Geometry g = box.geometry();
    const QRectF whole = centredIn(target, g.size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted before the clip is set, since the clip would cut off the part that falls outside the
    // box.
    if (box.drawShadows)
        paintShadow(painter, whole, cornerRadius, Shadow{blackAt(0.28), 14, QPointF(0, 9)},
                    rasterScale(painter, context));
    // This inner save ends the clip before the outline is stroked, so the clip does not trim the
    // line's soft outer edge.
    painter.save();
    painter.setClipPath(continuousRoundedRect(whole, cornerRadius), Qt::IntersectClip);
    paintBand(painter, QRectF(whole.left(), whole.top(), g.size.width(), g.band), box);
    paintFace(painter, g.face.translated(whole.topLeft()), box, g);
    painter.restore();
    strokeInside(painter, whole, cornerRadius, 1, blackAt(0.12));
    painter.restore();
}

}  // namespace corvane
