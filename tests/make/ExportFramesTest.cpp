#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "make/export/ExportFrames.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using make::FrameComposer;
using make::LDesc;
using make::Seg;
using make::Source;

class ExportFrames : public IsolatedTest {
protected:
    ImageItem photoFile(const QString& name, const QImage& image) {
        ImageItem item;
        item.originalPath = root() + "/" + name;
        EXPECT_TRUE(image.save(item.originalPath, "PNG"));
        return item;
    }
};

TEST_F(ExportFrames, crossFadeAndIntroFramesAsDrawn) {
    const QSize size(480, 270);
    const auto intro = make::renderIntroSlide(slideshow::IntroSlideContent::greeting("Ada Lovelace"), size);
    ASSERT_TRUE(intro);
    EXPECT_TRUE(matchesGoldenImage("export-intro-name", *intro, withText));

    // Mid cross-fade: the landscape photo fully under, the portrait one at half over it; black only where
    // neither reaches.
    FrameComposer composer(size, {*intro},
                           {photoFile("l.png", landscapePhoto(600)), photoFile("p.png", portraitPhoto(120))});
    QImage frame(size, QImage::Format_RGB32);
    const Seg crossFade{2, {{Source::photo(0), 1, 1}, {Source::photo(1), 0, 1}}};
    composer.compose(frame, crossFade, 0.5);
    EXPECT_TRUE(matchesGoldenImage("export-crossfade", frame, shapesOnly));

    // The intro fading out over black at a quarter.
    composer.compose(frame, Seg{1, {{Source::intro(0), 1, 0}}}, 0.75);
    EXPECT_TRUE(matchesGoldenImage("export-intro-fading", frame, withText));
}

TEST_F(ExportFrames, photosAreDecodedOncePerPositionAndDroppedBehind) {
    const QSize size(160, 90);
    ImageItem moved = photoFile("a.png", landscapePhoto(300));
    // The original is gone: the display copy stands in.
    moved.displayPath = moved.originalPath;
    moved.originalPath = root() + "/gone.jpg";
    ImageItem unreadable;
    unreadable.originalPath = root() + "/broken.jpg";
    writeFile(unreadable.originalPath, "not a picture");
    const std::vector<ImageItem> list{moved, moved, unreadable, moved};
    FrameComposer composer(size, {}, list);
    QImage frame(size, QImage::Format_RGB32);

    // A layer at opacity 0 is not loaded.
    composer.compose(frame, Seg{1, {{Source::photo(0), 0, 1}}}, 0);
    EXPECT_EQ(composer.decodeCount(), 0);
    EXPECT_EQ(frame.pixel(80, 45), qRgb(0, 0, 0));

    const Seg hold0{1, {{Source::photo(0), 1, 1}}};
    composer.compose(frame, hold0, 0.5);
    composer.compose(frame, hold0, 0.7);
    EXPECT_EQ(composer.decodeCount(), 1);
    EXPECT_NE(frame.pixel(80, 45), qRgb(0, 0, 0));

    // The same photo at the next position is decoded again; position 0 stays while 1 fades in.
    const Seg into1{1, {{Source::photo(0), 1, 1}, {Source::photo(1), 0, 1}}};
    composer.compose(frame, into1, 0.5);
    composer.advance(into1);
    EXPECT_EQ(composer.decodeCount(), 2);
    EXPECT_FALSE(composer.unreadablePhoto());

    // An unreadable photo is black, tried once for the pass, and named for the caller, who stops; the
    // positions behind are dropped.
    const Seg hold2{1, {{Source::photo(2), 1, 1}}};
    for (double p : {0.1, 0.5, 0.9}) composer.compose(frame, hold2, p);
    composer.advance(hold2);
    EXPECT_EQ(composer.decodeCount(), 3);
    EXPECT_EQ(frame.pixel(80, 45), qRgb(0, 0, 0));
    EXPECT_LE(composer.cachedCount(), 3u);
    EXPECT_EQ(composer.unreadablePhoto(), 2);

    // Outside the list: nothing drawn, nothing decoded.
    composer.compose(frame, Seg{1, {{Source::photo(9), 1, 1}, {Source::intro(0), 1, 1}}}, 0.5);
    EXPECT_EQ(frame.pixel(80, 45), qRgb(0, 0, 0));
}

}  // namespace
}  // namespace corvane::test
