#pragma once
// Deterministic value noise for the drawn starter assets: the same seed gives the same picture on every
// build and platform (no library random engines, whose sequences differ between standard libraries).

#include <cstdint>

namespace corvane::starter {

/// A pseudo-random number in [0, 1) for the integer lattice point (x, y) and a seed.
double hash01(std::int64_t x, std::int64_t y, std::uint32_t seed);

/// Smooth value noise in [0, 1): lattice values of hash01 blended with a quintic fade. With `periodX` > 0
/// the noise repeats every `periodX` lattice cells along x.
double valueNoise(double x, double y, std::uint32_t seed, int periodX = 0);

/// Fractal sum of `octaves` layers of value noise, each twice the frequency and half the weight of the last
/// (and so twice the period along x); the result stays in [0, 1).
double fbm(double x, double y, std::uint32_t seed, int octaves, int periodX = 0);

}  // namespace corvane::starter
