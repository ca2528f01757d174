#pragma once
// One picture of the slideshow player: the layers it stacks, bottom to top, with their opacities at one
// instant. The player's timeline produces the frame; the player window paints it, and the video export can
// paint the same. Plain value and a plain paint function; any thread.

#include "render/RenderContext.h"
#include "render/slideshow/IntroSlide.h"

#include <QImage>
#include <QRectF>

#include <functional>
#include <optional>

class QPainter;

namespace corvane::slideshow {

struct SlideshowFrame {
    QImage previousImage;  ///< lower photo layer, fully opaque (null: black)
    bool previousBW = false;
    QImage currentImage;  ///< top photo layer (null: black)
    bool currentBW = false;
    double currentOpacity = 0;
    /// The black intro layer over the photos: 1 through the intro, fading to 0 as it ends, 0 after.
    double introCover = 1;
    std::optional<IntroSlideContent> intro;  ///< the intro slide on the intro layer
    QImage introPicture;                     ///< its picture, once loaded
    bool introDidLoad = false;
    double introOpacity = 0;
    /// The end layer: black over everything, rising to 1 over the end fade.
    double endOpacity = 0;
};

/// Draws `frame` filling `rect`: black, the two photo layers (each photo whole and centred on black, grey with
/// the context's contrast when marked black and white), `overlay` (the watermark) as the intro layer leaves,
/// the intro layer, the end layer. Each layer's opacity applies to the layer as a whole.
void paintSlideshowFrame(QPainter& painter, const QRectF& rect, const SlideshowFrame& frame,
                         const RenderContext& context,
                         const std::function<void(QPainter&, const QRectF&)>& overlay = {});

/// Draws `photo` whole, as large as it fits and centred in `rect`, over black, at `opacity` as one layer.
void paintFittedPhoto(QPainter& painter, const QRectF& rect, const QImage& photo, bool blackAndWhite,
                      const RenderContext& context, double opacity = 1);

}  // namespace corvane::slideshow
