/*
 * Brings the ticks and the payment method back in line with the lists the caller passes in,
 * returning without a notification when they already fit.
 */
#include "cart/CartScreenState.h"

#include <algorithm>

namespace corvane::cart {

CartScreenState::CartScreenState(QObject* parent) : QObject(parent) {}

void CartScreenState::pruneSelection(const std::vector<CartItem>& cart) {
    IdSet kept;
    for (const CartItem& line : cart)
        if (selectedCartIDs.contains(line.id)) kept.insert(line.id);
    // The kept ticks are a subset of the old ones, so equal sizes mean nothing changed.
    if (kept.size() == selectedCartIDs.size()) return;
    selectedCartIDs = std::move(kept);
    notify();
}

void CartScreenState::defaultPaymentMethod(const std::vector<QString>& methods) {
    if (!newPaymentMethod.isEmpty() && std::find(methods.begin(), methods.end(), newPaymentMethod) != methods.end())
        return;
    newPaymentMethod = methods.empty() ? QString() : methods.front();
    notify();
}

}  // namespace corvane::cart
