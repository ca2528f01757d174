// The generated glass images: gradient axes turned from y-up into the drawing's y-down space, and both
// images compared exactly.
#include "GoldenImage.h"
#include "render/GlassImages.h"

#include <gtest/gtest.h>

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>
#include <numbers>

using namespace corvane;
using namespace corvane::test;

TEST(GlassImages, gradientAxesExamples) {
    const double c55 = std::cos(55 * std::numbers::pi / 180), s55 = std::sin(55 * std::numbers::pi / 180);
    const double c65 = std::cos(65 * std::numbers::pi / 180), s65 = std::sin(65 * std::numbers::pi / 180);
    const double whole = 512 * (c55 + s55);
    const double bar1 = 90 * c65 + 260 * s65;
    const double bar2 = 55 * c65 + 240 * s65;
    struct Row {
        const char* what;
        QRectF rect;
        double angle, height;
        QLineF expected;
    } rows[] = {
        // y-up (0, 0) is the canvas's bottom-left corner; the axis climbs to the right.
        {"sheen over the whole image", {0, 0, 512, 512}, 55, 512, {0, 512, whole * c55, 512 - whole * s55}},
        {"first light bar, reaching past the top",
         {20, 60, 90, 260},
         65,
         256,
         {20, 196, 20 + bar1 * c65, 196 - bar1 * s65}},
        {"second light bar", {150, 0, 55, 240}, 65, 256, {150, 256, 150 + bar2 * c65, 256 - bar2 * s65}},
        {"angle 0 runs left to right", {10, 20, 30, 40}, 0, 100, {10, 80, 40, 80}},
        {"angle 90 runs bottom to top", {10, 20, 30, 40}, 90, 100, {10, 80, 10, 40}},
        {"angle 180 runs right to left", {10, 20, 30, 40}, 180, 100, {40, 80, 10, 80}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QLineF axis = angledGradientAxis(row.rect, row.angle, row.height);
        EXPECT_NEAR(axis.x1(), row.expected.x1(), 1e-9);
        EXPECT_NEAR(axis.y1(), row.expected.y1(), 1e-9);
        EXPECT_NEAR(axis.x2(), row.expected.x2(), 1e-9);
        EXPECT_NEAR(axis.y2(), row.expected.y2(), 1e-9);
    }
}

TEST(GlassImages, madeOnceAndShared) {
    // Asked for from several threads at once, each image is made once: every caller gets the same pixels.
    // The askers have threads of their own. On the shared pool, this thread would run a request itself while
    // waiting for it, and painting hands parts of a large fill to the shared pool and waits for them: with one
    // core, the pool's one thread was the other request, waiting for the image, and nothing moved.
    QThreadPool askers;
    askers.setMaxThreadCount(2);
    auto first = QtConcurrent::run(&askers, [] { return reflectionImage().cacheKey(); });
    auto second = QtConcurrent::run(&askers, [] { return reflectionImage().cacheKey(); });
    EXPECT_EQ(first.result(), second.result());
    EXPECT_EQ(&sheenImage(), &sheenImage());
    EXPECT_EQ(reflectionImage().size(), QSize(256, 256));
    EXPECT_EQ(sheenImage().size(), QSize(512, 512));
    // Opaque throughout; the reflection's ground is white 0.12, the sheen's black.
    EXPECT_EQ(reflectionImage().pixelColor(240, 250), QColor(31, 31, 31));
    EXPECT_EQ(sheenImage().pixelColor(2, 510), QColor(0, 0, 0));
}

TEST(GlassImages, golden) {
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("glass-reflection"), reflectionImage(), exact));
    EXPECT_TRUE(matchesGoldenImage(QStringLiteral("glass-sheen"), sheenImage(), exact));
}
