/*
 * Checks the horizontal row reduction against libvips' own Lanczos3 reduction, byte for byte, and
 * then against itself when the rows arrive in bands. Both tests run once for each compiled copy of
 * the code, passed as the test parameter, and are skipped where the processor cannot run that
 * copy. Their input is seeded noise, so a failure repeats with the same pixels. The first test
 * ties reduceRows to libvips, and the second ties RowReducer to reduceRows.
 */
#include "store/photos/RowReduce.h"

#include "store/photos/Vips.h"

#include <gtest/gtest.h>

#include <vips/vips8>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <random>
#include <vector>

namespace corvane::imaging {

/// The copy's name in the test's name and in its failures.
void PrintTo(RowCode code, std::ostream* out) { *out << (code == RowCode::avx2 ? "avx2" : "baseline"); }

namespace {

/// Noise with hard edges and flat runs: every tap of the kernel matters, and sums leave the 0-255 range.
std::vector<std::uint8_t> testPixels(int width, int height, int bands, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * std::size_t(bands));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const unsigned value = random();
        // About one value in five becomes an extreme, 0 if even and 255 if odd; the rest take
        // their second-lowest byte. So 10 gives 0, 15 gives 255 and 4661 (0x1235) gives 0x12 = 18.
        pixels[i] = value % 5 == 0 ? std::uint8_t(value % 2 ? 255 : 0) : std::uint8_t(value >> 8);
    }
    return pixels;
}

/// Each compiled copy of the reduction, whichever the processor would choose: both must give libvips' pixels.
class RowReduceTest : public testing::TestWithParam<RowCode> {
protected:
    // A skip raised here also keeps the test body from running, so the AVX2 code is not entered on
    // a processor without it.
    void SetUp() override {
        if (!processorRuns(GetParam()))
            GTEST_SKIP() << "this processor has no AVX2, so the reduction's AVX2 copy cannot run here";
    }
};

INSTANTIATE_TEST_SUITE_P(EachCopy, RowReduceTest, testing::Values(RowCode::baseline, RowCode::avx2),
                         [](const testing::TestParamInfo<RowCode>& copy) {
                             // Goes through PrintTo above, so the names end in "baseline" or
                             // "avx2". GoogleTest needs these suffixes to be unique and free of
                             // spaces and punctuation.
                             return testing::PrintToString(copy.param);
                         });

TEST_P(RowReduceTest, GivesLibvipsOwnRowReductionPixelForPixel) {
    ASSERT_TRUE(startVips());
    const struct {
        int width, height, bands, outWidth;
    } rows[] = {
        {3000, 21, 3, 2560},  // a 24-megapixel photo decoded at half size, made a 2560-pixel display copy
        {1920, 9, 3, 1707},  {801, 17, 3, 640}, {1000, 8, 1, 999}, {4000, 3, 3, 2001}, {513, 16, 3, 480},
        {7, 5, 1, 3},        {640, 1, 3, 427},  {100, 12, 3, 100}, {300, 10, 4, 250},  {301, 11, 2, 200},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.width << "x" << row.height << "x" << row.bands << " to "
                                        << row.outWidth);
        std::vector<std::uint8_t> pixels = testPixels(row.width, row.height, row.bands, unsigned(row.width));
        // libvips refers to this memory without copying it and computes lazily, so pixels must
        // stay alive and unchanged until write_to_memory has run.
        const vips::VImage source = vips::VImage::new_from_memory(pixels.data(), pixels.size(), row.width, row.height,
                                                                  row.bands, VIPS_FORMAT_UCHAR);
        // At equal widths, as in 100 to 100, the source itself is the reference: the reduction
        // must then hand the pixels through unchanged. Otherwise the factor is input over output,
        // 3000 / 2560 = 1.171875, and a gap of 0 keeps libvips from shrinking with a box filter
        // before the kernel.
        const vips::VImage reference =
            row.outWidth == row.width
                ? source
                : source.reduceh(double(row.width) / row.outWidth,
                                 vips::VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3)->set("gap", 0.0));
        // libvips derives its output width from the factor by rounding. Another width would shift
        // the rows, and the byte comparison below would mean nothing.
        ASSERT_EQ(reference.width(), row.outWidth);
        std::size_t size = 0;
        void* expected = reference.write_to_memory(&size);

        // Sized by the reference, and filled with 7 so that bytes the reduction leaves unwritten
        // show up as differences.
        std::vector<std::uint8_t> actual(size, 7);
        const std::size_t stride = std::size_t(row.outWidth) * std::size_t(row.bands);
        ASSERT_TRUE(reduceRows({pixels.data(), row.width, row.height, row.bands, std::size_t(row.width) * row.bands},
                               {actual.data(), row.outWidth, row.height, row.bands, stride}, GetParam()));
        // Counted over the whole image and reported once, since one expectation per byte would
        // flood the log: the first row alone has 2560 x 21 x 3 = 161280 bytes.
        int differing = 0;
        int largest = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const int difference = std::abs(int(actual[i]) - int(static_cast<const std::uint8_t*>(expected)[i]));
            differing += difference != 0;
            largest = std::max(largest, difference);
        }
        // write_to_memory hands over a buffer allocated by GLib, which the caller must free with
        // g_free.
        g_free(expected);
        EXPECT_EQ(differing, 0) << "largest difference " << largest << " of " << size;
    }
}

TEST_P(RowReduceTest, RowsReducedBandByBandAreThoseReducedAtOnce) {
    // A photo's rows come a band at a time as it is decoded, bands of any height; one reducer takes them all.
    const struct { int width, bands, outWidth; } sizes[] = {{3000, 3, 2560}, {801, 1, 640}, {300, 4, 250}};
    // The heights add up to 64 and the bands start at rows 0, 1, 17, 24, 32, 35 and 44, so they
    // mix single rows, multiples of eight and odd remainders.
    const int bandHeights[] = {1, 16, 7, 8, 3, 9, 20};
    for (const auto& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.bands << " to " << size.outWidth);
        int height = 0;
        for (const int band : bandHeights) height += band;
        std::vector<std::uint8_t> pixels = testPixels(size.width, height, size.bands, unsigned(size.outWidth));
        const std::size_t inStride = std::size_t(size.width) * std::size_t(size.bands);
        const std::size_t outStride = std::size_t(size.outWidth) * std::size_t(size.bands);
        std::vector<std::uint8_t> whole(outStride * std::size_t(height), 7);
        ASSERT_TRUE(reduceRows({pixels.data(), size.width, height, size.bands, inStride},
                               {whole.data(), size.outWidth, height, size.bands, outStride}, GetParam()));

        // Filled with 9 where whole was filled with 7, so a byte that both paths fail to write
        // still makes them differ.
        std::vector<std::uint8_t> banded(whole.size(), 9);
        // Made once and kept for all bands, so anything one call left behind in it would show in
        // the next band.
        RowReducer reducer(size.width, size.outWidth, size.bands, GetParam());
        int top = 0;
        for (const int band : bandHeights) {
            ASSERT_TRUE(reducer.reduce(
                {pixels.data() + std::size_t(top) * inStride, size.width, band, size.bands, inStride},
                {banded.data() + std::size_t(top) * outStride, size.outWidth, band, size.bands, outStride}));
            top += band;
        }
        EXPECT_TRUE(banded == whole);

        // Rows of another size than the reducer was made for are refused, and nothing is written.
        std::vector<std::uint8_t> untouched(whole.size(), 9);
        // One pixel too narrow on the input side, then on the output side; the strides stay right,
        // so the width alone has to cause the refusal.
        EXPECT_FALSE(reducer.reduce({pixels.data(), size.width - 1, 1, size.bands, inStride},
                                    {untouched.data(), size.outWidth, 1, size.bands, outStride}));
        EXPECT_FALSE(reducer.reduce({pixels.data(), size.width, 1, size.bands, inStride},
                                    {untouched.data(), size.outWidth - 1, 1, size.bands, outStride}));
        EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](std::uint8_t v) { return v == 9; }));
    }
    // Going from 100 to 101 pixels can be constructed; the refusal is expected from reduce.
    EXPECT_FALSE(RowReducer(100, 101, 3, GetParam()).reduce({}, {})) << "no reducer enlarges";
}

}  // namespace
}  // namespace corvane::imaging
