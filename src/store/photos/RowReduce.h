#pragma once
// The horizontal half of the Lanczos 3 reduction of an 8-bit photo, done here rather than by libvips. libvips
// reduces the columns of a photo with vector code but its rows with plain C, one pixel at a time, and that row
// step was a quarter of an import's processor time. Here eight rows are reduced at once, each sum of a kernel
// over eight lanes, which the compiler turns into vector instructions. The kernel, the pixel centres, the
// replicated edges and the fixed-point rounding are libvips' own, so the pixels are the ones its row step
// gives (checked against it by the tests). Free functions without shared state.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace corvane::imaging {

/// An 8-bit image in memory: `height` rows of `width` pixels of `bands` interleaved samples, each row
/// `stride` bytes after the last.
struct PixelRows {
    std::uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int bands = 0;
    std::size_t stride = 0;
};

/// The reduction's inner loop is compiled twice, and both give the same pixels: once for every processor the
/// program runs on, and once for processors with AVX2, whose vectors hold eight rows' sums at once.
enum class RowCode { baseline, avx2 };

/// True when this processor runs `code` (the baseline always).
bool processorRuns(RowCode code);

/// The code reductions use unless told otherwise: AVX2 where the processor has it, else the baseline. Chosen
/// once, at the first call.
RowCode fastestRowCode();

/// Reduces each row of `in` to `out.width` pixels (at most `in.width`, at least 1) with the Lanczos 3 kernel,
/// as libvips' reduceh does for a factor of `in.width / out.width`, with `code`. `out` has the height and bands
/// of `in`. False when the sizes do not fit that, or the processor does not run `code` (nothing is written
/// then).
bool reduceRows(const PixelRows& in, const PixelRows& out, RowCode code = fastestRowCode());

/// The same reduction from rows of `inWidth` pixels to rows of `outWidth`, `bands` samples each, worked out
/// once for rows that come a few at a time (a photo's, as it is decoded). Used by one thread at a time.
class RowReducer {
public:
    RowReducer(int inWidth, int outWidth, int bands, RowCode code = fastestRowCode());
    ~RowReducer();
    RowReducer(const RowReducer&) = delete;
    RowReducer& operator=(const RowReducer&) = delete;

    /// As reduceRows, for `in` and `out` of the widths and bands given on construction (false otherwise,
    /// and for widths reduceRows would refuse).
    bool reduce(const PixelRows& in, const PixelRows& out);

    struct Kernel;
    using Strips = void (*)(const PixelRows& in, const PixelRows& out, Kernel& kernel);

private:
    Strips m_strips = nullptr;
    int m_inWidth;
    int m_outWidth;
    int m_bands;
    std::unique_ptr<Kernel> m_kernel;
};

}  // namespace corvane::imaging
