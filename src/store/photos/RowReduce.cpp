#include "store/photos/RowReduce.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace corvane::imaging {
namespace {

/// Rows reduced at once: two vectors of four.
constexpr int kRowLanes = 8;
/// Four rows' samples: the width of the vector registers every x86-64 and arm64 processor has.
using RowQuad = float __attribute__((vector_size(4 * sizeof(float))));
using RowQuadInts = std::int32_t __attribute__((vector_size(4 * sizeof(std::int32_t))));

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
/// weights; and the room for the samples of eight rows that the taps reach.
struct RowReducer::Kernel {
    int points = 0;
    std::vector<int> first;
    std::vector<float> weights;  // `points` for each output pixel
    std::vector<RowQuad> samples;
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

/// Reduces the rows `top` to `top + rows` (at most eight) of `in` into `out`: the rows are first turned on
/// their side into `samples` (each sample a pair of vectors of four rows; the last row repeated where fewer
/// than eight are left), so that every tap of the kernel is one multiply and add of eight rows at once.
/// `Bands` is the band count when it is known when compiling (0 otherwise), so that the sums of all bands of
/// a pixel stay in registers.
template <int Bands>
void reduceStrip(const PixelRows& in, const PixelRows& out, const RowKernel& kernel, int top, int rows,
                 std::vector<RowQuad>& samples) {
    const int bands = Bands > 0 ? Bands : in.bands;
    const int points = kernel.points;
    const int lowest = kernel.first.front();
    const int columns = int(samples.size() / (2 * std::size_t(bands)));
    for (int half = 0; half < 2; ++half) {
        const std::uint8_t* row[4];
        for (int lane = 0; lane < 4; ++lane)
            row[lane] = in.data + std::size_t(top + std::min(half * 4 + lane, rows - 1)) * in.stride;
        for (int column = 0; column < columns; ++column) {
            const std::size_t at = std::size_t(std::clamp(lowest + column, 0, in.width - 1)) * std::size_t(bands);
            for (int band = 0; band < bands; ++band) {
                const RowQuadInts value = {row[0][at + band], row[1][at + band], row[2][at + band], row[3][at + band]};
                samples[(std::size_t(column) * std::size_t(bands) + std::size_t(band)) * 2 + std::size_t(half)] =
                    __builtin_convertvector(value, RowQuad);
            }
        }
    }
    // Locals, not members: every byte stored below could otherwise alias them and have them read again.
    std::uint8_t* const outData = out.data;
    const std::size_t outStride = out.stride;
    const float* const weights = kernel.weights.data();
    const int* const first = kernel.first.data();
    const RowQuad* const sampled = samples.data();
    const auto store = [&](int x, int band, RowQuad low, RowQuad high) {
        const RowQuad halves[2] = {low, high};
        for (int half = 0; half < 2; ++half) {
            // Whole numbers of at most 255 × 4096 × 2: every sum is exact in a float.
            RowQuadInts value =
                __builtin_convertvector(halves[half] + float(kRowWeightScale / 2), RowQuadInts) >> kRowWeightShift;
            value = value < 0 ? 0 : value;
            value = value > 255 ? 255 : value;
            std::uint8_t* at = outData + std::size_t(top + half * 4) * outStride + std::size_t(x) * std::size_t(bands) +
                               std::size_t(band);
            for (int lane = 0; lane < 4 && half * 4 + lane < rows; ++lane, at += outStride)
                *at = std::uint8_t(value[lane]);
        }
    };
    for (int x = 0; x < out.width; ++x) {
        const float* weight = weights + std::ptrdiff_t(x) * points;
        const RowQuad* tap = sampled + std::ptrdiff_t(first[x] - lowest) * bands * 2;
        if constexpr (Bands == 3) {
            RowQuad r0 = {}, r1 = {}, g0 = {}, g1 = {}, b0 = {}, b1 = {};
            for (int i = 0; i < points; ++i, tap += 6) {
                const float w = weight[i];
                r0 += w * tap[0];
                r1 += w * tap[1];
                g0 += w * tap[2];
                g1 += w * tap[3];
                b0 += w * tap[4];
                b1 += w * tap[5];
            }
            store(x, 0, r0, r1);
            store(x, 1, g0, g1);
            store(x, 2, b0, b1);
        } else {
            for (int band = 0; band < bands; ++band) {
                RowQuad low = {}, high = {};
                for (int i = 0; i < points; ++i) {
                    const float w = weight[i];
                    const RowQuad* at = tap + (std::ptrdiff_t(i) * bands + band) * 2;
                    low += w * at[0];
                    high += w * at[1];
                }
                store(x, band, low, high);
            }
        }
    }
}

}  // namespace

RowReducer::RowReducer(int inWidth, int outWidth, int bands)
    : m_inWidth(inWidth), m_outWidth(outWidth), m_bands(bands) {
    if (inWidth < 1 || outWidth < 1 || outWidth > inWidth || bands < 1) return;
    m_kernel = std::make_unique<Kernel>(rowKernelFor(inWidth, outWidth));
    // Every input pixel a tap reaches, the edge pixels repeated beyond the row's ends.
    const int columns = m_kernel->first.back() + m_kernel->points - m_kernel->first.front();
    m_kernel->samples.resize(std::size_t(columns) * std::size_t(bands) * 2);
}

RowReducer::~RowReducer() = default;

bool RowReducer::reduce(const PixelRows& in, const PixelRows& out) {
    if (!m_kernel || !in.data || !out.data || in.width != m_inWidth || out.width != m_outWidth || in.bands != m_bands ||
        out.bands != m_bands || in.height != out.height || in.height < 1)
        return false;
    for (int top = 0; top < in.height; top += kRowLanes) {
        const int rows = std::min(kRowLanes, in.height - top);
        if (in.bands == 3)
            reduceStrip<3>(in, out, *m_kernel, top, rows, m_kernel->samples);
        else if (in.bands == 1)
            reduceStrip<1>(in, out, *m_kernel, top, rows, m_kernel->samples);
        else
            reduceStrip<0>(in, out, *m_kernel, top, rows, m_kernel->samples);
    }
    return true;
}

bool reduceRows(const PixelRows& in, const PixelRows& out) {
    return RowReducer(in.width, out.width, in.bands).reduce(in, out);
}

}  // namespace corvane::imaging
