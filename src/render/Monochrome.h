#pragma once
// The one black-and-white rule of every photo drawing (grid cells, slides, comparison cells, product
// pictures, PDF pages, video frames): grey-scale at full strength, then contrast about middle grey. Results are
// cached per image and contrast, so redrawing a black-and-white photo converts nothing. Safe on any thread.

#include <QImage>

#include <cstdint>

namespace corvane {

/// `image` in black and white: each pixel's luminance (Rec. 709 weights on the stored sRGB values), then
/// v' = (v − 0.5) × contrast + 0.5, held to 0…1. Contrast 1 is plain grey-scale; above 1 spreads tones apart;
/// a contrast that is not a number counts as 1. Alpha is kept; the result has the image's device pixel ratio.
/// A null image gives a null image. Cached by the image's cache key and the contrast.
QImage blackAndWhite(const QImage& image, double contrast);

/// The grey value (0…255) of one sRGB pixel under the rule above; what blackAndWhite() writes for it.
int blackAndWhiteGrey(int red, int green, int blue, double contrast);

/// How many conversions blackAndWhite() has made in this run (cache misses); for tests and benchmarks.
std::int64_t blackAndWhiteConversions();

}  // namespace corvane
