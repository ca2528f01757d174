#include "render/MountPaint.h"

#include "model/Colour.h"
#include "render/PaintSupport.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace corvane {
namespace {

constexpr double keylineInches = 0.06;
constexpr double revealInches = 0.3;
constexpr double revealShadowInches = 0.05;
constexpr double revealGrey = 0.95;

constexpr double rimOpacity = 0.5;
constexpr double rimBlurPerDepth = 0.9;
constexpr double topBandPerDepth = 2.2;
constexpr double topBandOpacity = 0.28;
// The blurred rim is smooth, so a layer finer than this adds nothing but memory (a PDF device is 1200 dpi).
constexpr int maxLayerSide = 2048;

double normalCdf(double z) { return 0.5 * std::erfc(-z / std::numbers::sqrt2); }

// Share of a Gaussian (sigma) around u that falls inside [a, b]; an empty range gives 0.
double coverage(double u, double a, double b, double sigma) {
    if (b <= a) return 0;
    return normalCdf((b - u) / sigma) - normalCdf((a - u) / sigma);
}

struct Axis {
    std::vector<double> outer;  // coverage of the stroke's outer edge rectangle
    std::vector<double> inner;  // coverage of its inner edge rectangle
};

Axis axisCoverage(int pixels, double length, double halfLine, double sigma) {
    Axis axis{std::vector<double>(pixels), std::vector<double>(pixels)};
    for (int i = 0; i < pixels; ++i) {
        const double u = (i + 0.5) * length / pixels;
        axis.outer[i] = coverage(u, -halfLine, length + halfLine, sigma);
        axis.inner[i] = coverage(u, halfLine, length - halfLine, sigma);
    }
    return axis;
}

// The opening's outline stroked 2 × depth wide on its edge line and blurred, as an image of the opening.
// A mitred stroke of a rectangle is the outer rectangle less the inner one, and a Gaussian blur of a
// rectangle is a product of two one-dimensional integrals, so the blurred rim is computed exactly at the
// painter's device resolution rather than blurred pixel by pixel.
QImage blurredRim(QSizeF size, double depth, const QTransform& device) {
    const double scaleX = std::hypot(device.m11(), device.m12());
    const double scaleY = std::hypot(device.m21(), device.m22());
    const int width = std::clamp(int(std::ceil(size.width() * scaleX)), 1, maxLayerSide);
    const int height = std::clamp(int(std::ceil(size.height() * scaleY)), 1, maxLayerSide);
    const double sigma = rimBlurPerDepth * depth;

    const Axis xs = axisCoverage(width, size.width(), depth, sigma);
    const Axis ys = axisCoverage(height, size.height(), depth, sigma);
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double share = std::clamp(xs.outer[x] * ys.outer[y] - xs.inner[x] * ys.inner[y], 0.0, 1.0);
            line[x] = qRgba(0, 0, 0, int(std::lround(rimOpacity * share * 255)));
        }
    }
    return image;
}

}  // namespace

MountStyle MountStyle::fromColour(const MountColour& colour, bool isDouble) {
    MountStyle style{parseHexColour(colour.fillHex), std::nullopt, isDouble};
    if (colour.keylineHex) style.keyline = parseHexColour(*colour.keylineHex);
    return style;
}

void OpeningInnerShadow::paint(QPainter& painter, QPointF centre) const {
    if (!(depth > 0) || opening.isEmpty()) return;
    const QRectF rect = centredRect(centre, opening);

    painter.save();
    // The clip's edge is hard: a soft edge would let the board show through as a faint line.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect, blurredRim(opening, depth, painter.deviceTransform()));

    const QRectF band(rect.left(), rect.top(), rect.width(), topBandPerDepth * depth);
    QLinearGradient gradient(band.topLeft(), band.bottomLeft());
    gradient.setColorAt(0, QColor::fromRgbF(0, 0, 0, float(topBandOpacity)));
    gradient.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0));
    painter.fillRect(band, gradient);
    painter.restore();
}

double MountKeyline::lineWidth(double ppi) { return std::max(keylineInches * ppi, 1.0); }

void MountKeyline::paint(QPainter& painter, QPointF centre) const {
    if (!style.keyline) return;
    const double width = lineWidth(ppi);
    const QRectF inner = centredRect(centre, opening);
    // Stroking inside the enlarged rectangle with mitred corners covers exactly the band between it and
    // the opening, so the band is filled directly.
    QPainterPath band;
    band.setFillRule(Qt::OddEvenFill);
    band.addRect(inner.adjusted(-width, -width, width, width));
    band.addRect(inner);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(band, *style.keyline);
    painter.restore();
}

double MountReveal::revealWidth(double ppi) { return revealInches * ppi; }

double MountReveal::shadowDepth(double ppi) { return std::max(revealShadowInches * ppi, 1.0); }

void MountReveal::paint(QPainter& painter, QPointF centre) const {
    if (!style.isDouble) return;
    const double reveal = revealWidth(ppi);
    const QSizeF board(opening.width() + 2 * reveal, opening.height() + 2 * reveal);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(centredRect(centre, board), QColor::fromRgbF(revealGrey, revealGrey, revealGrey, 1));
    painter.restore();
    OpeningInnerShadow{board, shadowDepth(ppi)}.paint(painter, centre);
}

}  // namespace corvane
