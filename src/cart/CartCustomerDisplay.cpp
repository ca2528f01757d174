/*
 * Puts a cart line's thumbnail on the customer's screen and records which line that is. Both
 * toggle and step go through show, which picks the screen, reads the picture, wraps it with the
 * watermark and hands the view to the presenter. The presenter and the presenting line's id live
 * in the shared CartScreenState, so separate instances over one state agree.
 */
#include "cart/CartCustomerDisplay.h"

#include "render/display/CustomerDisplayScreen.h"
#include "render/display/PresentationViews.h"
#include "render/display/WatermarkOverlay.h"
#include "store/OrderBook.h"
#include "store/StudioCatalogue.h"

#include <QImageReader>

#include <algorithm>

namespace corvane::cart {

CartCustomerDisplay::CartCustomerDisplay(const store::OrderBook& orders, const store::StudioCatalogue& catalogue,
                                         platform::Preferences& preferences, CartScreenState& state,
                                         ScreenChooser chooser)
    : m_orders(orders),
      m_catalogue(catalogue),
      m_preferences(preferences),
      m_state(state),
      m_chooser(std::move(chooser)) {
    // Tests the member, as the parameter has been moved from. The lambda refers to the catalogue
    // itself, so it works for as long as the catalogue lives.
    if (!m_chooser) m_chooser = [&catalogue] { return display::customerDisplayScreen(catalogue); };
}

std::optional<platform::ScreenEntry> CartCustomerDisplay::screen() const { return m_chooser(); }

bool CartCustomerDisplay::isShown(QUuid lineID) const {
    // Both halves are needed: the id can still be set after the presentation has ended by a way
    // other than toggle.
    return m_state.presentingItemID == lineID && m_state.presenter.isPresenting();
}

bool CartCustomerDisplay::show(const CartItem& line) {
    const auto target = screen();
    if (!target || line.thumbnailPath.isEmpty()) return false;
    // One small PNG, read here on the main thread: the picture is up before the key that asked for it repeats.
    const QImage image = QImageReader(line.thumbnailPath).read();
    if (image.isNull()) return false;
    auto view = display::WatermarkOverlay::over(std::make_unique<display::PresentationProductView>(image),
                                                m_preferences, m_catalogue.settings().watermarkText());
    // The id changes only once the presenter accepts the view, so a refusal leaves the former line
    // marked and notifies nobody.
    if (!m_state.presenter.present(std::move(view), *target)) return false;
    m_state.presentingItemID = line.id;
    m_state.notify();
    return true;
}

void CartCustomerDisplay::toggle(const CartItem& line) {
    if (!isShown(line.id)) {
        show(line);
        return;
    }
    m_state.presenter.dismiss();
    m_state.presentingItemID.reset();
    m_state.notify();
}

bool CartCustomerDisplay::step(int by) {
    // A step of zero would retry the same index for ever if that line could not be shown.
    if (!m_state.presentingItemID || by == 0) return false;
    const std::vector<CartItem>& cart = m_orders.activeOrder().cart;
    const auto from = std::find_if(cart.begin(), cart.end(),
                                   [&](const CartItem& line) { return line.id == *m_state.presentingItemID; });
    if (from == cart.end()) return false;
    const auto count = static_cast<std::ptrdiff_t>(cart.size());
    // A line whose thumbnail cannot be read is passed over like one without a thumbnail, so the arrows can
    // always get past it.
    for (auto i = (from - cart.begin()) + by; i >= 0 && i < count; i += by) {
        const CartItem line = cart[static_cast<std::size_t>(i)];
        if (!line.thumbnailPath.isEmpty() && show(line)) return true;
    }
    return false;
}

// The file is not opened here, so show can still fail for a line that passes.
bool CartCustomerDisplay::canShow(const CartItem& line) const {
    return !line.thumbnailPath.isEmpty() && screen().has_value();
}

QString CartCustomerDisplay::buttonHelp(const CartItem& line) const {
    if (!screen()) return QStringLiteral("Connect a second display to show this to the customer");
    return isShown(line.id) ? QStringLiteral("Stop showing on the customer display")
                            : QStringLiteral("Show this on the customer display");
}

QString CartCustomerDisplay::buttonSymbol(const CartItem& line) const {
    return isShown(line.id) ? QStringLiteral("rectangle.on.rectangle.fill") : QStringLiteral("rectangle.on.rectangle");
}

}  // namespace corvane::cart
