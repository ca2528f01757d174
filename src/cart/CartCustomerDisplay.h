#pragma once
// Puts cart lines on the customer display: the line's cart thumbnail full screen on black, with the studio's
// watermark while "watermarkOn" is set, through the cart screen's own presentation controller. The line
// button of each row, and the cart's arrow keys, go through here. A plain object over the order book, the
// studio catalogue and the screen's shared view state, cheap to make wherever it is needed; all must outlive
// it. Main thread.

#include "cart/CartScreenState.h"
#include "model/CustomerOrder.h"
#include "platform/ScreenDirectory.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace corvane::store {
class OrderBook;
class StudioCatalogue;
}  // namespace corvane::store
namespace corvane::platform {
class Preferences;
}

namespace corvane::cart {

class CartCustomerDisplay {
public:
    /// Picks the screen to show a line on (tests name their own); none refuses every showing.
    using ScreenChooser = std::function<std::optional<platform::ScreenEntry>()>;

    /// `chooser` empty: the customer display screen of `catalogue` (display::customerDisplayScreen). The
    /// watermark switch is read from `preferences`.
    CartCustomerDisplay(const store::OrderBook& orders, const store::StudioCatalogue& catalogue,
                        platform::Preferences& preferences, CartScreenState& state, ScreenChooser chooser = {});

    /// The customer screen now; none when the cart has none.
    std::optional<platform::ScreenEntry> screen() const;
    /// Whether the line `lineID` is the one on the customer display and the display is up.
    bool isShown(QUuid lineID) const;

    /// Shows `line`'s cart thumbnail (with the watermark when it is switched on) on the customer screen,
    /// replacing whatever the presentation shows, and makes it the presenting line. Changes nothing and
    /// returns false when there is no customer screen or the thumbnail file gives no image.
    bool show(const CartItem& line);
    /// Takes `line` off the display when it is shown (and forgets it as the presenting line), else shows it.
    void toggle(const CartItem& line);
    /// Shows the next line (`by` +1) or the previous one (-1) from the presenting line in the active cart,
    /// skipping lines without a thumbnail; no wrapping at either end. False, with nothing changed, when no
    /// line is presenting, the presenting line has left the cart, or no further line can be shown.
    bool step(int by);

    /// The line's display button: usable when the cart has a customer screen and the line a thumbnail.
    bool canShow(const CartItem& line) const;
    /// The button's help text for `line` in the present situation.
    QString buttonHelp(const CartItem& line) const;
    /// The button's symbol: filled while the line is shown.
    QString buttonSymbol(const CartItem& line) const;

private:
    const store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    platform::Preferences& m_preferences;
    CartScreenState& m_state;
    ScreenChooser m_chooser;
};

}  // namespace corvane::cart
