/*
 * Turns the cart state's pending fields into prompts and carries out the answers. The calls run in
 * order: pendingCartDialog picks a dialog, cartDialogPrompt words it, and answerCartDialog acts on
 * the chosen button with the same dialog value. Prompt and answer are tied only by button
 * position, so reordering the buttons in one means changing the choice tests in the other.
 */
#include "cart/CartDialogs.h"

#include "cart/CartScreenState.h"
#include "cart/CartTexts.h"
#include "cart/CustomerBlock.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"

namespace corvane::cart {

using platform::Prompt;
using platform::PromptButton;
using platform::PromptRole;

namespace {

PromptButton cancelButton(const QString& text = QStringLiteral("Cancel")) { return {text, PromptRole::Cancel}; }

Prompt confirmation(const QString& title, const QString& message, QList<PromptButton> buttons) {
    Prompt prompt;
    prompt.message = title;
    prompt.informativeText = message;
    prompt.buttons = std::move(buttons);
    return prompt;
}

std::int64_t activeLineCount(const store::OrderBook& orders) { return std::int64_t(orders.activeOrder().cart.size()); }

}  // namespace

// Only the first match is reported, and answering it clears only its own field. With
// pendingRemoval and showClearConfirm both set, the removal is asked first and the clearing on the
// next call.
std::optional<CartDialog> pendingCartDialog(const CartScreenState& state) {
    if (state.pendingCollection) return CartDialog::addCollection;
    if (state.pendingRemoval) return CartDialog::removeItem;
    if (state.showClearConfirm) return CartDialog::clearCart;
    if (state.showRemoveSelected) return CartDialog::removeSelected;
    if (state.showRemoveCustomer) return CartDialog::removeCustomer;
    if (state.exportMessage) return CartDialog::orderMessage;
    return std::nullopt;
}

Prompt cartDialogPrompt(CartDialog dialog, const store::OrderBook& orders, const store::StudioCatalogue& catalogue,
                        const CartScreenState& state) {
    switch (dialog) {
        case CartDialog::addCollection: {
            // An empty field gives a default preset, so the prompt can be composed even when
            // nothing is pending.
            const CollectionPreset collection = state.pendingCollection.value_or(CollectionPreset{});
            // Positions read back by answerCartDialog: 0 zeroes the other prices, 1 keeps them, 2
            // cancels.
            return confirmation(
                QStringLiteral("Add collection"),
                addCollectionMessage(collection.name, catalogue.settings().formatCurrency(collection.price)),
                {{QStringLiteral("Zero other prices & add")}, {QStringLiteral("Keep prices & add")}, cancelButton()});
        }
        case CartDialog::removeItem:
            return confirmation(
                QStringLiteral("Remove item"),
                removeItemMessage(state.pendingRemoval ? state.pendingRemoval->title : QString()),
                {{QStringLiteral("Remove"), PromptRole::Destructive}, cancelButton(QStringLiteral("Keep"))});
        case CartDialog::clearCart:
            return confirmation(QStringLiteral("Clear cart"), clearCartMessage(activeLineCount(orders)),
                                {{QStringLiteral("Clear cart"), PromptRole::Destructive}, cancelButton()});
        case CartDialog::removeSelected: {
            // One count feeds both the message and the button, so the two agree.
            const std::int64_t ticked = state.selectedCartIDs.size();
            return confirmation(QStringLiteral("Remove selected"), removeSelectedMessage(ticked),
                                {{removeSelectedActionText(ticked), PromptRole::Destructive}, cancelButton()});
        }
        case CartDialog::removeCustomer:
            // The wording and button order belong to removeCustomerPrompt, which has to match
            // answerRemoveCustomer.
            return removeCustomerPrompt(orders);
        case CartDialog::orderMessage: {
            Prompt alert;
            alert.message = QStringLiteral("Order");
            alert.informativeText = state.exportMessage.value_or(QString());
            alert.style = platform::PromptStyle::Warning;
            return alert;
        }
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return {};
}

void answerCartDialog(CartDialog dialog, int choice, store::OrderBook& orders, CartScreenState& state) {
    switch (dialog) {
        case CartDialog::addCollection:
            // The field is cleared before the store changes, so a redraw on the change sees no dialog.
            if (auto collection = std::exchange(state.pendingCollection, std::nullopt);
                collection && (choice == 0 || choice == 1))
                orders.addCollectionToCart(std::move(*collection), choice == 0);
            break;
        case CartDialog::removeItem:
            // The line is moved out of the state first, and its id is then read from the local
            // copy, so clearing the field loses nothing.
            if (auto line = std::exchange(state.pendingRemoval, std::nullopt); line && choice == 0)
                orders.removeCartLine(line->id);
            break;
        case CartDialog::clearCart:
            state.showClearConfirm = false;
            if (choice == 0) orders.clearCart();
            break;
        case CartDialog::removeSelected:
            state.showRemoveSelected = false;
            // Choosing removal empties the selection as it is handed over, so no ticks remain for
            // lines that are gone. Cancelling keeps the ticks.
            if (choice == 0) orders.removeCartLines(std::exchange(state.selectedCartIDs, {}));
            break;
        case CartDialog::removeCustomer:
            answerRemoveCustomer(orders, state, choice);
            // Returns past the shared notify below, leaving the whole outcome to
            // answerRemoveCustomer.
            return;
        case CartDialog::orderMessage:
            // The choice is ignored: an alert has nothing to decide.
            state.exportMessage.reset();
            break;
    }
    // Runs for a cancel too, because the cleared field changes what pendingCartDialog reports.
    state.notify();
}

}  // namespace corvane::cart
