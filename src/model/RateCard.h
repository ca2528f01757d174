#pragma once
// Size-based prices: SizePreset (a print or canvas size with its price) and the rate card (PriceBand,
// BandRule, PriceDimension, RateCard) that turns a width and height into a band price.

#include "model/JsonFwd.h"

#include <QString>
#include <QUuid>

#include <array>

#include <optional>
#include <vector>

namespace corvane {

struct SizePreset {
    QUuid id = QUuid::createUuid();
    double widthInches = 10;
    double heightInches = 8;
    double price = 0;
    bool operator==(const SizePreset&) const = default;
};

struct PriceBand {
    QUuid id = QUuid::createUuid();
    double upTo = 20;  ///< largest measure the band covers (inches, or square inches for area)
    double price = 0;
    bool operator==(const PriceBand&) const = default;
};

enum class BandRule { longestEdge, unitedInches, area };
enum class PriceDimension { glass, overall };

/// The rules in the order editors offer them, with their labels: "Longest edge", "United inches (W + H)",
/// "Area (sq in)". One text for every editor that picks a rule (the rate cards, a layout's size bands).
inline constexpr std::array kBandRules{BandRule::longestEdge, BandRule::unitedInches, BandRule::area};
QString bandRuleLabel(BandRule rule);
/// The unit of a band's bound under `rule`: "sq in" for area, else "in" (bands are never converted).
QString bandUnitLabel(BandRule rule);
/// "Glass size" and "Overall size", in the order editors offer them.
inline constexpr std::array kPriceDimensions{PriceDimension::glass, PriceDimension::overall};
QString priceDimensionLabel(PriceDimension dimension);

/// The measure that `rule` makes of a width and a height.
double bandMeasure(BandRule rule, double width, double height);

/// The price of a measure by band: the first band (sorted by upTo, stable) with measure <= upTo + 0.0001,
/// else the band with the largest upTo. Absent when there are no bands.
std::optional<double> bandPrice(const std::vector<PriceBand>& bands, double measure);

struct RateCard {
    bool enabled = false;
    BandRule rule = BandRule::longestEdge;
    PriceDimension dimension = PriceDimension::glass;
    std::vector<PriceBand> bands;

    /// The band price of a width and height; absent when the card is off or has no bands.
    std::optional<double> price(double width, double height) const;

    bool operator==(const RateCard&) const = default;
};

/// The price of the first preset whose size matches width x height (either orientation, within 0.01 inch);
/// 0 when none matches.
double presetPrice(const std::vector<SizePreset>& presets, double width, double height);

void readJson(const json::Reader& r, SizePreset& out);
void writeJson(json::Writer& w, const SizePreset& value);
void readJson(const json::Reader& r, PriceBand& out);
void writeJson(json::Writer& w, const PriceBand& value);
void readJson(const json::Reader& r, RateCard& out);
void writeJson(json::Writer& w, const RateCard& value);

}  // namespace corvane

template <>
struct corvane::json::EnumTexts<corvane::BandRule> {
    static constexpr std::string_view name = "BandRule";
    static constexpr std::array cases{
        std::pair{BandRule::longestEdge, std::string_view("longestEdge")},
        std::pair{BandRule::unitedInches, std::string_view("unitedInches")},
        std::pair{BandRule::area, std::string_view("area")},
    };
};

template <>
struct corvane::json::EnumTexts<corvane::PriceDimension> {
    static constexpr std::string_view name = "PriceDimension";
    static constexpr std::array cases{
        std::pair{PriceDimension::glass, std::string_view("glass")},
        std::pair{PriceDimension::overall, std::string_view("overall")},
    };
};
