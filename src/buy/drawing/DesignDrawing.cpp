/*
 * Measures and paints whichever product drawing a DesignDrawing holds, choosing by the type in its
 * variant. paintDesignDrawing and renderDesignDrawing share paintPiece; the first lays the shadow
 * beneath, the second leaves it out and supplies its own image and painter.
 */
#include "buy/drawing/DesignDrawing.h"

#include "render/PaintSupport.h"

#include <QPainter>

#include <cmath>

namespace corvane::buy {

namespace {

// Joins several lambdas into one callable for std::visit. It has no deduction guide, so the braces
// at its uses rely on C++20.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

// There is no catch-all case: a type added to the variant does not compile until it is handled
// here.
void paintPiece(QPainter& painter, const QRectF& target, const DesignDrawing& drawing, const RenderContext& context) {
    std::visit(Overloaded{
                   [](const std::monostate&) {},
                   [&](const FramedAssembly& a) { paintFramedAssembly(painter, target, a, context); },
                   [&](const CollageRender& c) { paintCollage(painter, target, c, context); },
                   [&](const ClusterRender& c) { paintCluster(painter, target, c, context); },
                   [&](const FlatProduct& f) { paintFlatProduct(painter, target, f, context); },
                   [&](const FramedUnit& u) { paintFramedUnit(painter, target, u, context); },
               },
               drawing.piece);
}

}  // namespace

// The exact overloads win over the generic one, which expects a size() method of every other type.
QSizeF DesignDrawing::size() const {
    return std::visit(Overloaded{
                          [](const std::monostate&) { return QSizeF(); },
                          [](const FramedUnit& u) { return u.outer; },
                          [](const auto& p) { return p.size(); },
                      },
                      piece);
}

bool DesignDrawing::hasArea() const {
    const QSizeF outer = size();
    return !isEmpty() && outer.width() > 0 && outer.height() > 0;
}

Shadow productShadow() { return Shadow{QColor::fromRgbF(0, 0, 0, 0.35f), 10, QPointF(0, 5)}; }

void paintDesignDrawing(QPainter& painter, const QRectF& target, const DesignDrawing& drawing,
                        const RenderContext& context) {
    if (drawing.isEmpty()) return;
    if (!drawing.shadow.isNone()) {
        paintShadow(painter, centredIn(target, drawing.size()), 0, drawing.shadow, rasterScale(painter, context));
    }
    paintPiece(painter, target, drawing, context);
}

QImage renderDesignDrawing(const DesignDrawing& drawing, const RenderContext& context) {
    constexpr qreal dpr = 2;
    if (!drawing.hasArea()) return {};
    const QSizeF size = drawing.size();
    // Rounded up so that a fractional edge is not cut off: 100.3 points need 201 pixels.
    const QSize pixels(int(std::ceil(size.width() * dpr)), int(std::ceil(size.height() * dpr)));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // Set before the painter opens, so the drawing below is laid out in points and not in pixels.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintPiece(painter, QRectF(QPointF(0, 0), size), drawing, context);
    return image;
}

}  // namespace corvane::buy
