#include "render/Shapes.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane {
namespace {

// A continuous corner starts this many radii before the corner; its control points sit at this fraction
// of that length, which keeps the curve's middle where a circular corner of the same radius has it.
constexpr qreal kCornerReach = 1.528;
constexpr qreal kControl = 0.19;

/// Reach of a blur of `radius` beyond the shape (three standard deviations of the gaussian it imitates).
int blurExtent(qreal radius) { return int(std::ceil(radius * 1.5)); }

/// One box-blur pass of width 2r+1 over `count` values spaced `stride` apart in `in`, into `out` (contiguous).
void boxPass(const uchar* in, uchar* out, int count, int stride, int r) {
    const int width = 2 * r + 1;
    int sum = 0;
    for (int i = -r; i <= r; ++i) sum += (i >= 0 && i < count) ? in[i * stride] : 0;
    for (int i = 0; i < count; ++i) {
        out[i] = uchar(sum / width);
        const int add = i + r + 1, drop = i - r;
        if (add < count) sum += in[add * stride];
        if (drop >= 0) sum -= in[drop * stride];
    }
}

/// Three box passes each way approximate a gaussian of standard deviation `radius` / 2.
void blurAlpha(QImage& alpha, qreal radius) {
    const qreal sigma = radius / 2;
    const int r = std::max(1, int(std::lround((std::sqrt(12 * sigma * sigma / 3 + 1) - 1) / 2)));
    const int w = alpha.width(), h = alpha.height(), bpl = int(alpha.bytesPerLine());
    std::vector<uchar> scratch(std::max(w, h));
    uchar* bits = alpha.bits();
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            boxPass(bits + y * bpl, scratch.data(), w, 1, r);
            std::copy_n(scratch.data(), w, bits + y * bpl);
        }
        for (int x = 0; x < w; ++x) {
            boxPass(bits + x, scratch.data(), h, bpl, r);
            for (int y = 0; y < h; ++y) bits[x + y * bpl] = scratch[y];
        }
    }
}

/// The blurred, coloured shadow of a `shapeSize` rounded rectangle, with `extent` units around it, made at
/// `scale` pixels per unit.
QImage renderShadow(QSizeF shapeSize, int extent, qreal cornerRadius, const Shadow& shadow, int scale) {
    const QSize size((int(std::ceil(shapeSize.width())) + 2 * extent) * scale,
                     (int(std::ceil(shapeSize.height())) + 2 * extent) * scale);
    QImage alpha(size, QImage::Format_Alpha8);
    alpha.fill(0);
    {
        QPainter p(&alpha);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.fillPath(continuousRoundedRect(QRectF(QPointF(extent, extent), shapeSize), cornerRadius), Qt::black);
    }
    blurAlpha(alpha, shadow.radius * scale);
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.fillRect(out.rect(), shadow.color);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, alpha);
    return out;
}

struct ShadowKey {
    qreal width = 0, height = 0, corner = 0, blur = 0;
    QRgb color = 0;
    int scale = 1;
    bool operator==(const ShadowKey&) const = default;
};
size_t qHash(const ShadowKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.width, k.height, k.corner, k.blur, k.color, k.scale);
}

/// renderShadow through a cache: controls repaint on every hover and press, and the blur is the costly part.
QImage cachedShadow(QSizeF shapeSize, int extent, qreal cornerRadius, const Shadow& shadow, int scale) {
    static QMutex mutex;
    static QCache<ShadowKey, QImage> cache(4 * 1024 * 1024);
    const ShadowKey key{shapeSize.width(), shapeSize.height(), cornerRadius, shadow.radius, shadow.color.rgba(), scale};
    {
        QMutexLocker lock(&mutex);
        if (const QImage* hit = cache.object(key)) return *hit;
    }
    const QImage image = renderShadow(shapeSize, extent, cornerRadius, shadow, scale);
    QMutexLocker lock(&mutex);
    cache.insert(key, new QImage(image), int(image.sizeInBytes()));
    return image;
}

}  // namespace

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius) {
    QPainterPath path;
    const qreal half = std::min(rect.width(), rect.height()) / 2;
    if (radius <= 0) {
        path.addRect(rect);
        return path;
    }
    const qreal reach = radius * kCornerReach;
    if (reach > half) {
        const qreal r = std::min(radius, half);
        path.addRoundedRect(rect, r, r);
        return path;
    }
    const qreal c = reach * kControl;
    const qreal l = rect.left(), t = rect.top(), r = rect.right(), b = rect.bottom();
    path.moveTo(l + reach, t);
    path.lineTo(r - reach, t);
    path.cubicTo(r - c, t, r, t + c, r, t + reach);
    path.lineTo(r, b - reach);
    path.cubicTo(r, b - c, r - c, b, r - reach, b);
    path.lineTo(l + reach, b);
    path.cubicTo(l + c, b, l, b - c, l, b - reach);
    path.lineTo(l, t + reach);
    path.cubicTo(l, t + c, l + c, t, l + reach, t);
    path.closeSubpath();
    return path;
}

void paintCapsule(QPainter& painter, const QRectF& rect, const QColor& fill, const QColor& stroke, qreal strokeWidth) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal r = rect.height() / 2;
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    painter.fillPath(path, fill);
    if (stroke.isValid() && stroke.alpha() > 0 && strokeWidth > 0) {
        const QRectF inner = rect.adjusted(strokeWidth / 2, strokeWidth / 2, -strokeWidth / 2, -strokeWidth / 2);
        painter.setPen(QPen(stroke, strokeWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    }
    painter.restore();
}

QMarginsF shadowMargins(const Shadow& shadow) {
    if (shadow.isNone()) return {};
    const qreal e = blurExtent(shadow.radius);
    return QMarginsF(std::max(0.0, e - shadow.offset.x()), std::max(0.0, e - shadow.offset.y()),
                     std::max(0.0, e + shadow.offset.x()), std::max(0.0, e + shadow.offset.y()));
}

void paintShadow(QPainter& painter, const QRectF& rect, qreal cornerRadius, const Shadow& shadow, qreal pixelScale) {
    if (shadow.isNone() || rect.isEmpty()) return;
    const int k = std::clamp(int(std::lround(pixelScale)), 1, 8);
    const int e = blurExtent(shadow.radius);
    const QRectF shape = rect.translated(shadow.offset);
    // Whole pixels, so that the nine slices meet without seams.
    const QRectF outer = QRectF(shape.adjusted(-e, -e, e, e).toRect());
    // The tile's straight middle row and column must lie clear of the corners and of their blur.
    const int corner = int(std::ceil(std::min(cornerRadius * kCornerReach, std::min(rect.width(), rect.height()) / 2)));
    const int c = corner + e;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (shape.width() < 2 * c + 1 || shape.height() < 2 * c + 1) {
        const QImage whole = cachedShadow(shape.size(), e, cornerRadius, shadow, k);
        painter.drawImage(QRectF(outer.topLeft(), QSizeF(whole.size()) / k), whole);
        painter.restore();
        return;
    }
    const QImage tile = cachedShadow(QSizeF(2 * c + 1, 2 * c + 1), e, cornerRadius, shadow, k);
    // Nine slices: corners as they are, edges and middle stretched from the tile's one-pixel middle.
    const qreal s = e + c;  // corner slice size, in tile and target alike
    const qreal xs[4] = {outer.left(), outer.left() + s, outer.right() - s, outer.right()};
    const qreal ys[4] = {outer.top(), outer.top() + s, outer.bottom() - s, outer.bottom()};
    const qreal tx[4] = {0, s * k, (s + 1) * k, qreal(tile.width())};
    const qreal ty[4] = {0, s * k, (s + 1) * k, qreal(tile.height())};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            painter.drawImage(QRectF(QPointF(xs[col], ys[row]), QPointF(xs[col + 1], ys[row + 1])), tile,
                              QRectF(QPointF(tx[col], ty[row]), QPointF(tx[col + 1], ty[row + 1])));
    painter.restore();
}

}  // namespace corvane
