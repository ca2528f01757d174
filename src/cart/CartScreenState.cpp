#include "cart/CartScreenState.h"

namespace corvane::cart {

CartScreenState::CartScreenState(QObject* parent) : QObject(parent) {}

void CartScreenState::pruneSelection(const std::vector<CartItem>& cart) {
    QSet<QUuid> kept;
    for (const CartItem& line : cart)
        if (selectedCartIDs.contains(line.id)) kept.insert(line.id);
    if (kept.size() == selectedCartIDs.size()) return;
    selectedCartIDs = std::move(kept);
    notify();
}

}  // namespace corvane::cart
