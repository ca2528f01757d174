/*
 * Composes one instant of the slideshow by painting its layers bottom to top: black, previous
 * photo, current photo, overlay, intro layer, end fade. `paintSlideshowFrame` fixes that order,
 * takes pictures and opacities from the frame, and keeps nothing between calls. Both photo layers
 * go through `paintFittedPhoto`, which can also be called by itself. Painter state is saved and
 * restored around the work, so a caller's opacity and hints survive.
 */
#include "render/slideshow/SlideshowFrame.h"

#include "render/Monochrome.h"
#include "render/PaintSupport.h"
#include "render/slideshow/IntroSlidePaint.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvane::slideshow {

namespace {

/// `rect` moved out to whole device pixels, so that a layer's photo and its black surround meet without a seam.
QRectF snappedToPixels(const QPainter& painter, const QRectF& rect) {
    const QTransform& transform = painter.deviceTransform();
    // A rotated rectangle has no upright pixel edges to round to, so it passes through unchanged.
    // Otherwise each edge goes to its nearest pixel: 10.4 to 99.6 in device space becomes 10 to
    // 100.
    if (!transform.isInvertible() || transform.isRotating()) return rect;
    const QRectF device = transform.mapRect(rect);
    const QRectF snapped(QPointF(std::round(device.left()), std::round(device.top())),
                         QPointF(std::round(device.right()), std::round(device.bottom())));
    return transform.inverted().mapRect(snapped);
}

}  // namespace

void paintFittedPhoto(QPainter& painter, const QRectF& rect, const QImage& photo, bool blackAndWhite,
                      const RenderContext& context, double opacity) {
    // Written as a negation so that NaN also draws nothing.
    if (!(opacity > 0)) return;
    painter.save();
    painter.setOpacity(painter.opacity() * std::min(opacity, 1.0));
    if (photo.isNull()) {
        painter.fillRect(rect, Qt::black);
        painter.restore();
        return;
    }
    const QSizeF size = photo.deviceIndependentSize();
    // A 300 by 200 photo in a 600 by 600 rect gets min(2, 3) = 2, hence 600 by 400 with 100 of
    // black above and below.
    const double scale = std::min(rect.width() / size.width(), rect.height() / size.height());
    // Rounding may push the target past `rect`, where the odd-even fill would paint black outside
    // the layer; the intersection prevents that.
    const QRectF target = snappedToPixels(painter, centredIn(rect, size * scale)).intersected(rect);
    // The layer is black around an opaque photo: the two parts never overlap, so drawing each at the layer's
    // opacity blends the layer as one.
    QPainterPath surround;
    surround.addRect(rect);
    surround.addRect(target);
    surround.setFillRule(Qt::OddEvenFill);
    painter.fillPath(surround, Qt::black);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, blackAndWhite ? corvane::blackAndWhite(photo, context.bwContrast) : photo);
    painter.restore();
}

void paintSlideshowFrame(QPainter& painter, const QRectF& rect, const SlideshowFrame& frame,
                         const RenderContext& context, const std::function<void(QPainter&, const QRectF&)>& overlay) {
    painter.save();
    painter.fillRect(rect, Qt::black);
    paintFittedPhoto(painter, rect, frame.previousImage, frame.previousBW, context);
    paintFittedPhoto(painter, rect, frame.currentImage, frame.currentBW, context, frame.currentOpacity);

    const double cover = std::clamp(frame.introCover, 0.0, 1.0);
    if (overlay && cover < 1) {
        painter.save();
        painter.setOpacity(1 - cover);
        overlay(painter, rect);
        painter.restore();
    }
    if (cover > 0) {
        painter.save();
        painter.setOpacity(cover);
        painter.fillRect(rect, Qt::black);
        const double slide = std::clamp(frame.introOpacity, 0.0, 1.0);
        if (frame.intro && slide > 0) {
            if (slide >= 1 && cover >= 1) {
                paintIntroSlide(painter, rect, *frame.intro, frame.introPicture, frame.introDidLoad);
            } else {
                // A slide fading in or out is blended as one picture, so its overlapping parts do not show
                // through each other.
                const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
                // The image is sized in device pixels, 1600 by 1200 for an 800 by 600 rect at
                // ratio 2, while its painter still works in 800 by 600. Its pixels start
                // uninitialised, so the slide has to fill all of it.
                QImage layer((rect.size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
                layer.setDevicePixelRatio(dpr);
                QPainter layerPainter(&layer);
                paintIntroSlide(layerPainter, QRectF(QPointF(0, 0), rect.size()), *frame.intro, frame.introPicture,
                                frame.introDidLoad);
                layerPainter.end();
                // The slide belongs to the intro layer, so both fades multiply: 0.5 and 0.5 give
                // 0.25.
                painter.setOpacity(cover * slide);
                painter.drawImage(rect.topLeft(), layer);
            }
        }
        painter.restore();
    }
    if (frame.endOpacity > 0) {
        painter.save();
        painter.setOpacity(std::min(frame.endOpacity, 1.0));
        painter.fillRect(rect, Qt::black);
        painter.restore();
    }
    painter.restore();
}

}  // namespace corvane::slideshow
