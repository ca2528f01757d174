#pragma once
// The cart screen's keyboard: Delete asks to remove the ticked lines, and the Up and Down arrows step the
// customer display through the lines while one is shown there. Decided from the state at key time.
// Command is Control here, Control is Meta and Option is Alt. Plain functions; main thread. The keys are
// declared with their chords in the command registry (ui/section/SectionCommands.h), which the cart asks which
// command's chord a press is, and read here: an arrow is the cart's only while a line is on the display, and
// otherwise moves through the list.

#include <Qt>

#include <functional>

class QKeyEvent;

namespace corvane::cart {

class CartScreenState;

/// One key press as the cart screen sees it.
struct CartKeyPress {
    int key = 0;  ///< Qt::Key
    Qt::KeyboardModifiers modifiers;
    /// The keyboard focus is in a text being edited (a text field or text view).
    bool editingText = false;
    /// Another dialog or popup of the application has the keyboard over the cart (a press there is its own).
    bool otherWindowActive = false;

    /// The press of `event`, with the focus facts left for the caller.
    static CartKeyPress from(const QKeyEvent& event);
};

/// Steps the customer display by +1 (next line) or -1 (previous line); true when another line is shown.
using CartDisplayStep = std::function<bool(int step)>;

/// Whether the cart takes `press`: Delete or Forward Delete with ticked lines and no text being edited
/// sets `showRemoveSelected`; Up and Down while a line is on the customer display return what `step`
/// returns (not taken when `step` is empty). Nothing is taken with Command, Option or Control held.
bool handleCartKey(const CartKeyPress& press, CartScreenState& state, const CartDisplayStep& step);

}  // namespace corvane::cart
