#pragma once
// The cart screen's dialogs: the confirmations of its destructive actions and the "Order" alert. Each is
// asked for by a field of the screen's state and shown while that field is set; however it ends (a button,
// Escape, closing it) its field is cleared. What each dialog says and what each button does is decided
// here, from the order book, the settings and the state at the time, so tests drive it without a window.
// Main thread.

#include "platform/Prompter.h"

#include <optional>

namespace corvane::store {
class OrderBook;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::cart {

class CartScreenState;

enum class CartDialog { addCollection, removeItem, clearCart, removeSelected, removeCustomer, orderMessage };

/// The dialog the state asks for now (when several fields are set, the first of this order:
/// add collection, remove item, clear cart, remove selected, remove customer, the "Order" alert); none when
/// no dialog's field is set.
std::optional<CartDialog> pendingCartDialog(const CartScreenState& state);

/// The title (the prompt's message), message (its informative text) and buttons of `dialog` as the orders,
/// the settings and the state are now.
platform::Prompt cartDialogPrompt(CartDialog dialog, const store::OrderBook& orders,
                                  const store::StudioCatalogue& catalogue, const CartScreenState& state);

/// Runs what the button at `choice` of `cartDialogPrompt(dialog, …)` does (a dismissal answers with the
/// prompt's dismissal index, the cancel button) and clears the dialog's field; notifies the state.
void answerCartDialog(CartDialog dialog, int choice, store::OrderBook& orders, CartScreenState& state);

}  // namespace corvane::cart
