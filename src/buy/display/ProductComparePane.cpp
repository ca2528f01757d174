#include "buy/display/ProductComparePane.h"

#include "buy/state/ProductSettings.h"
#include "buy/display/ProductCompare.h"
#include "buy/state/BuyState.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"

#include <QVBoxLayout>

namespace corvane::buy {

ProductComparePane::ProductComparePane(BuyState& state, QWidget* parent) : QWidget(parent), m_state(state) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&state.orders(), &store::OrderBook::savedDesignsChanged, this, &ProductComparePane::rebuild);
    connect(&state.session(), &BuySession::compareSelectionChanged, this, &ProductComparePane::rebuild);
    followProductSettings(state.catalogue(), this, &ProductComparePane::rebuild);
    rebuild();
}

void ProductComparePane::rebuild() {
    // A click on a tile may get here through the state while that tile's view is still handling it.
    if (m_view) {
        layout()->removeWidget(m_view);
        m_view->hide();
        m_view->deleteLater();
    }
    m_view = new ProductCompareView(inlineCompareConfig(m_state), this);
    layout()->addWidget(m_view);
}

}  // namespace corvane::buy
