#include "buy/display/ProductCompare.h"

#include "buy/state/BuyState.h"
#include "store/StudioCatalogue.h"
#include "ui/Tokens.h"

namespace corvane::buy {

std::vector<ComparedProduct> comparedProducts(const std::vector<ComparedProduct>& items, const IdSet& selection) {
    std::vector<ComparedProduct> picked;
    for (const ComparedProduct& item : items)
        if (selection.contains(item.id)) picked.push_back(item);
    return picked.size() > 1 ? picked : items;
}

std::vector<ComparedProduct> comparedProducts(const BuyState& state) {
    return comparedProducts(state.buyCompare().items(), state.compareSelection());
}

bool showsProductCompare(const BuyState& state) {
    return state.photoCompare().ids().empty() && state.showCompare() && comparedProducts(state).size() >= 2;
}

void openComparedProduct(BuyState& state, const ComparedProduct& entry) {
    state.applyDesignSnapshot(entry.design);
    state.setCurrentDesignID(entry.id);
    state.setCompareSelection({entry.id});
    state.setShowCompare(false);
}

ProductCompareView::Config inlineCompareConfig(BuyState& state) {
    ProductCompareView::Config config;
    config.items = comparedProducts(state);
    config.currency = state.catalogue().settings().currencyCode;
    config.inline_ = true;
    config.customerFacing = false;
    config.onClose = [&state] { state.setShowCompare(false); };
    config.onSelect = [&state](const ComparedProduct& entry) { openComparedProduct(state, entry); };
    config.coral = ui::colors::brandCoral();
    return config;
}

ProductCompareView::Config customerCompareConfig(const BuyState& state) {
    ProductCompareView::Config config;
    config.items = comparedProducts(state);
    config.currency = state.catalogue().settings().currencyCode;
    config.inline_ = false;
    config.customerFacing = true;
    config.coral = ui::colors::brandCoral();
    return config;
}

}  // namespace corvane::buy
