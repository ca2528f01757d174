#pragma once
// The pictures of the intro slides. Every size is a fraction of the slide unit s, the shorter side of the
// space, so a slide looks the same on any screen and in a movie frame of any size (one point per pixel there).
// Each slide fills its whole space and draws its own black. Plain functions; any thread.

#include "render/slideshow/IntroSlide.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace corvane::slideshow {

/// The slides' accent: sRGB 0.933, 0.49, 0.361 (about #EE7D5C).
QColor introAccent();

/// The sizes of both slides in an area, worked out from s.
struct IntroSlideMetrics {
    double unit = 0;  ///< s: the shorter side of the area
    double welcomeText = 0, nameText = 0;
    QSizeF accentBar;
    double welcomeSpacing = 0, welcomeInset = 0, barExtraSpace = 0;
    double symbol = 0;
    QSizeF slash;
    double noticeTitle = 0, noticeLine = 0, noticeSpacing = 0, noticeLineSpacing = 0;
    double wordmarkText = 0, wordmarkLift = 0;

    static IntroSlideMetrics of(QSizeF area);
};

/// Draws one slide filling `rect`. For a picture slide: the picture when there is one, whole, as large as it
/// fits, centred on black; else, when the slide has no file or its load has finished (`didLoad`) without a
/// picture, the notice; else (still loading) black alone.
void paintIntroSlide(QPainter& painter, const QRectF& rect, const IntroSlideContent& content, const QImage& picture,
                     bool didLoad);

/// "Welcome", the name (unless blank; at most two lines, shrunk to half size before it is cut), the accent bar,
/// and the word mark at the bottom.
void paintWelcomeNameSlide(QPainter& painter, const QRectF& rect, const QString& name, const QColor& accent);

/// The crossed-out camera, "Please, no photography" and "or mobile phones during your viewing", and the word
/// mark at the bottom.
void paintNoPhotoSlide(QPainter& painter, const QRectF& rect, const QColor& accent);

}  // namespace corvane::slideshow
