#pragma once
// How designs on a custom layout are priced, as the designer's pricing panel edits it: unpriced, one fixed
// price, or size bands. The mode is not stored; it is derived from the layout (bands first, then a price
// above 0). Switching modes drops what the new mode does not use. Plain functions on a layout; any thread.

#include "model/CustomLayout.h"

#include <QString>
#include <QUuid>

#include <array>
#include <optional>

namespace corvane::designer {

enum class PricingMode { none, fixed, bands };
inline constexpr std::array kPricingModes{PricingMode::none, PricingMode::fixed, PricingMode::bands};
/// "Unpriced", "Fixed price", "By size".
QString pricingModeLabel(PricingMode mode);
/// The mode of an exact label; none for any other text.
std::optional<PricingMode> pricingModeFromLabel(const QString& label);

PricingMode derivedPricingMode(const CustomLayout& layout);
/// The pricing button's title: "Priced by size (n)", the fixed price in "%g", or "Price".
QString pricingSummary(const CustomLayout& layout);
/// none: price 0, no bands; fixed: no bands; bands: price 0, and one band (up to the larger locked side
/// while the size is locked, else 24, price 0) when there is none.
void setPricingMode(CustomLayout& layout, PricingMode mode);
/// Appends a band up to the largest existing limit + 8 (24 for the first), price 0; returns its id.
QUuid addPriceBand(CustomLayout& layout);
void removePriceBand(CustomLayout& layout, const QUuid& bandID);

}  // namespace corvane::designer
