/*
 * Converts between inches, points and fractions for the preview, snapshots and 3D faces, and also
 * reads dropped text and trims rendered faces. A typical path fits a scale, centres the design,
 * places its openings at that scale and then looks up the one under the pointer. The functions
 * share no changing state, so the caller must pass the same scale and origin to the steps that
 * belong together.
 */
#include "buy/drawing/PreviewGeometry.h"

#include "model/JsonFwd.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::buy {

namespace {

/// (available − 2 × margin) / length, or no limit when the length cannot be used.
double limitingScale(double available, double length) {
    // The negated test also catches NaN. Infinity drops out of the minimum taken by the caller, so
    // the other side decides.
    if (!(length > 0) || !std::isfinite(length)) return std::numeric_limits<double>::infinity();
    return (available - 2 * kPreviewMargin) / length;
}

}  // namespace

double fittedPointsPerInch(QSizeF area, QSizeF outerInches) {
    const double ppi =
        std::min(limitingScale(area.width(), outerInches.width()), limitingScale(area.height(), outerInches.height()));
    // An area of 800 by 600 and a design of 24 by 20 inches give min(31, 27.2) = 27.2. The floor
    // of 1 also covers areas narrower than both margins, where the quotient is negative.
    return std::isfinite(ppi) ? std::max(1.0, ppi) : 1.0;
}

QPointF centredOrigin(QSizeF area, QSizeF outerInches, double pointsPerInch) {
    return {(area.width() - outerInches.width() * pointsPerInch) / 2,
            (area.height() - outerInches.height() * pointsPerInch) / 2};
}

std::vector<CanvasCell> placeCells(const std::vector<QRectF>& unitRects, QSizeF areaInches, QPointF areaOrigin,
                                   double pointsPerInch) {
    const double aw = areaInches.width() * pointsPerInch;
    const double ah = areaInches.height() * pointsPerInch;
    std::vector<CanvasCell> cells;
    cells.reserve(unitRects.size());
    for (std::size_t i = 0; i < unitRects.size(); ++i) {
        const QRectF& u = unitRects[i];
        cells.push_back({static_cast<int>(i), QRectF(areaOrigin.x() + u.x() * aw, areaOrigin.y() + u.y() * ah,
                                                     u.width() * aw, u.height() * ah)});
    }
    return cells;
}

std::optional<int> cellAt(const std::vector<CanvasCell>& cells, QPointF point) {
    for (const CanvasCell& cell : cells) {
        // QRectF::contains counts the edges as inside, so a point on a shared edge goes to the
        // lower index.
        if (cell.rect.contains(point)) return cell.index;
    }
    return std::nullopt;
}

QPointF pannedOffsets(QPointF base, QPointF translation) { return base + translation / kPanPointsPerCell; }

double snapshotPointsPerInch(QSizeF outerInches, double side) {
    const double longest = std::max(outerInches.width(), outerInches.height());
    const double ppi = longest > 1 ? side / longest : side;
    return std::max(ppi, 1.0);
}

QPointF liveHideButtonOffset(QSizeF size) {
    // A size of 300 by 200 gives (138, -88), y being negative upwards; 20 by 20 gives (12, -12).
    return {std::max(size.width() / 2 - 12, 12.0), std::min(12 - size.height() / 2, -12.0)};
}

std::optional<int> cellAtFacePoint(QPointF facePoint, QSizeF areaInches, double mountInches,
                                   const std::vector<QRectF>& unitRects) {
    const double a = areaInches.width();
    const double b = areaInches.height();
    if (!(a > 0) || !(b > 0)) return std::nullopt;
    const double m = mountInches;
    // Scales to inches, takes off the mount and divides by the area. For a 10 inch area with a 2
    // inch mount, 0.5 stays 0.5, while 0.1 becomes -0.06 and falls on the mount.
    const QPointF p((facePoint.x() * (a + 2 * m) - m) / a, (facePoint.y() * (b + 2 * m) - m) / b);
    for (std::size_t i = unitRects.size(); i-- > 0;) {
        if (unitRects[i].contains(p)) return static_cast<int>(i);
    }
    return std::nullopt;
}

PreviewDrop parsePreviewDrop(const QString& text) {
    static const QString designPrefix = QStringLiteral("design:");
    const bool isDesign = text.startsWith(designPrefix);
    const QString idText = isDesign ? text.mid(designPrefix.size()) : text;
    const auto id = json::parseUuid(idText.toStdString());
    if (!id) return {};
    return {isDesign ? PreviewDrop::Kind::design : PreviewDrop::Kind::photo, *id};
}

QImage trimmedFace(const QImage& rendered) {
    const qreal dpr = rendered.devicePixelRatio();
    const QSizeF points = QSizeF(rendered.size()) / dpr;
    if (rendered.isNull() || points.width() <= 4 || points.height() <= 4) return rendered;
    QImage out(rendered.size(), QImage::Format_ARGB32_Premultiplied);
    out.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised pixels, so it must be cleared before blending onto it.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    constexpr double cut = 1.5;
    // A 100 point side is drawn 103 points long starting at -1.5, so the rim falls outside the
    // canvas.
    painter.drawImage(QRectF(-cut, -cut, points.width() + 2 * cut, points.height() + 2 * cut), rendered);
    return out;
}

}  // namespace corvane::buy
