/*
 * Applies a click on a line's tick to the shared selection, either as a range or as a single
 * toggle, then notifies. The anchor is held as an id and looked up in the cart at each click, so
 * it stays valid when lines are reordered; if its line has gone, a Shift-click falls back to the
 * toggle.
 */
#include "cart/CartSelection.h"

#include "cart/CartScreenState.h"
#include "store/OrderBook.h"

#include <QGuiApplication>

#include <algorithm>

namespace corvane::cart {

namespace {

std::optional<std::size_t> positionOf(const std::vector<CartItem>& cart, QUuid id) {
    const auto found = std::find_if(cart.begin(), cart.end(), [&](const CartItem& l) { return l.id == id; });
    if (found == cart.end()) return std::nullopt;
    return std::size_t(found - cart.begin());
}

}  // namespace

void selectCartLine(CartScreenState& state, const std::vector<CartItem>& cart, QUuid line,
                    Qt::KeyboardModifiers modifiers) {
    const auto anchor = state.selectionAnchor ? positionOf(cart, *state.selectionAnchor) : std::nullopt;
    const auto clicked = positionOf(cart, line);
    if ((modifiers & Qt::ShiftModifier) && anchor && clicked) {
        // Sorting the two positions lets the range run either way: anchor 4 and click 1 tick
        // positions 1 to 4.
        const auto [first, last] = std::minmax(*anchor, *clicked);
        for (std::size_t i = first; i <= last; ++i) state.selectedCartIDs.insert(cart[i].id);
    } else if (state.selectedCartIDs.contains(line)) {
        state.selectedCartIDs.remove(line);
    } else {
        state.selectedCartIDs.insert(line);
        state.selectionAnchor = line;
    }
    state.notify();
}

void selectCartLine(CartScreenState& state, const store::OrderBook& orders, QUuid line) {
    selectCartLine(state, orders.activeOrder().cart, line, QGuiApplication::queryKeyboardModifiers());
}

}  // namespace corvane::cart
