/*
 * Decides which saved designs the product comparison shows and prepares its view for the two
 * places it appears. Both configurations take their items from comparedProducts, so the studio and
 * the customer see the same choice. The inline one also acts on the state, while the customer's
 * has no callbacks.
 */
#include "buy/display/ProductCompare.h"

#include "buy/state/BuyState.h"
#include "buy/designs/SavedDesigns.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"
#include "ui/Tokens.h"

namespace corvane::buy {

std::vector<ComparedProduct> comparedProducts(const std::vector<ComparedProduct>& items, const IdSet& selection) {
    std::vector<ComparedProduct> picked;
    for (const ComparedProduct& item : items)
        if (selection.contains(item.id)) picked.push_back(item);
    // One selected design is nothing to compare, so it counts as no selection: of A, B and C,
    // selecting B gives all three, and selecting C and A gives A, C in list order. Selected ids
    // missing from the list are ignored.
    return picked.size() > 1 ? picked : items;
}

std::vector<ComparedProduct> comparedProducts(const BuyState& state) {
    return comparedProducts(shownDesigns(state), state.session().compareSelection());
}

bool comparesSavedDesigns(const BuyState& state) {
    // The compared designs are the selected ones, or every saved design when fewer than two are selected:
    // two or more are compared exactly when two or more are saved, so they are counted without their pictures.
    return state.session().showCompare() && state.orders().savedDesigns().size() >= 2;
}

bool showsProductCompare(const BuyState& state) {
    // Compared photos take precedence, so the product comparison stays hidden until their list is
    // empty.
    return state.photoCompare().ids().empty() && comparesSavedDesigns(state);
}

void openComparedProduct(BuyState& state, const QUuid& id) {
    // When the design cannot be loaded, the comparison stays open.
    if (loadSavedDesign(state, id)) state.session().setShowCompare(false);
}

ProductCompareView::Config inlineCompareConfig(BuyState& state) {
    ProductCompareView::Config config;
    config.items = comparedProducts(state);
    config.currency = state.catalogue().settings().currencyCode;
    config.inline_ = true;
    config.customerFacing = false;
    // The callbacks hold the state by reference, so it must outlive the view that gets this
    // configuration.
    config.onClose = [&state] { state.session().setShowCompare(false); };
    config.onSelect = [&state](const ComparedProduct& chosen) { openComparedProduct(state, chosen.id); };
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
