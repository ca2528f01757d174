/*
 * Pricing state lives entirely in the layout's price and its list of bands, and the mode is worked
 * out from those two each time it is asked for. Setting a mode therefore means clearing or seeding
 * that data, and editing the bands can change the mode by itself.
 */
#include "designer/model/LayoutPricing.h"

#include "platform/Format.h"

#include <algorithm>

namespace corvane::designer {

QString pricingModeLabel(PricingMode mode) {
    switch (mode) {
        case PricingMode::none:
            return QStringLiteral("Unpriced");
        case PricingMode::fixed:
            return QStringLiteral("Fixed price");
        case PricingMode::bands:
            return QStringLiteral("By size");
    }
    return {};
}

std::optional<PricingMode> pricingModeFromLabel(const QString& label) {
    // Searches through pricingModeLabel, so the texts are kept in one place; the match is
    // case-sensitive.
    for (const PricingMode mode : kPricingModes)
        if (pricingModeLabel(mode) == label) return mode;
    return std::nullopt;
}

PricingMode derivedPricingMode(const CustomLayout& layout) {
    // Bands win even when a price is also present; a negative price counts as unpriced.
    if (!layout.priceBands.empty()) return PricingMode::bands;
    if (layout.price > 0) return PricingMode::fixed;
    return PricingMode::none;
}

QString pricingSummary(const CustomLayout& layout) {
    switch (derivedPricingMode(layout)) {
        case PricingMode::bands:
            return QStringLiteral("Priced by size (%1)").arg(layout.priceBands.size());
        case PricingMode::fixed:
            return platform::format::g(layout.price);
        case PricingMode::none:
            break;
    }
    return QStringLiteral("Price");
}

void setPricingMode(CustomLayout& layout, PricingMode mode) {
    switch (mode) {
        case PricingMode::none:
            layout.price = 0;
            layout.priceBands.clear();
            return;
        case PricingMode::fixed:
            // The price is kept, so at price 0 the layout still derives as none.
            layout.priceBands.clear();
            return;
        case PricingMode::bands:
            layout.price = 0;
            // Existing bands stay untouched. An empty list would derive as none, so one band is
            // seeded: locked at 16 × 20, its limit is 20.
            if (layout.priceBands.empty()) {
                PriceBand band;
                band.upTo = layout.lockSize ? std::max(layout.lockedWidthInches, layout.lockedHeightInches) : 24.0;
                band.price = 0;
                layout.priceBands.push_back(band);
            }
            return;
    }
}

QUuid addPriceBand(CustomLayout& layout) {
    PriceBand band;
    band.price = 0;
    if (layout.priceBands.empty()) {
        band.upTo = 24;
    } else {
        // Bands may be in any order, so all are scanned: limits 36 and 24 give 44.
        const auto largest = std::max_element(layout.priceBands.begin(), layout.priceBands.end(),
                                              [](const PriceBand& a, const PriceBand& b) { return a.upTo < b.upTo; });
        band.upTo = largest->upTo + 8;
    }
    layout.priceBands.push_back(band);
    return band.id;
}

void removePriceBand(CustomLayout& layout, const QUuid& bandID) {
    // An unknown id changes nothing; removing the last band leaves the price to decide the mode.
    std::erase_if(layout.priceBands, [&](const PriceBand& b) { return b.id == bandID; });
}

}  // namespace corvane::designer
