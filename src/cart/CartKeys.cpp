#include "cart/CartKeys.h"

#include "cart/CartScreenState.h"

#include <QKeyEvent>

namespace corvane::cart {

CartKeyPress CartKeyPress::from(const QKeyEvent& event) {
    CartKeyPress press;
    press.key = event.key();
    press.modifiers = event.modifiers();
    return press;
}

bool handleCartKey(const CartKeyPress& press, CartScreenState& state, const CartDisplayStep& step) {
    if (press.otherWindowActive) return false;
    if (press.modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const bool deleteKey = press.key == Qt::Key_Backspace || press.key == Qt::Key_Delete;
    if (deleteKey && !state.selectedCartIDs.isEmpty() && !press.editingText) {
        state.showRemoveSelected = true;
        state.notify();
        return true;
    }
    if (!state.presentingItemID || !step) return false;
    if (press.key == Qt::Key_Down) return step(+1);
    if (press.key == Qt::Key_Up) return step(-1);
    return false;
}

}  // namespace corvane::cart
