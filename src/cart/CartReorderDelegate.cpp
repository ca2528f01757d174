/*
 * Moves the dragged cart line as the pointer enters another row, and ends the drag on release.
 */
#include "cart/CartReorderDelegate.h"

#include "cart/CartScreenState.h"
#include "store/OrderBook.h"

namespace corvane::cart {

void CartReorderDelegate::dropEntered() {
    if (m_state.draggingCartItem && m_state.draggingCartItem->id != m_item)
        m_orders.moveCartLine(m_state.draggingCartItem->id, m_item);
}

bool CartReorderDelegate::performDrop() {
    dropEntered();
    // Cleared after the move, which reads this field.
    m_state.draggingCartItem.reset();
    m_state.notify();
    return true;
}

}  // namespace corvane::cart
