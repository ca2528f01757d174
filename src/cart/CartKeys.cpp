/*
 * Decides whether a key press belongs to the cart and returns false when it does not. Removal is
 * tried first and only raises a flag in the state; stepping the display is left to the caller's
 * function.
 */
#include "cart/CartKeys.h"

#include "cart/CartScreenState.h"
#include "ui/section/SectionCommands.h"

#include <QKeyEvent>

namespace corvane::cart {

CartKeyPress CartKeyPress::from(const QKeyEvent& event) {
    CartKeyPress press;
    press.key = event.key();
    press.modifiers = event.modifiers();
    return press;
}

bool handleCartKey(const CartKeyPress& press, CartScreenState& state, const CartDisplayStep& step) {
    namespace cmd = ui::commands;
    if (press.otherWindowActive) return false;
    if (ui::sectionChord(cmd::cartRemoveSelected, press.key, press.modifiers) && !state.selectedCartIDs.isEmpty() &&
        !press.editingText) {
        state.showRemoveSelected = true;
        state.notify();
        return true;
    }
    // Calling an empty std::function would throw, so it is ruled out here.
    if (!state.presentingItemID || !step) return false;
    // Back, then on.
    if (const auto chord = ui::sectionChord(cmd::cartStepDisplay, press.key, press.modifiers))
        return step(*chord == 0 ? -1 : +1);
    return false;
}

}  // namespace corvane::cart
