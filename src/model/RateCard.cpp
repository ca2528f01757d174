/*
 * Works out prices from sizes and maps the price records to JSON. A rate card reduces width and
 * height to one number by its rule, then looks that number up in its bands; presets skip the
 * measure and are matched on both sides directly. No price is cached, so each one follows from the
 * arguments and the card's current fields.
 */
#include "model/RateCard.h"

#include "model/Json.h"

#include <algorithm>
#include <cmath>

namespace corvane {

QString bandRuleLabel(BandRule rule) {
    switch (rule) {
        case BandRule::longestEdge:
            return QStringLiteral("Longest edge");
        case BandRule::unitedInches:
            return QStringLiteral("United inches (W + H)");
        case BandRule::area:
            return QStringLiteral("Area (sq in)");
    }
    return QStringLiteral("Longest edge");
}

QString bandUnitLabel(BandRule rule) { return rule == BandRule::area ? QStringLiteral("sq in") : QStringLiteral("in"); }

QString priceDimensionLabel(PriceDimension dimension) {
    return dimension == PriceDimension::overall ? QStringLiteral("Overall size") : QStringLiteral("Glass size");
}

// For 11 x 14 the longest edge is 14, the united inches are 25 and the area is 154, so a band's
// limit makes sense only under the rule it was entered for.
double bandMeasure(BandRule rule, double width, double height) {
    switch (rule) {
    case BandRule::longestEdge: return std::max(width, height);
    case BandRule::unitedInches: return width + height;
    case BandRule::area: return width * height;
    }
    return std::max(width, height);
}

std::optional<double> bandPrice(const std::vector<PriceBand>& bands, double measure) {
    if (bands.empty()) return std::nullopt;
    // Sorting pointers leaves the caller's list in its own order and copies no bands.
    std::vector<const PriceBand*> sorted;
    sorted.reserve(bands.size());
    for (const auto& band : bands) sorted.push_back(&band);
    // Stable: bands with the same limit keep the order the studio entered them in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const PriceBand* a, const PriceBand* b) { return a->upTo < b->upTo; });
    // The small slack keeps rounding error from pushing a size into the next band. With limits 20
    // and 30, a measure of 20 takes the first band, 25 the second, and 45 falls through to the
    // last.
    for (const PriceBand* band : sorted)
        if (measure <= band->upTo + 0.0001) return band->price;
    return sorted.back()->price;
}

// `dimension` isn't read here, so the caller must pass the width and height it calls for.
std::optional<double> RateCard::price(double width, double height) const {
    if (!enabled || bands.empty()) return std::nullopt;
    return bandPrice(bands, bandMeasure(rule, width, height));
}

double presetPrice(const std::vector<SizePreset>& presets, double width, double height) {
    const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
    for (const auto& preset : presets) {
        const bool same = near(preset.widthInches, width) && near(preset.heightInches, height);
        const bool turned = near(preset.widthInches, height) && near(preset.heightInches, width);
        // The first match in list order wins, and a preset priced 0 can't be told from no match.
        if (same || turned) return preset.price;
    }
    return 0;
}

void readJson(const json::Reader& r, SizePreset& out) {
    r.field("id", out.id).field("widthInches", out.widthInches).field("heightInches", out.heightInches).field("price", out.price);
}

void writeJson(json::Writer& w, const SizePreset& value) {
    w.field("id", value.id).field("widthInches", value.widthInches).field("heightInches", value.heightInches).field("price", value.price);
}

void readJson(const json::Reader& r, PriceBand& out) {
    r.field("id", out.id).field("upTo", out.upTo).field("price", out.price);
}

void writeJson(json::Writer& w, const PriceBand& value) {
    w.field("id", value.id).field("upTo", value.upTo).field("price", value.price);
}

void readJson(const json::Reader& r, RateCard& out) {
    r.field("enabled", out.enabled).field("rule", out.rule).field("dimension", out.dimension).field("bands", out.bands);
}

void writeJson(json::Writer& w, const RateCard& value) {
    w.field("enabled", value.enabled).field("rule", value.rule).field("dimension", value.dimension).field("bands", value.bands);
}

}  // namespace corvane
