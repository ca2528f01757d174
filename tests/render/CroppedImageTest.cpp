// A photo in its opening through its placement, the one black-and-white rule, and the flat print face.
#include "GoldenImage.h"
#include "RenderFixtures.h"
#include "render/CroppedImage.h"
#include "render/FlatProduct.h"
#include "render/Monochrome.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <limits>

using namespace corvane;
using namespace corvane::test;

namespace {

// Offsets are fractions of the opening's width and height, not points, and a positive y moves the
// photo down.
Placement placed(double zoom, double x = 0, double y = 0, bool bw = false) {
    Placement p;
    p.zoom = zoom;
    p.offsetX = x;
    p.offsetY = y;
    p.blackAndWhite = bw;
    return p;
}

}  // namespace

// The photo is scaled to cover the opening, enlarged by the zoom, centred on the opening, then
// moved by the offset times the opening's size. For zoom 2 and offset 0.25 that is 300 x 200
// around the centre (60, 70), so x = 60 - 150 + 25 = -65 and y = 70 - 100 = -30.
TEST(CroppedImage, placementExamples) {
    // A 300 x 200 photo (aspect 1.5) in a 100 x 100 opening at (10, 20): covering scale 0.5 → 150 x 100.
    const QImage photo(300, 200, QImage::Format_RGB32);
    const QRectF opening(10, 20, 100, 100);
    // NaN fails every ordered comparison, so a zoom limit can let it through depending on how it
    // is written; its row guards against that.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row {
        const char* what;
        Placement placement;
        QRectF expected;
    } rows[] = {
        {"centred, longer side cut equally", placed(1), {-15, 20, 150, 100}},
        {"zoom below 1 draws as 1", placed(0.5), {-15, 20, 150, 100}},
        {"zoom not a number draws as 1", placed(nan), {-15, 20, 150, 100}},
        {"zoom 10 is not capped", placed(10), {-690, -430, 1500, 1000}},
        {"offset is a quarter of the opening, whatever the zoom", placed(2, 0.25), {-65, -30, 300, 200}},
        {"offset moves down", placed(1, 0, -0.1), {-15, 10, 150, 100}},
        {"largest horizontal move before an edge shows: (r - 1) / 2", placed(1, 0.25), {10, 20, 150, 100}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QRectF got = croppedImageRect(opening, photo, row.placement);
        EXPECT_NEAR(got.x(), row.expected.x(), 1e-9);
        EXPECT_NEAR(got.y(), row.expected.y(), 1e-9);
        EXPECT_NEAR(got.width(), row.expected.width(), 1e-9);
        EXPECT_NEAR(got.height(), row.expected.height(), 1e-9);
    }
}

// The greys fit the Rec. 709 weights, 0.2126 red, 0.7152 green and 0.0722 blue: pure red gives
// 0.2126 × 255 = 54. Contrast then stretches the distance from the middle, 127.5: 200 at 1.5 gives
// 127.5 + 72.5 × 1.5 = 236.25, so 236. Contrast 0 brings everything to the middle, and a contrast
// that is not a number counts as 1.
TEST(CroppedImage, blackAndWhiteRule) {
    struct Row {
        QColor colour;
        double contrast;
        int grey;
    } rows[] = {
        {Qt::white, 1, 255},
        {Qt::black, 1, 0},
        {QColor(255, 0, 0), 1, 54},
        {QColor(0, 255, 0), 1, 182},
        {QColor(0, 0, 255), 1, 18},
        {QColor(128, 128, 128), 1.5, 128},
        {QColor(200, 200, 200), 1.5, 236},
        {QColor(60, 60, 60), 1.5, 26},
        {QColor(200, 200, 200), 0, 128},
        {QColor(200, 200, 200), std::nan(""), 200},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.colour.name().toStdString() + " at " + std::to_string(row.contrast));
        EXPECT_EQ(blackAndWhiteGrey(row.colour.red(), row.colour.green(), row.colour.blue(), row.contrast), row.grey);
        QImage one(1, 1, QImage::Format_RGB32);
        one.fill(row.colour);
        // The conversion of a whole image must give the same grey as the function for a single
        // colour.
        const QColor got = blackAndWhite(one, row.contrast).pixelColor(0, 0);
        EXPECT_EQ(got, QColor(row.grey, row.grey, row.grey));
    }
    // Alpha is kept, and a half-covered pixel greys its colour, not its coverage.
    QImage translucent(1, 1, QImage::Format_ARGB32_Premultiplied);
    translucent.fill(QColor(255, 0, 0, 128));
    const QColor half = blackAndWhite(translucent, 1).pixelColor(0, 0);
    EXPECT_EQ(half.alpha(), 128);
    // The format stores colours multiplied by alpha, so 54 is held as about 27 and comes back as
    // 27 × 255 / 128, or 53.8; the tolerance allows for that rounding. A grey that counted the
    // coverage would read about 27 here.
    EXPECT_NEAR(half.red(), 54, 2);
}

// The conversion counter shows whether a call did the work or was answered from the cache.
TEST(CroppedImage, blackAndWhiteIsCachedPerImageAndContrast) {
    const QImage photo = landscapePhoto(60);
    // The count is compared with its value at the start, because other tests in the same process
    // convert pictures too.
    const auto before = blackAndWhiteConversions();
    const QImage first = blackAndWhite(photo, 1.1);
    // Equal cache keys mean that both calls returned the same image data, not just equal pixels.
    EXPECT_EQ(blackAndWhite(photo, 1.1).cacheKey(), first.cacheKey());
    EXPECT_EQ(blackAndWhiteConversions(), before + 1);
    blackAndWhite(photo, 1.2);
    EXPECT_EQ(blackAndWhiteConversions(), before + 2);
    QImage changed = photo;
    // Writing a pixel detaches the copy from `photo` and gives it a new cache key, so the result
    // held for `photo` must not be used for it.
    changed.setPixel(0, 0, qRgb(1, 2, 3));  // a changed picture is a new picture
    blackAndWhite(changed, 1.1);
    EXPECT_EQ(blackAndWhiteConversions(), before + 3);
    EXPECT_TRUE(blackAndWhite(QImage(), 1).isNull());
}

// Both halves are needed: colour must not react to contrast, and black and white must, or a
// contrast that was ignored everywhere would pass.
TEST(CroppedImage, colourPhotoIgnoresContrastAndBlackAndWhiteAtContrastOneIsPlainGrey) {
    const QImage photo = landscapePhoto(90);
    const QRectF opening(0, 0, 90, 60);
    auto draw = [&](const Placement& placement, double contrast) {
        return renderPicture({90, 60}, 1, [&](QPainter& p) {
            paintCroppedImage(p, opening, photo, placement, RenderContext{contrast, true, 0});
        });
    };
    EXPECT_EQ(draw(placed(1), 1), draw(placed(1), 1.8));
    const QImage grey = draw(placed(1, 0, 0, true), 1);
    // Drawing the converted photo straight into the opening gives the reference. They can only be
    // equal because this photo fills the 90 x 60 opening uncut at zoom 1, so greying is all that
    // is compared.
    EXPECT_EQ(grey, renderPicture({90, 60}, 1, [&](QPainter& p) { p.drawImage(opening, blackAndWhite(photo, 1)); }));
    EXPECT_NE(grey, draw(placed(1, 0, 0, true), 1.8));
}

TEST(CroppedImage, golden) {
    // Plain, zoomed, moved, black and white at the studio's contrast, and an opening without a photo.
    const QImage landscape = landscapePhoto();
    const QImage portrait = portraitPhoto();
    EXPECT_TRUE(matchesGolden(
        QStringLiteral("cropped-image"), {330, 80},
        [&](QPainter& p) {
            // The contrast of 1.3 may show only in the fourth opening, the one placement that is
            // black and white.
            const RenderContext studio{1.3, true, 0};
            paintCroppedImage(p, QRectF(5, 10, 60, 60), landscape, placed(1), studio);
            // This opening starts at half a point, unlike the others, which start on whole points.
            paintCroppedImage(p, QRectF(70.5, 10.5, 60, 60), landscape, placed(2.5, 0.3, -0.2), studio);
            // The portrait photo has its spare length above and below, so it is moved vertically.
            paintCroppedImage(p, QRectF(135, 10, 60, 60), portrait, placed(1, 0, 0.2), studio);
            paintCroppedImage(p, QRectF(200, 10, 60, 60), landscape, placed(1.4, -0.1, 0, true), studio);
            paintCroppedImage(p, QRectF(265, 10, 60, 60), QImage(), placed(1), studio);
        },
        shapesOnly));
}

// The face comes from the product's inches times its scale, 8 × 72 = 576 by 10 × 72 = 720, and the
// photo's own shape has no say in it. A side of 0 makes the size empty.
TEST(FlatProduct, faceIsTheProductsSizeWhateverThePhoto) {
    const FlatProduct print{8, 10, landscapePhoto(), placed(1), 72};
    EXPECT_EQ(print.size(), QSizeF(576, 720));
    EXPECT_EQ((FlatProduct{0, 10, landscapePhoto(), placed(1), 72}.size().isEmpty()), true);

    // At 10 ppi the 8 x 10 face is 80 x 100, centred in the target; nothing is drawn outside it, even zoomed.
    const QColor backdrop(236, 232, 226);
    const QImage image = renderPicture({120, 120}, 1, [&](QPainter& p) {
        // Zoom 3 makes the photo far larger than the face, so it would spill over the edges if it
        // were not clipped.
        paintFlatProduct(p, QRectF(0, 0, 120, 120), FlatProduct{8, 10, landscapePhoto(), placed(3, 0.2), 10}, {});
    });
    // The face covers x from 20 to 100 and y from 10 to 110. The first three points lie just
    // outside its left, right and top edges, and the next two just inside it.
    EXPECT_EQ(image.pixelColor(19, 60), backdrop);
    EXPECT_EQ(image.pixelColor(100, 60), backdrop);
    EXPECT_EQ(image.pixelColor(60, 9), backdrop);
    EXPECT_NE(image.pixelColor(21, 60), backdrop);
    EXPECT_NE(image.pixelColor(98, 108), backdrop);

    // A missing photo still gives the whole face, in the empty-opening grey; an empty face draws nothing.
    const QImage empty = renderPicture({120, 120}, 1, [&](QPainter& p) {
        paintFlatProduct(p, QRectF(0, 0, 120, 120), FlatProduct{8, 10, QImage(), placed(1), 10}, {});
    });
    // Two pixels in from the face's corner at (20, 10), so this also shows that the grey reaches
    // the corner.
    EXPECT_EQ(empty.pixel(22, 12), emptyOpeningGrey().rgb());
    EXPECT_EQ(
        renderPicture(
            {120, 120}, 1,
            [&](QPainter& p) {
                // A width of 0 with a real photo: the picture must match one whose painter was
                // never used.
                paintFlatProduct(p, QRectF(0, 0, 120, 120), FlatProduct{0, 10, landscapePhoto(), placed(1), 10}, {});
            }),
        renderPicture({120, 120}, 1, [](QPainter&) {}));
}
