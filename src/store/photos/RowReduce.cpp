#include "store/photos/RowReduce.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane::imaging {
namespace {

/// Rows reduced at once, each a lane of one vector: one AVX register of floats, or two of the SSE registers
/// every x86-64 processor has.
constexpr int kRowLanes = 8;
/// One sample (a band of a pixel) of each of eight rows. Aligned to their size whatever the processor: a build
/// for processors without AVX would align them to half of it, where the AVX code reads them whole.
using Lanes = float __attribute__((vector_size(kRowLanes * sizeof(float)), aligned(kRowLanes * sizeof(float))));
using LaneInts = std::int32_t
    __attribute__((vector_size(kRowLanes * sizeof(std::int32_t)), aligned(kRowLanes * sizeof(std::int32_t))));
using LaneBytes = std::uint8_t __attribute__((vector_size(kRowLanes)));
/// Sixteen bytes, as one SSE register holds them; the same memory as 8 pairs, 4 quads or 2 halves of them.
using Bytes16 = std::uint8_t __attribute__((vector_size(16)));
using Pairs16 = std::uint16_t __attribute__((vector_size(16)));
using Quads16 = std::uint32_t __attribute__((vector_size(16)));
using Halves16 = std::uint64_t __attribute__((vector_size(16)));

/// libvips' fixed point: weights are whole numbers summing to about 4096, and a sum is rounded by adding half
/// of that and shifting.
constexpr int kRowWeightShift = 12;
constexpr int kRowWeightScale = 1 << kRowWeightShift;
/// libvips places each kernel at one of 64 positions between two pixels.
constexpr int kRowPhases = 64;

/// The Lanczos 3 weights of `points` taps for a kernel stretched by `shrink` whose centre lies `phase` (0 to 1)
/// past the tap numbered (points - 2) / 2, normalised to sum to 1, as whole numbers of 1/4096.
std::vector<float> lanczosWeights(int points, double shrink, double phase) {
    constexpr double lobes = 3;
    constexpr double pi = std::numbers::pi;
    std::vector<double> exact(std::size_t(points), 0.0);
    double sum = 0;
    for (int i = 0; i < points; ++i) {
        const double x = (i - (points - 2) / 2 - phase) / shrink;
        double weight = 0;
        if (x == 0.0)
            weight = 1.0;
        else if (x >= -lobes && x <= lobes)
            weight = lobes * std::sin(pi * x) * std::sin(pi * x / lobes) / (pi * pi * x * x);
        exact[std::size_t(i)] = weight;
        sum += weight;
    }
    std::vector<float> whole(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) whole[std::size_t(i)] = float(int(exact[std::size_t(i)] / sum * kRowWeightScale));
    return whole;
}

}  // namespace

/// For each output pixel of a row: the input pixel of its first tap (before the edges are replicated) and its
/// weights; the room for the samples of eight rows that the taps reach, and for their results.
struct RowReducer::Kernel {
    int points = 0;
    std::vector<int> first;
    std::vector<float> weights;  // `points` for each output pixel
    /// Room for `sampleCount` vectors of eight rows' samples, from `samples` on (aligned to their size; a vector
    /// of them would not be, as a container's element type keeps no alignment of its own).
    std::vector<float> sampleRoom;
    Lanes* samples = nullptr;
    std::size_t sampleCount = 0;
    std::vector<LaneBytes> results;
};

namespace {

using RowKernel = RowReducer::Kernel;

RowKernel rowKernelFor(int inWidth, int outWidth) {
    const double shrink = double(inWidth) / double(outWidth);
    RowKernel kernel;
    kernel.points = int(std::ceil(2 * 3 * shrink)) + 2;
    std::vector<std::vector<float>> byPhase;
    byPhase.reserve(kRowPhases + 1);
    for (int phase = 0; phase <= kRowPhases; ++phase)
        byPhase.push_back(lanczosWeights(kernel.points, shrink, double(float(phase) / kRowPhases)));
    kernel.first.resize(std::size_t(outWidth));
    kernel.weights.resize(std::size_t(outWidth) * std::size_t(kernel.points));
    double position = 0.5 * shrink - 0.5;
    for (int x = 0; x < outWidth; ++x, position += shrink) {
        const int whole = int(position);
        const int phase = ((int(position * kRowPhases * 2) & (kRowPhases * 2 - 1)) + 1) >> 1;
        kernel.first[std::size_t(x)] = whole - (kernel.points - 2) / 2;
        std::copy(byPhase[std::size_t(phase)].begin(), byPhase[std::size_t(phase)].end(),
                  kernel.weights.begin() + std::ptrdiff_t(x) * kernel.points);
    }
    return kernel;
}

/// Sixteen bytes from `at`, however aligned.
[[gnu::always_inline]] inline Bytes16 load16(const std::uint8_t* at) {
    Bytes16 bytes;
    std::memcpy(&bytes, at, sizeof bytes);
    return bytes;
}

[[gnu::always_inline]] inline void store16(std::uint8_t* at, Bytes16 bytes) { std::memcpy(at, &bytes, sizeof bytes); }

/// The low and the high halves of `a` and `b`, interleaved by units of one, two, four or eight bytes.
[[gnu::always_inline]] inline Bytes16 lowBytes(Bytes16 a, Bytes16 b) {
    return __builtin_shufflevector(a, b, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
[[gnu::always_inline]] inline Bytes16 highBytes(Bytes16 a, Bytes16 b) {
    return __builtin_shufflevector(a, b, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}
[[gnu::always_inline]] inline Bytes16 lowPairs(Bytes16 a, Bytes16 b) {
    return Bytes16(__builtin_shufflevector(Pairs16(a), Pairs16(b), 0, 8, 1, 9, 2, 10, 3, 11));
}
[[gnu::always_inline]] inline Bytes16 highPairs(Bytes16 a, Bytes16 b) {
    return Bytes16(__builtin_shufflevector(Pairs16(a), Pairs16(b), 4, 12, 5, 13, 6, 14, 7, 15));
}
[[gnu::always_inline]] inline Bytes16 lowQuads(Bytes16 a, Bytes16 b) {
    return Bytes16(__builtin_shufflevector(Quads16(a), Quads16(b), 0, 4, 1, 5));
}
[[gnu::always_inline]] inline Bytes16 highQuads(Bytes16 a, Bytes16 b) {
    return Bytes16(__builtin_shufflevector(Quads16(a), Quads16(b), 2, 6, 3, 7));
}
[[gnu::always_inline]] inline Bytes16 lowHalves(Bytes16 a, Bytes16 b) {
    return Bytes16(__builtin_shufflevector(Halves16(a), Halves16(b), 0, 2));
}
[[gnu::always_inline]] inline Bytes16 highHalves(Bytes16 a, Bytes16 b) {
    return Bytes16(__builtin_shufflevector(Halves16(a), Halves16(b), 1, 3));
}

/// Sixteen samples of eight rows turned on their side: `rows` holds sixteen bytes of each row, the result
/// eight vectors of two samples each, every sample its eight rows' bytes in row order.
[[gnu::always_inline]] inline void rowsToLanes(const Bytes16 (&rows)[8], Bytes16 (&lanes)[8]) {
    Bytes16 bytes[8];
    for (int pair = 0; pair < 4; ++pair) {
        bytes[pair * 2] = lowBytes(rows[pair * 2], rows[pair * 2 + 1]);
        bytes[pair * 2 + 1] = highBytes(rows[pair * 2], rows[pair * 2 + 1]);
    }
    // bytes[2p + h]: rows 2p and 2p+1 of samples 8h to 8h+7.
    Bytes16 pairs[8];
    for (int quad = 0; quad < 2; ++quad) {
        for (int h = 0; h < 2; ++h) {
            const Bytes16 upper = bytes[quad * 4 + h];
            const Bytes16 lower = bytes[quad * 4 + 2 + h];
            pairs[quad * 4 + h * 2] = lowPairs(upper, lower);
            pairs[quad * 4 + h * 2 + 1] = highPairs(upper, lower);
        }
    }
    // pairs[4q + k]: rows 4q to 4q+3 of samples 4k to 4k+3.
    for (int k = 0; k < 4; ++k) {
        lanes[k * 2] = lowQuads(pairs[k], pairs[4 + k]);
        lanes[k * 2 + 1] = highQuads(pairs[k], pairs[4 + k]);
    }
}

/// The reverse: eight vectors of two samples' eight rows each, `lanes`, as sixteen bytes of each of the rows.
[[gnu::always_inline]] inline void lanesToRows(const Bytes16 (&lanes)[8], Bytes16 (&rows)[8]) {
    // Each sample's row bytes next to its partner's: samples 2k and 2k+1, rows interleaved.
    Bytes16 bytes[8];
    for (int k = 0; k < 8; ++k)
        bytes[k] = lowBytes(lanes[k], __builtin_shufflevector(lanes[k], lanes[k], 8, 9, 10, 11, 12, 13, 14, 15, 8, 9,
                                                              10, 11, 12, 13, 14, 15));
    // bytes[k]: samples 2k, 2k+1 of rows 0 to 7.
    Bytes16 pairs[8];
    for (int k = 0; k < 4; ++k) {
        pairs[k * 2] = lowPairs(bytes[k * 2], bytes[k * 2 + 1]);
        pairs[k * 2 + 1] = highPairs(bytes[k * 2], bytes[k * 2 + 1]);
    }
    // pairs[2k + h]: samples 4k to 4k+3 of rows 4h to 4h+3.
    Bytes16 quads[8];
    for (int j = 0; j < 2; ++j) {
        for (int h = 0; h < 2; ++h) {
            quads[j * 4 + h * 2] = lowQuads(pairs[j * 4 + h], pairs[j * 4 + 2 + h]);
            quads[j * 4 + h * 2 + 1] = highQuads(pairs[j * 4 + h], pairs[j * 4 + 2 + h]);
        }
    }
    // quads[4j + m]: samples 8j to 8j+7 of rows 2m and 2m+1.
    for (int m = 0; m < 4; ++m) {
        rows[m * 2] = lowHalves(quads[m], quads[4 + m]);
        rows[m * 2 + 1] = highHalves(quads[m], quads[4 + m]);
    }
}

/// The two samples of `twoSamples` as vectors of floats, at `samples`. (Vectors of eight floats are passed by
/// address, as the processors without AVX pass them otherwise than those with it.)
[[gnu::always_inline]] inline void toLanes(Bytes16 twoSamples, Lanes* samples) {
#if defined(__SSE2__)
    // Widened by interleaving with zeros: the compiler makes a conversion of bytes to floats one byte at a time.
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = __m128i(twoSamples);
    const __m128i words[2] = {_mm_unpacklo_epi8(bytes, zero), _mm_unpackhi_epi8(bytes, zero)};
    for (int sample = 0; sample < 2; ++sample) {
        auto* floats = reinterpret_cast<float*>(samples + sample);
        _mm_store_ps(floats, _mm_cvtepi32_ps(_mm_unpacklo_epi16(words[sample], zero)));
        _mm_store_ps(floats + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(words[sample], zero)));
    }
#else
    const LaneBytes low = __builtin_shufflevector(twoSamples, twoSamples, 0, 1, 2, 3, 4, 5, 6, 7);
    const LaneBytes high = __builtin_shufflevector(twoSamples, twoSamples, 8, 9, 10, 11, 12, 13, 14, 15);
    samples[0] = __builtin_convertvector(__builtin_convertvector(low, LaneInts), Lanes);
    samples[1] = __builtin_convertvector(__builtin_convertvector(high, LaneInts), Lanes);
#endif
}

/// The byte at `at` of each of eight rows, as one vector of floats at `sample`.
[[gnu::always_inline]] inline void sampleOf(const std::uint8_t* const (&row)[kRowLanes], std::size_t at,
                                            Lanes* sample) {
    LaneBytes value;
    for (int lane = 0; lane < kRowLanes; ++lane) value[lane] = row[lane][at];
    *sample = __builtin_convertvector(__builtin_convertvector(value, LaneInts), Lanes);
}

/// Eight rows' sums as 8-bit samples, at `at`: libvips' rounding, cut to 0 to 255.
[[gnu::always_inline]] inline void toBytes(const Lanes& sum, LaneBytes* at) {
    // Whole numbers of at most 255 × 4096 × 2: every sum is exact in a float.
    const LaneInts value = __builtin_convertvector(sum + float(kRowWeightScale / 2), LaneInts) >> kRowWeightShift;
#if defined(__SSE2__)
    // Narrowed with saturation, which is the cut to 0 to 255.
    const auto low = __m128i(__builtin_shufflevector(value, value, 0, 1, 2, 3));
    const auto high = __m128i(__builtin_shufflevector(value, value, 4, 5, 6, 7));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(at), _mm_packus_epi16(_mm_packs_epi32(low, high), _mm_setzero_si128()));
#else
    LaneInts cut = value < 0 ? 0 : value;
    cut = cut > 255 ? 255 : cut;
    *at = __builtin_convertvector(cut, LaneBytes);
#endif
}

/// Reduces the rows `top` to `top + rows` (at most eight) of `in` into `out`: the rows are first turned on
/// their side into `samples` (each sample a vector of its eight rows; the last row repeated where fewer than
/// eight are left), so that every tap of the kernel is one multiply and add of eight rows at once; the results
/// are turned back the same way. `Bands` is the band count when it is known when compiling (0 otherwise), so
/// that the sums of all bands of a pixel stay in registers.
template <int Bands>
[[gnu::always_inline]] inline void reduceStrip(const PixelRows& in, const PixelRows& out, RowKernel& kernel, int top,
                                               int rows) {
    const int bands = Bands > 0 ? Bands : in.bands;
    const int points = kernel.points;
    const int lowest = kernel.first.front();
    const std::uint8_t* row[kRowLanes];
    for (int lane = 0; lane < kRowLanes; ++lane)
        row[lane] = in.data + std::size_t(top + std::min(lane, rows - 1)) * in.stride;

    // Samples of the columns a tap reaches, the first and last columns standing in for those beyond the edges.
    Lanes* const samples = kernel.samples;
    const int columns = int(kernel.sampleCount / std::size_t(bands));
    const auto sampleColumn = [&](int column) {
        const std::size_t at = std::size_t(std::clamp(lowest + column, 0, in.width - 1)) * std::size_t(bands);
        for (int band = 0; band < bands; ++band)
            sampleOf(row, at + std::size_t(band),
                     samples + std::size_t(column) * std::size_t(bands) + std::size_t(band));
    };
    // The columns inside the row, sixteen bytes of each row at a time.
    const int insideFrom = std::clamp(-lowest, 0, columns);
    const int insideTo = std::clamp(in.width - lowest, insideFrom, columns);
    const std::size_t insideBytes = std::size_t(insideTo - insideFrom) * std::size_t(bands);
    const std::size_t rowStart = std::size_t(lowest + insideFrom) * std::size_t(bands);
    Lanes* const insideSamples = samples + std::size_t(insideFrom) * std::size_t(bands);
    std::size_t byte = 0;
    for (; byte + 16 <= insideBytes; byte += 16) {
        Bytes16 bytes[8];
        for (int lane = 0; lane < kRowLanes; ++lane) bytes[lane] = load16(row[lane] + rowStart + byte);
        Bytes16 lanes[8];
        rowsToLanes(bytes, lanes);
        for (int k = 0; k < 8; ++k) toLanes(lanes[k], insideSamples + byte + std::size_t(k) * 2);
    }
    // The rest of the inside, which ends within sixteen bytes, one sample at a time; and the edges.
    for (; byte < insideBytes; ++byte) sampleOf(row, rowStart + byte, insideSamples + byte);
    for (int column = 0; column < insideFrom; ++column) sampleColumn(column);
    for (int column = insideTo; column < columns; ++column) sampleColumn(column);

    // Locals, not members: every byte stored below could otherwise alias them and have them read again.
    const float* const weights = kernel.weights.data();
    const int* const first = kernel.first.data();
    LaneBytes* const results = kernel.results.data();
    for (int x = 0; x < out.width; ++x) {
        const float* weight = weights + std::ptrdiff_t(x) * points;
        const Lanes* tap = samples + std::ptrdiff_t(first[x] - lowest) * bands;
        LaneBytes* const at = results + std::ptrdiff_t(x) * bands;
        if constexpr (Bands == 3) {
            Lanes r = {}, g = {}, b = {};
            for (int i = 0; i < points; ++i, tap += 3) {
                const float w = weight[i];
                r += w * tap[0];
                g += w * tap[1];
                b += w * tap[2];
            }
            toBytes(r, at);
            toBytes(g, at + 1);
            toBytes(b, at + 2);
        } else {
            for (int band = 0; band < bands; ++band) {
                Lanes sum = {};
                for (int i = 0; i < points; ++i) sum += weight[i] * tap[std::ptrdiff_t(i) * bands + band];
                toBytes(sum, at + band);
            }
        }
    }

    // The results back into the rows, sixteen bytes of each row at a time, the rest one by one.
    const std::size_t outBytes = std::size_t(out.width) * std::size_t(bands);
    std::uint8_t* const outRow = out.data + std::size_t(top) * out.stride;
    std::size_t done = 0;
    for (; done + 16 <= outBytes; done += 16) {
        Bytes16 lanes[8];
        std::memcpy(lanes, results + done, sizeof lanes);
        Bytes16 bytes[8];
        lanesToRows(lanes, bytes);
        for (int lane = 0; lane < rows; ++lane) store16(outRow + std::size_t(lane) * out.stride + done, bytes[lane]);
    }
    for (; done < outBytes; ++done)
        for (int lane = 0; lane < rows; ++lane) outRow[std::size_t(lane) * out.stride + done] = results[done][lane];
}

/// Every strip of eight rows of `in` reduced into `out`.
[[gnu::always_inline]] inline void reduceStrips(const PixelRows& in, const PixelRows& out, RowKernel& kernel) {
    for (int top = 0; top < in.height; top += kRowLanes) {
        const int rows = std::min(kRowLanes, in.height - top);
        if (in.bands == 3)
            reduceStrip<3>(in, out, kernel, top, rows);
        else if (in.bands == 1)
            reduceStrip<1>(in, out, kernel, top, rows);
        else
            reduceStrip<0>(in, out, kernel, top, rows);
    }
}

void reduceStripsBaseline(const PixelRows& in, const PixelRows& out, RowKernel& kernel) {
    reduceStrips(in, out, kernel);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define CORVANE_ROW_CODE_AVX2 1
/// The same strips compiled for processors with AVX2: the same sums, so the same pixels.
__attribute__((target("avx2"))) void reduceStripsAvx2(const PixelRows& in, const PixelRows& out, RowKernel& kernel) {
    reduceStrips(in, out, kernel);
}
#endif

/// The strips function of `code`; none where this processor cannot run it.
RowReducer::Strips stripsFor(RowCode code) {
    if (!processorRuns(code)) return nullptr;
#ifdef CORVANE_ROW_CODE_AVX2
    if (code == RowCode::avx2) return &reduceStripsAvx2;
#endif
    return &reduceStripsBaseline;
}

}  // namespace

bool processorRuns(RowCode code) {
    switch (code) {
        case RowCode::baseline:
            return true;
        case RowCode::avx2:
#ifdef CORVANE_ROW_CODE_AVX2
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

RowCode fastestRowCode() {
    static const RowCode fastest = processorRuns(RowCode::avx2) ? RowCode::avx2 : RowCode::baseline;
    return fastest;
}

RowReducer::RowReducer(int inWidth, int outWidth, int bands, RowCode code)
    : m_strips(stripsFor(code)), m_inWidth(inWidth), m_outWidth(outWidth), m_bands(bands) {
    if (!m_strips || inWidth < 1 || outWidth < 1 || outWidth > inWidth || bands < 1) return;
    m_kernel = std::make_unique<Kernel>(rowKernelFor(inWidth, outWidth));
    // Every input pixel a tap reaches, the edge pixels repeated beyond the row's ends.
    const int columns = m_kernel->first.back() + m_kernel->points - m_kernel->first.front();
    m_kernel->sampleCount = std::size_t(columns) * std::size_t(bands);
    m_kernel->sampleRoom.resize((m_kernel->sampleCount + 1) * kRowLanes);
    void* room = m_kernel->sampleRoom.data();
    std::size_t space = m_kernel->sampleRoom.size() * sizeof(float);
    m_kernel->samples =
        static_cast<Lanes*>(std::align(alignof(Lanes), m_kernel->sampleCount * sizeof(Lanes), room, space));
    m_kernel->results.resize(std::size_t(outWidth) * std::size_t(bands));
}

RowReducer::~RowReducer() = default;

bool RowReducer::reduce(const PixelRows& in, const PixelRows& out) {
    if (!m_kernel || !in.data || !out.data || in.width != m_inWidth || out.width != m_outWidth || in.bands != m_bands ||
        out.bands != m_bands || in.height != out.height || in.height < 1)
        return false;
    m_strips(in, out, *m_kernel);
    return true;
}

bool reduceRows(const PixelRows& in, const PixelRows& out, RowCode code) {
    return RowReducer(in.width, out.width, in.bands, code).reduce(in, out);
}

}  // namespace corvane::imaging
