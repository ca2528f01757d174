/*
 * Checks the intro slides from their measurements to their pixels: the sizes computed for an area,
 * the contents compared and built from welcome slides, and the painting itself. The intro painting
 * tests go through slide(), which fills an area starting at the origin. Results are judged against
 * a stored golden, or against another picture made in the same run where only sameness or
 * difference matters. The last test paints a whole slideshow frame midway through a cross-fade.
 */
#include "../GoldenImage.h"
#include "../RenderFixtures.h"
#include "render/slideshow/IntroSlidePaint.h"
#include "render/slideshow/SlideshowFrame.h"
#include "platform/DataFolders.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace corvane::test {
namespace {

using slideshow::IntroSlideContent;
using slideshow::IntroSlideMetrics;

TEST(IntroSlideMetrics, everySizeIsAFractionOfTheShorterSide) {
    // Both areas have a shorter side of 1080, so one table serves landscape and portrait: the
    // welcome text is 54 / 1080 = 0.05 of it, the name 118.8 / 1080 = 0.11.
    for (const QSizeF area : {QSizeF(1920, 1080), QSizeF(1080, 1920)}) {
        const IntroSlideMetrics m = IntroSlideMetrics::of(area);
        struct Row {
            const char* what;
            double actual, expected;
        };
        const Row rows[] = {
            {"Welcome", m.welcomeText, 54},
            {"name", m.nameText, 118.8},
            {"bar width", m.accentBar.width(), 129.6},
            {"bar height", m.accentBar.height(), 8.64},
            {"item spacing", m.welcomeSpacing, 30.24},
            {"inset", m.welcomeInset, 86.4},
            {"word mark", m.wordmarkText, 32.4},
            {"word mark lift", m.wordmarkLift, 54},
            {"symbol", m.symbol, 216},
            {"slash length", m.slash.width(), 324},
            {"slash thickness", m.slash.height(), 23.76},
            {"title", m.noticeTitle, 88.56},
            {"second line", m.noticeLine, 38.88},
            {"notice spacing", m.noticeSpacing, 64.8},
            {"line spacing", m.noticeLineSpacing, 19.44},
        };
        for (const Row& row : rows) EXPECT_NEAR(row.actual, row.expected, 1e-9) << row.what << " " << area.width();
    }
    // The accent bar is never thinner than 2 points.
    EXPECT_EQ(IntroSlideMetrics::of(QSizeF(300, 200)).accentBar, QSizeF(24, 2));
}

TEST(IntroSlideContent, equality) {
    const IntroSlideContent none = IntroSlideContent::image(std::nullopt);
    EXPECT_EQ(none, IntroSlideContent::image(std::nullopt));
    EXPECT_NE(none, IntroSlideContent::image(QStringLiteral("/b/logo.png")));
    EXPECT_EQ(IntroSlideContent::image(QStringLiteral("/b/logo.png")),
              IntroSlideContent::image(QStringLiteral("/b/logo.png")));
    // Names compare case-sensitively.
    EXPECT_NE(IntroSlideContent::greeting("Ada"), IntroSlideContent::greeting("ada"));
    EXPECT_EQ(IntroSlideContent::notice(), IntroSlideContent::notice());
    EXPECT_NE(IntroSlideContent::notice(), none);
    // The kind counts as well as the text: a greeting with an empty name is still a greeting.
    EXPECT_NE(IntroSlideContent::greeting(""), IntroSlideContent::notice());
}

class IntroSlideBuild : public IsolatedTest {};

TEST_F(IntroSlideBuild, slidesFromTheWelcomeSlides) {
    WelcomeSlide picture;
    picture.kind = WelcomeSlide::Kind::image;
    picture.imageFilename = QStringLiteral("../../etc/logo.png");  // only its bare name counts
    WelcomeSlide bare = picture;
    // A picture slide without a file keeps its kind and becomes image content without a path.
    bare.imageFilename.reset();
    WelcomeSlide name;
    name.kind = WelcomeSlide::Kind::customerName;
    WelcomeSlide notice;
    notice.kind = WelcomeSlide::Kind::notice;
    const auto slides =
        slideshow::makeIntroSlides({picture, bare, name, notice}, {1, 2, 3, 4}, QStringLiteral(" Ada "));
    ASSERT_EQ(slides.size(), 4u);
    EXPECT_EQ(slides[0].content, IntroSlideContent::image(platform::DataFolders::brandingFolder() + "/logo.png"));
    EXPECT_EQ(slides[1].content, IntroSlideContent::image(std::nullopt));
    // The name is handed on with its surrounding spaces; nothing is trimmed at this stage.
    EXPECT_EQ(slides[2].content, IntroSlideContent::greeting(" Ada "));
    EXPECT_EQ(slides[3].content, IntroSlideContent::notice());
    // Durations are paired with the slides by index, so the third slide gets 3.
    EXPECT_DOUBLE_EQ(slides[2].duration, 3);
    EXPECT_NE(slides[0].id, slides[1].id);
}

// The defaults give a null picture that counts as loaded, which lets the text slides leave both
// out.
void slide(QPainter& painter, QSize size, const IntroSlideContent& content, const QImage& picture = {},
           bool didLoad = true) {
    slideshow::paintIntroSlide(painter, QRectF(QPointF(0, 0), size), content, picture, didLoad);
}

TEST(IntroSlideGolden, welcomeAndNoticeLandscapeAndPortrait) {
    const QSize landscape(480, 270), portrait(270, 480);
    const auto welcome = IntroSlideContent::greeting(QStringLiteral("The Harrington Family"));
    EXPECT_TRUE(matchesGolden(
        "intro-welcome-landscape", landscape, [&](QPainter& p) { slide(p, landscape, welcome); }, withText));
    EXPECT_TRUE(matchesGolden(
        "intro-welcome-portrait", portrait, [&](QPainter& p) { slide(p, portrait, welcome); }, withText));
    EXPECT_TRUE(matchesGolden(
        "intro-notice-landscape", landscape, [&](QPainter& p) { slide(p, landscape, IntroSlideContent::notice()); },
        withText));
    EXPECT_TRUE(matchesGolden(
        "intro-notice-portrait", portrait, [&](QPainter& p) { slide(p, portrait, IntroSlideContent::notice()); },
        withText));
    // The path only makes this a picture slide; the pixels are those of the photo passed beside
    // it.
    EXPECT_TRUE(matchesGolden(
        "intro-picture-landscape", landscape,
        [&](QPainter& p) { slide(p, landscape, IntroSlideContent::image("/b/p.png"), portraitPhoto(300)); },
        shapesOnly));
}

TEST(IntroSlideGolden, whatAPictureSlideDrawsWithoutItsPicture) {
    const QSize size(240, 135);
    // Each rendering here gets a null picture, so the content and didLoad alone decide what is
    // drawn.
    const auto draw = [&](const IntroSlideContent& content, bool didLoad) {
        return renderPicture(size, 1, [&](QPainter& p) { slide(p, size, content, {}, didLoad); });
    };
    const QImage notice = draw(IntroSlideContent::notice(), false);
    EXPECT_EQ(draw(IntroSlideContent::image(std::nullopt), false), notice);  // no file: the notice at once
    EXPECT_EQ(draw(IntroSlideContent::image("/b/gone.png"), true), notice);  // unreadable: the notice
    // QImage equality covers the format as well as the pixels, so the expected black must have the
    // format of the rendering.
    QImage black(size, QImage::Format_ARGB32_Premultiplied);
    black.fill(Qt::black);
    EXPECT_EQ(draw(IntroSlideContent::image("/b/slow.png"), false), black);  // still loading: black

    // A blank name leaves the name line out; "Welcome", the bar and the word mark stay.
    EXPECT_EQ(draw(IntroSlideContent::greeting(QStringLiteral(" \t ")), true),
              draw(IntroSlideContent::greeting(""), true));
    // Without this check the equality above would also hold if no name were ever drawn.
    EXPECT_NE(draw(IntroSlideContent::greeting(QStringLiteral("Ada")), true),
              draw(IntroSlideContent::greeting(""), true));
}

// Black and white is set for the incoming photo alone, which lies at half opacity over the
// outgoing one; the contrast of 1.1 comes from the context.
TEST(SlideshowFrameGolden, crossFadeIntoABlackAndWhitePhoto) {
    const QSize size(480, 270);
    slideshow::SlideshowFrame frame;
    frame.previousImage = landscapePhoto(360);
    frame.currentImage = portraitPhoto(300);
    frame.currentBW = true;
    frame.currentOpacity = 0.5;
    frame.introCover = 0;
    RenderContext context;
    context.bwContrast = 1.1;
    EXPECT_TRUE(matchesGolden(
        "slideshow-frame-crossfade", size,
        [&](QPainter& p) { slideshow::paintSlideshowFrame(p, QRectF(0, 0, 480, 270), frame, context); }, shapesOnly));
}

}  // namespace
}  // namespace corvane::test
