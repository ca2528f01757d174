/*
 * Hands out the shared pane table, created on the first call, and builds the category picker,
 * which is kept in step with the state and the settings.
 */
#include "buy/frame/BuyPanes.h"

#include "buy/frame/BuyCategories.h"
#include "buy/state/BuyState.h"
#include "store/ContentStore.h"

namespace corvane::buy {

namespace {

/// The panes and parts of the Buy screen, one line each.
BuyPanes makeBuyPanes() {
    BuyPanes panes;
    return panes;
}

}  // namespace

const BuyPanes& buyPanes() {
    static const BuyPanes panes = makeBuyPanes();
    return panes;
}

QWidget* makeProductCategoryPicker(const BuyPaneContext& context, QWidget* parent) {
    auto* picker = new ProductCategoryPicker(parent);
    BuyState& state = context.state;
    const auto follow = [picker, &state] {
        const AppSettings& settings = state.store().settings();
        picker->show(settings, enabledCategories(settings), state.category());
    };
    // A pick goes to the state alone; the picker is redrawn through categoryChanged.
    QObject::connect(picker, &ProductCategoryPicker::picked, &state,
                     [&state](ProductCategory category) { state.setCategory(category); });
    QObject::connect(&state, &BuyState::categoryChanged, picker, follow);
    // The settings decide which categories are offered, so the row is rebuilt when they change
    // too.
    QObject::connect(&state.store(), &store::ContentStore::settingsChanged, picker, follow);
    follow();
    return picker;
}

}  // namespace corvane::buy
