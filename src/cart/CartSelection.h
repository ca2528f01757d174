#pragma once
// Ticking lines for bulk removal: a click on a line's tick toggles it, a Shift-click ticks the range from
// the anchor. Plain functions over the cart screen's state; main thread.

#include "model/CustomerOrder.h"

#include <Qt>

#include <vector>

namespace corvane::store {
class OrderBook;
}

namespace corvane::cart {

class CartScreenState;

/// The click rule of the tick of line `line` in `cart`, with `modifiers` held. With Shift, an anchor and
/// both the anchor and `line` in the cart: ticks every line from the anchor to `line` (both included),
/// keeps the other ticks and the anchor. Otherwise toggles `line`; ticking it makes it the anchor, unticking
/// leaves the anchor. Other modifiers act as a plain click. Notifies the state.
void selectCartLine(CartScreenState& state, const std::vector<CartItem>& cart, QUuid line,
                    Qt::KeyboardModifiers modifiers);
/// The same on the order book's active cart with the modifier keys held at this moment (not those of an event).
void selectCartLine(CartScreenState& state, const store::OrderBook& orders, QUuid line);

}  // namespace corvane::cart
