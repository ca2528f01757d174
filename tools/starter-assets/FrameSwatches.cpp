// The starter moulding swatches. Each is rendered from a height field (the moulding's profile across the
// face plus relief along it) lit from the upper left, over a material colour (wood grain, brushing, paint),
// so that bevels, beads and the scoop read as in a photograph of a real length of moulding. The swatch runs
// with the sight edge at the top and the outer edge at the bottom. Every pattern along it (noise included)
// repeats a whole number of times over the strip's length, so tiles meet without a seam whether or not the
// drawing mirrors every second one.
#include "DrawnAsset.h"
#include "Noise.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvane::starter {
namespace {

constexpr double kPxPerMm = 5.0;
constexpr int kLengthPx = 1600;
constexpr double kLengthMm = kLengthPx / kPxPerMm;

/// Value noise and its fractal sum at x mm along the strip, repeating `repeats` times over its length.
double noiseAlong(double x, int repeats, double y, std::uint32_t seed) {
    return valueNoise(x * repeats / kLengthMm, y, seed, repeats);
}
double fbmAlong(double x, int repeats, double y, std::uint32_t seed, int octaves) {
    return fbm(x * repeats / kLengthMm, y, seed, octaves, repeats);
}

struct Rgb {
    double r = 0, g = 0, b = 0;
};
Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
double smoothstep(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
/// Height of a half-round of radius r centred at c (0 outside it).
double round(double v, double c, double r) {
    const double d = (v - c) / r;
    return d * d < 1 ? r * std::sqrt(1 - d * d) : 0.0;
}

/// What the renderer needs of one moulding. Lengths in millimetres: x along the strip, v across it from the
/// sight edge.
struct Moulding {
    double widthMm = 42;
    std::function<double(double v)> profile;                         ///< face height across the moulding
    std::function<double(double x, double v)> relief;                ///< ornament and grooves along it
    std::function<Rgb(double x, double v, double cavity)> material;  ///< colour; cavity > 0 in recesses
    std::function<double(double x, double v)> sheen;                 ///< scales the highlight (brushing)
    double specular = 0.1;
    double shininess = 12;
    double occlusion = 0.5;  ///< how much recesses darken
};

// Wood: growth rings run along the strip and wander with low-frequency noise; the pores are short dark
// dashes along the grain.
struct Wood {
    std::uint32_t seed;
    double ringMm = 3.0;

    double latewood(double x, double v) const {
        const double warp =
            (fbmAlong(x, 2, v / 20, seed, 4) - 0.5) * 16 + (fbmAlong(x, 9, v / 6, seed + 1, 3) - 0.5) * 2;
        const double r = (v + warp) / (ringMm * (0.8 + 0.4 * noiseAlong(x, 1, v / 30, seed + 2)));
        const double f = r - std::floor(r);
        return smoothstep(0.5, 0.88, f) * (1 - smoothstep(0.9, 1.0, f));
    }
    /// Short fine dashes along the grain, scattered one per cell of a grid at most; ring-porous wood keeps
    /// most of them in the earlywood.
    double pores(double x, double v) const {
        constexpr double rowMm = 0.45, cellMm = kLengthMm / 80;
        const double chance = 0.55 * (1 - 0.8 * latewood(x, v));
        const auto row = static_cast<std::int64_t>(std::floor(v / rowMm));
        const auto cell = static_cast<std::int64_t>(std::floor(x / cellMm));
        double pore = 0;
        for (std::int64_t r = row - 1; r <= row + 1; ++r)
            for (std::int64_t c = cell - 1; c <= cell + 1; ++c) {
                const std::int64_t k = (c % 80 + 80) % 80;  // the same dashes on every repeat of the strip
                if (hash01(k, r, seed + 3) > chance) continue;
                const double cx = (c + hash01(k, r, seed + 4)) * cellMm;
                const double half = 0.8 + 2.2 * hash01(k, r, seed + 5);
                const double cy = (r + 0.3 + 0.4 * hash01(k, r, seed + 6)) * rowMm;
                const double along = (x - cx) / half;
                const double across = (v - cy) / 0.11;
                if (std::abs(along) < 1) pore = std::max(pore, std::exp(-across * across) * (1 - along * along));
            }
        return pore;
    }
    double figure(double x, double v) const { return fbmAlong(x, 5, v / 10, seed + 4, 3); }
};

// Brushing: fine long streaks along the strip.
double brushed(double x, double v, std::uint32_t seed) {
    return 0.6 * noiseAlong(x, 11, v * 1.8, seed) + 0.4 * noiseAlong(x, 4, v * 0.7, seed + 1);
}

/// A box blur of radius r over a w × h field that repeats along x (the strip is periodic) and is clamped
/// at its top and bottom edges; running sums make it linear in the size.
std::vector<double> boxBlur(const std::vector<double>& field, int w, int h, int r) {
    std::vector<double> across(field.size()), out(field.size());
    const auto pass = [r](const std::vector<double>& in, std::vector<double>& result, int count, int lines,
                          bool periodic, auto index) {
        const auto edge = [&](int i) { return periodic ? (i % count + count) % count : std::clamp(i, 0, count - 1); };
        for (int line = 0; line < lines; ++line) {
            double sum = 0;
            for (int k = -r; k <= r; ++k) sum += in[index(line, edge(k))];
            for (int i = 0; i < count; ++i) {
                result[index(line, i)] = sum / (2 * r + 1);
                sum += in[index(line, edge(i + r + 1))] - in[index(line, edge(i - r))];
            }
        }
    };
    pass(field, across, w, h, true, [w](int y, int x) { return static_cast<size_t>(y) * w + x; });
    pass(across, out, h, w, false, [w](int x, int y) { return static_cast<size_t>(y) * w + x; });
    return out;
}

QImage render(const Moulding& m) {
    const int h = static_cast<int>(std::lround(m.widthMm * kPxPerMm));
    const int w = kLengthPx;
    std::vector<double> height(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const double v = (y + 0.5) / kPxPerMm;
        const double base = m.profile(v);
        for (int x = 0; x < w; ++x) {
            const double xm = (x + 0.5) / kPxPerMm;
            height[static_cast<size_t>(y) * w + x] = (base + (m.relief ? m.relief(xm, v) : 0.0)) * kPxPerMm;
        }
    }
    // Cavity: how far a point lies below the average of its surroundings. The fine one darkens crevices and
    // lets materials gather glaze there or wear through on ridges; the broad one shades the hollow of a scoop.
    const std::vector<double> fine = boxBlur(height, w, h, 8);
    const std::vector<double> broad = boxBlur(height, w, h, 45);

    const auto at = [&](int x, int y) {
        return height[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + (x + w) % w];
    };
    const auto unit = [](double x, double y, double z) {
        const double n = std::sqrt(x * x + y * y + z * z);
        return std::array<double, 3>{x / n, y / n, z / n};
    };
    const auto key = unit(-0.35, -0.55, 0.76);
    const auto fill = unit(0.4, 0.5, 0.77);
    const auto halfway = unit(key[0], key[1], key[2] + 1);

    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double v = (y + 0.5) / kPxPerMm;
        for (int x = 0; x < w; ++x) {
            const double xm = (x + 0.5) / kPxPerMm;
            const auto n = unit(-(at(x + 1, y) - at(x - 1, y)) / 2, -(at(x, y + 1) - at(x, y - 1)) / 2, 1);
            const auto dot = [&](const std::array<double, 3>& l) {
                return std::max(0.0, n[0] * l[0] + n[1] * l[1] + n[2] * l[2]);
            };
            const size_t i = static_cast<size_t>(y) * w + x;
            const double cavity = (fine[i] - height[i]) / kPxPerMm;
            const double hollow = (broad[i] - height[i]) / kPxPerMm;
            const double shade = (0.42 + 0.62 * dot(key) + 0.12 * dot(fill)) *
                                 (1 - m.occlusion * clamp01(cavity / 2.5)) * (1 - 0.3 * clamp01(hollow / 4.0));
            const double gloss = m.specular * std::pow(dot(halfway), m.shininess) * (m.sheen ? m.sheen(xm, v) : 1.0);
            const Rgb c = m.material(xm, v, cavity);
            const auto channel = [&](double value) {
                return static_cast<int>(std::clamp(value * shade + gloss * 255, 0.0, 255.0));
            };
            line[x] = qRgb(channel(c.r), channel(c.g), channel(c.b));
        }
    }
    return image;
}

// The 42 mm profile of the brushed and wood range: a small bead on the sight edge, a groove, a broad
// rounded face and a roll over onto the outer edge.
double rangeProfile(double v) {
    if (v < 2.6) return 5.0 + round(v, 1.3, 1.3) * 1.1;
    if (v < 4.0) return 4.6;
    if (v < 37.0) return 6.0 + 3.2 * std::sin(std::numbers::pi * (0.15 + 0.7 * (v - 4.0) / 33.0));
    const double t = std::min(1.0, (v - 37.0) / 5.0);
    return 1.5 + 6.2 * std::sqrt(std::max(0.0, 1 - t * t));
}

// The 66 mm scoop: a sight-edge bead, a concave sweep up to an astragal, a band of egg-and-dart, a row of
// pearls and a rounded outer edge.
double scoopProfile(double v) {
    if (v < 3.2) return 4.5 + round(v, 1.6, 1.6) * 1.2;
    if (v < 4.2) return 4.0;
    if (v < 34.0) return 4.0 + 10.5 * std::pow((v - 4.2) / 29.8, 1.8);
    if (v < 37.0) return 14.2 + round(v, 35.5, 1.5);
    if (v < 59.0) return 14.0;
    const double t = std::min(1.0, (v - 59.0) / 7.0);
    return 3.0 + 12.0 * std::sqrt(std::max(0.0, 1 - t * t));
}

// Egg-and-dart over v 38..54 and pearls at v 56.5, 32 and 64 repeats along the strip.
double scoopOrnament(double x, double v) {
    const double period = kLengthMm / 32;
    const double u = std::fmod(x, period) - period / 2;  // 0 at an egg's centre, ±period/2 at a dart
    double relief = 0;
    if (v > 37.5 && v < 55.0) {
        const double yc = 46.0;
        const double ex = u / 3.3, ey = (v - yc) / 5.6;
        const double e = ex * ex + ey * ey;
        relief += e < 1 ? 2.6 * std::sqrt(1 - e) : 0.0;
        // The shell around each egg: a raised rim with a channel inside it.
        const double rim = std::sqrt(e);
        relief += 1.1 * std::exp(-std::pow((rim - 1.35) / 0.18, 2));
        relief -= 0.7 * std::exp(-std::pow((rim - 1.12) / 0.1, 2));
        // The dart between eggs: a ridge narrowing downwards to a point.
        const double along = clamp01((v - 39.0) / 13.0);
        const double halfWidth = 0.9 * (1 - along) + 0.05;
        const double fromDart = period / 2 - std::abs(u);
        if (v > 39.0 && v < 52.5) relief += 1.8 * std::max(0.0, 1 - fromDart / halfWidth) * (1 - 0.5 * along);
    }
    const double pearl = std::fmod(x, period / 2) - period / 4;
    relief += round(std::hypot(pearl, v - 56.8), 0, 1.7) * 0.8;
    return relief;
}

// The 22 mm square profile: a flat face with small rounded arrises.
double squareProfile(double v) {
    const double r = 0.9;
    if (v < r) return 4.0 + std::sqrt(std::max(0.0, r * r - (r - v) * (r - v)));
    if (v > 22.0 - r) return 4.0 + std::sqrt(std::max(0.0, r * r - (v - 22.0 + r) * (v - 22.0 + r)));
    return 4.0 + r;
}

Moulding brushedRange(std::uint32_t seed, Rgb base, Rgb dark, Rgb streak, double streakAmount, double specular) {
    const Wood wood{seed, 3.2};
    Moulding m;
    m.profile = rangeProfile;
    m.relief = [wood, seed](double x, double v) {
        return 0.08 * brushed(x, v, seed + 10) - 0.12 * wood.latewood(x, v) - 0.08 * wood.pores(x, v);
    };
    m.material = [=](double x, double v, double) {
        Rgb c = mix(base, dark, 0.55 * wood.latewood(x, v) + 0.35 * wood.pores(x, v));
        c = mix(c, dark, 0.25 * (wood.figure(x, v) - 0.3));
        return mix(c, streak, streakAmount * std::pow(brushed(x, v, seed + 10), 3));
    };
    m.sheen = [seed](double x, double v) { return 0.35 + 1.3 * brushed(x, v, seed + 10); };
    m.specular = specular;
    m.shininess = 16;
    m.occlusion = 0.45;
    return m;
}

Moulding brushedOak() {
    const Wood wood{303, 2.6};
    Moulding m;
    m.profile = rangeProfile;
    m.relief = [wood](double x, double v) {
        return 0.06 * brushed(x, v, 310) - 0.08 * wood.pores(x, v) - 0.1 * wood.latewood(x, v);
    };
    m.material = [wood](double x, double v, double) {
        const Rgb early{200, 158, 104}, late{142, 98, 56}, pore{104, 70, 38};
        Rgb c = mix(early, late, 0.75 * wood.latewood(x, v));
        c = mix(c, late, 0.3 * (wood.figure(x, v) - 0.35));
        return mix(c, pore, 0.55 * wood.pores(x, v));
    };
    m.sheen = [](double x, double v) { return 0.5 + brushed(x, v, 310); };
    m.specular = 0.1;
    m.shininess = 10;
    return m;
}

// Limed oak: white wax fills the open grain, so the pores read light and the latewood a soft grey-brown
// through the wash.
Moulding limedWhite() {
    const Wood wood{404, 2.8};
    Moulding m;
    m.profile = rangeProfile;
    m.relief = [wood](double x, double v) { return -0.08 * wood.pores(x, v) - 0.06 * wood.latewood(x, v); };
    m.material = [wood](double x, double v, double) {
        const Rgb wash{222, 216, 203}, grain{168, 156, 136}, wax{246, 244, 238};
        Rgb c = mix(wash, grain, 0.7 * wood.latewood(x, v) + 0.2 * (wood.figure(x, v) - 0.3));
        return mix(c, wax, 0.8 * wood.pores(x, v));
    };
    m.specular = 0.05;
    m.shininess = 8;
    m.occlusion = 0.35;
    return m;
}

// Painted white wood: the paint hides the colour of the grain but not its texture.
Moulding whiteWood() {
    const Wood wood{505, 3.4};
    Moulding m;
    m.profile = rangeProfile;
    m.relief = [wood](double x, double v) { return -0.14 * wood.latewood(x, v) - 0.06 * wood.pores(x, v); };
    m.material = [wood](double x, double v, double) {
        return mix(Rgb{243, 241, 235}, Rgb{226, 222, 212}, 0.35 * wood.latewood(x, v) + 0.2 * wood.figure(x, v));
    };
    m.specular = 0.07;
    m.shininess = 10;
    m.occlusion = 0.3;
    return m;
}

Moulding ornateScoop(bool black) {
    Moulding m;
    m.widthMm = 66;
    m.profile = scoopProfile;
    m.relief = [](double x, double v) { return scoopOrnament(x, v) + 0.03 * noiseAlong(x, 40, v / 3, 606); };
    if (black) {
        // Satin black, worn a little to warm brown on the highest points of the ornament.
        m.material = [](double x, double v, double cavity) {
            const double wear = smoothstep(0.6, 1.6, -cavity) * (0.6 + 0.4 * noiseAlong(x, 107, v / 3, 607));
            return mix(Rgb{30, 28, 27}, Rgb{96, 74, 52}, 0.55 * wear);
        };
        m.specular = 0.26;
        m.shininess = 22;
        m.occlusion = 0.55;
    } else {
        // Ivory paint with an antique glaze settled in the recesses.
        m.material = [](double x, double v, double cavity) {
            const double glaze = smoothstep(0.1, 1.6, cavity) * (0.8 + 0.2 * noiseAlong(x, 80, v / 4, 608));
            return mix(Rgb{226, 219, 202}, Rgb{150, 134, 108}, 0.75 * glaze);
        };
        m.specular = 0.1;
        m.shininess = 14;
        m.occlusion = 0.3;
    }
    return m;
}

Moulding blackWoodSquare() {
    const Wood wood{707, 2.4};
    Moulding m;
    m.widthMm = 22;
    m.profile = squareProfile;
    m.relief = [wood](double x, double v) { return -0.12 * wood.pores(x, v) - 0.1 * wood.latewood(x, v); };
    m.material = [wood](double x, double v, double) {
        return mix(Rgb{34, 32, 31}, Rgb{16, 15, 15}, 0.6 * wood.latewood(x, v) + 0.3 * wood.pores(x, v));
    };
    m.sheen = [wood](double x, double v) { return 0.6 + 0.8 * (1 - wood.latewood(x, v)); };
    m.specular = 0.2;
    m.shininess = 18;
    return m;
}

DrawnAsset swatch(const char* name, std::function<Moulding()> make) {
    return DrawnAsset{QString::fromLatin1(name), "jpg", 90, 0, [make] { return render(make()); }};
}

}  // namespace

std::vector<DrawnAsset> frameSwatches() {
    return {
        swatch("StarterFrame01BrushedBlack",
               [] {
                   return brushedRange(101, {30, 29, 29}, {18, 17, 17}, {66, 64, 62}, 0.7, 0.2);
               }),
        swatch("StarterFrame02BrushedBrown",
               [] {
                   return brushedRange(202, {96, 60, 37}, {50, 29, 16}, {132, 90, 58}, 0.5, 0.14);
               }),
        swatch("StarterFrame03BrushedOak", brushedOak),
        swatch("StarterFrame04LimedWhite", limedWhite),
        swatch("StarterFrame05WhiteWood", whiteWood),
        swatch("StarterFrame19BlackOrnateScoop", [] { return ornateScoop(true); }),
        swatch("StarterFrame35WhiteOrnateScoop", [] { return ornateScoop(false); }),
        swatch("StarterFrame13BlackWoodSquare", blackWoodSquare),
    };
}

}  // namespace corvane::starter
