#pragma once
// The golden-image harness of the drawing tests: a drawing is rendered at device pixel ratio 1 and 2 and
// compared with reference PNGs in tests/render/golden within a tolerance. On a mismatch the actual picture,
// the reference and their difference are written side by side into golden-failures/ beside the test
// program, and the assertion names that file. With CORVANE_UPDATE_GOLDENS=1 in the environment the references
// are written instead; look at every regenerated picture before committing it.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;

namespace corvane::test {

/// How far a rendering may stray from its reference: a pixel differs when any channel differs by more than
/// `channel`; at most `share` of the pixels may differ.
struct GoldenTolerance {
    int channel = 0;
    double share = 0;
};

/// Drawings without text: anti-aliasing noise only.
inline constexpr GoldenTolerance shapesOnly{3, 0.002};
/// Drawings with text: glyph rasterising may move edges a little.
inline constexpr GoldenTolerance withText{48, 0.02};
/// Pixel images the program makes itself, compared as they are.
inline constexpr GoldenTolerance exact{1, 0};

/// Renders `paint` into a `logicalSize` picture over `background` at device pixel ratio 1 and 2 and compares
/// each with "<name>@1x.png" and "<name>@2x.png".
::testing::AssertionResult matchesGolden(const QString& name, QSize logicalSize,
                                         const std::function<void(QPainter&)>& paint, GoldenTolerance tolerance,
                                         const QColor& background = QColor(236, 232, 226));

/// Compares an image with "<name>.png" as it is (no pixel ratios).
::testing::AssertionResult matchesGoldenImage(const QString& name, const QImage& image, GoldenTolerance tolerance);

/// Compares the silhouette of `image` (its pixels at least half opaque) with that of "<name>.png": the share of
/// the two silhouettes' union that both cover must reach `minOverlap`. For pictures whose pixels may vary
/// from one renderer to the next (3D scenes) but whose shape may not.
::testing::AssertionResult matchesGoldenSilhouette(const QString& name, const QImage& image, double minOverlap);

/// `paint` rendered into a `logicalSize` picture at `dpr` over `background`.
QImage renderPicture(QSize logicalSize, qreal dpr, const std::function<void(QPainter&)>& paint,
                     const QColor& background = QColor(236, 232, 226));

}  // namespace corvane::test
