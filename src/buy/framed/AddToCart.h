#pragma once
// Add to Cart of the framed and flat designer: one line for the design on screen (kept in the Designs pane
// first), and the text of its Add to Cart button. The line goes to the end of the active
// customer's cart; the cart screen is then asked for. (The loose prints of the photos tagged "Print" are
// addTaggedPrintsToCart.) Main thread.

#include <QString>

namespace corvane::ui {
class ShellRequests;
}

namespace corvane::buy {

class BuyState;

/// Adds the line of the design on screen: brings its Designs-pane entry up to date (or saves it), prices
/// and words it, appends it to the active cart, marks the Folio changed, saves, and shows the cart. Its cart
/// picture, and the Designs pane's, are drawn from the design as it is now by jobs and reach the line and the
/// pane when written (a line whose picture could not be written keeps none). The design stays as it is,
/// so adding it again gives a second line. The actions panel enables it only while canAddDesign(). A design
/// that places a photo the open Folio does not hold adds nothing.
void addDesignToCart(BuyState& state, ui::ShellRequests& shell);

/// "Add to Cart" followed by " · " and the design's price when it is above 0.
QString addToCartText(const BuyState& state);

}  // namespace corvane::buy
