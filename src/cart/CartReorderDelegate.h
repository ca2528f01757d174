#pragma once
// The drop side of reordering cart lines, one per row: while a line is dragged (the row that started the
// drag put it in the state's `draggingCartItem`), it moves to just before the row the pointer enters, so
// the list reorders as the pointer travels, not only on release. The dragged data itself is never read.
// Main thread.

#include <QUuid>

namespace corvane::store {
class OrderBook;
}

namespace corvane::cart {

class CartScreenState;

class CartReorderDelegate {
public:
    /// The delegate of the row of line `item`.
    CartReorderDelegate(QUuid item, CartScreenState& state, store::OrderBook& orders)
        : m_item(item), m_state(state), m_orders(orders) {}

    /// The pointer entered the row: the dragged line, when there is one and it is another line, moves to
    /// just before this row's line.
    void dropEntered();
    /// Released on the row: the same move (nothing when already in place), then no line is being dragged.
    /// Returns true: the drop is performed.
    bool performDrop();

private:
    QUuid m_item;
    CartScreenState& m_state;
    store::OrderBook& m_orders;
};

}  // namespace corvane::cart
