/*
 * Hashes lattice points to repeatable numbers, blends the four around a position into smooth noise
 * and stacks octaves of that in fbm; no state is kept, so a result depends only on the arguments.
 */
#include "Noise.h"

#include <cmath>

namespace corvane::starter {
namespace {

// Slope and curvature are zero at 0 and 1, so neighbouring cells join without a crease.
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
double mix(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace

double hash01(std::int64_t x, std::int64_t y, std::uint32_t seed) {
    // SplitMix64 finaliser over the packed coordinates: well spread bits from neighbouring points.
    std::uint64_t h = static_cast<std::uint64_t>(x) * 0x9E3779B97F4A7C15ull ^
                      static_cast<std::uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^ (std::uint64_t{seed} << 32 | seed);
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    h ^= h >> 31;
    // The top 53 bits match a double's precision, so the result cannot round up to 1.
    return static_cast<double>(h >> 11) * (1.0 / 9007199254740992.0);
}

double valueNoise(double x, double y, std::uint32_t seed, int periodX) {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    // The second modulo brings negative indices into range: with period 4, -1 gives 3.
    const auto wrap = [periodX](std::int64_t i) { return periodX > 0 ? ((i % periodX) + periodX) % periodX : i; };
    const auto ix0 = wrap(static_cast<std::int64_t>(fx));
    const auto ix1 = wrap(static_cast<std::int64_t>(fx) + 1);
    const auto iy = static_cast<std::int64_t>(fy);
    const double tx = fade(x - fx);
    const double ty = fade(y - fy);
    const double top = mix(hash01(ix0, iy, seed), hash01(ix1, iy, seed), tx);
    const double bottom = mix(hash01(ix0, iy + 1, seed), hash01(ix1, iy + 1, seed), tx);
    return mix(top, bottom, ty);
}

double fbm(double x, double y, std::uint32_t seed, int octaves, int periodX) {
    double sum = 0;
    double weight = 0.5;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += weight * valueNoise(x, y, seed + static_cast<std::uint32_t>(i) * 7919u, periodX);
        total += weight;
        x *= 2;
        y *= 2;
        // The period doubles along with x, so each octave repeats at the same place.
        periodX *= 2;
        weight *= 0.5;
    }
    return sum / total;
}

}  // namespace corvane::starter
