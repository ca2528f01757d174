#include "store/photos/RowReduce.h"

#include "store/photos/Vips.h"

#include <gtest/gtest.h>

#include <vips/vips8>

#include <cstdlib>
#include <random>
#include <vector>

namespace corvane::imaging {
namespace {

/// Noise with hard edges and flat runs: every tap of the kernel matters, and sums leave the 0-255 range.
std::vector<std::uint8_t> testPixels(int width, int height, int bands, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * std::size_t(bands));
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const unsigned value = random();
        pixels[i] = value % 5 == 0 ? std::uint8_t(value % 2 ? 255 : 0) : std::uint8_t(value >> 8);
    }
    return pixels;
}

TEST(RowReduceTest, GivesLibvipsOwnRowReductionPixelForPixel) {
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
        const vips::VImage source = vips::VImage::new_from_memory(pixels.data(), pixels.size(), row.width, row.height,
                                                                  row.bands, VIPS_FORMAT_UCHAR);
        const vips::VImage reference =
            row.outWidth == row.width
                ? source
                : source.reduceh(double(row.width) / row.outWidth,
                                 vips::VImage::option()->set("kernel", VIPS_KERNEL_LANCZOS3)->set("gap", 0.0));
        ASSERT_EQ(reference.width(), row.outWidth);
        std::size_t size = 0;
        void* expected = reference.write_to_memory(&size);

        std::vector<std::uint8_t> actual(size, 7);
        const std::size_t stride = std::size_t(row.outWidth) * std::size_t(row.bands);
        ASSERT_TRUE(reduceRows(
            {pixels.data(), row.width, row.height, row.bands, stride * 0 + std::size_t(row.width) * row.bands},
            {actual.data(), row.outWidth, row.height, row.bands, stride}));
        int differing = 0;
        int largest = 0;
        for (std::size_t i = 0; i < size; ++i) {
            const int difference = std::abs(int(actual[i]) - int(static_cast<const std::uint8_t*>(expected)[i]));
            differing += difference != 0;
            largest = std::max(largest, difference);
        }
        g_free(expected);
        EXPECT_EQ(differing, 0) << "largest difference " << largest << " of " << size;
    }
}

}  // namespace
}  // namespace corvane::imaging
