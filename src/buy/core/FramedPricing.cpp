/*
 * Works out framed and wall-art prices from plain values. framedPrice adds the option surcharges
 * to a base price taken from the layout or the rate card, and the panel overload of wallArtPrice
 * resolves area and layout before handing over to the other.
 */
#include "buy/core/FramedPricing.h"

#include <algorithm>

namespace corvane::buy {

double framedOptionsPrice(const AppSettings& settings, const TextMap& choices) {
    double sum = 0;
    for (const AlbumOptionGroup& group : settings.framedOptions)
        if (const auto entry = group.chosenEntry(choices)) sum += group.price(*entry);
    return sum;
}

double framedPrice(const AppSettings& settings, const FramedPriceInput& input, const TextMap& choices) {
    const double options = framedOptionsPrice(settings, choices);
    std::optional<double> price;
    if (input.layout) price = input.layout->priceFor(input.outer.width(), input.outer.height());
    if (!price) {
        const bool carded =
            input.kind == ProductKind::single || (input.kind == ProductKind::collage && settings.collagesUseFramedCard);
        // A cluster without a layout price ends here, charged for its options alone.
        if (!carded) return options;
        const RateCard& card = settings.framedRateCard;
        // The glass size is derived from the frame, so without one a card priced by glass is read
        // at the outer size.
        const bool byGlass = card.dimension == PriceDimension::glass && input.frame;
        const QSizeF measured = byGlass ? input.frame->glassSize(input.outer) : input.outer;
        price = card.price(measured.width(), measured.height());
        if (!price) return options;
    }
    // The uplift touches the base price only: a base of 100 lifted to 120, with options of 15,
    // gives 135.
    const double framed = input.frame ? input.frame->upliftedPrice(*price) : *price;
    return framed + options;
}

double wallArtPrice(const AppSettings& settings, QSizeF area, const CustomLayout* layout) {
    if (layout)
        if (const auto price = layout->priceFor(area.width(), area.height())) return *price;
    return settings.wallArtRateCard.price(area.width(), area.height()).value_or(0);
}

double wallArtPrice(const AppSettings& settings, const CollageDesign& panel, const std::vector<CustomLayout>& layouts) {
    const DesignGeometry area = panel.outerSize(layouts);
    return wallArtPrice(settings, QSizeF(area.width, area.height), findLayout(layouts, panel.customLayoutID));
}

// The result points into the caller's vector, so it must not outlive it or be used after the
// vector is changed.
const CustomLayout* findLayout(const std::vector<CustomLayout>& layouts, const std::optional<QUuid>& id) {
    if (!id) return nullptr;
    const auto it = std::find_if(layouts.begin(), layouts.end(), [&](const CustomLayout& l) { return l.id == *id; });
    return it != layouts.end() ? &*it : nullptr;
}

}  // namespace corvane::buy
