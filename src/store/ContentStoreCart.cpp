// The active order's cart lines, payments, customer fields and totals. Every edit works on a copy of the
// active order and publishes `orders` once, so every view of the order redraws from the same state.
#include "store/ContentStore.h"

#include "store/cart/CartLines.h"
#include "store/cart/OrderTotals.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace corvane::store {
namespace {

/// What "Clear cart" empties: the lines, the payments and the adjustment.
void emptyCart(CustomerOrder& order) {
    // The order's id, notes and customer fields stay, so the cleared order remains the same order.
    order.cart.clear();
    order.payments.clear();
    order.priceAdjustment = 0;
}

}  // namespace

// Compares `before`, the orders as they stood ahead of an edit, with `m_orders` as it is now, so
// it must run after the edit is published; run earlier, it would find each picture still named and
// delete nothing. A picture that a line of another order still uses is kept.
void ContentStore::removeUnnamedPictures(const std::vector<CustomerOrder>& before) const {
    QSet<QString> named;
    // Paths are compared in cleaned form, so "pics/./a.jpg" and "pics/a.jpg" count as one file and
    // a picture still in use is not deleted over its spelling.
    for (const CustomerOrder& order : m_orders)
        for (const CartItem& line : order.cart)
            if (!line.thumbnailPath.isEmpty()) named.insert(QDir::cleanPath(line.thumbnailPath));
    for (const CustomerOrder& order : before)
        for (const CartItem& line : order.cart)
            if (!line.thumbnailPath.isEmpty() && !named.contains(QDir::cleanPath(line.thumbnailPath)))
                line.removeThumbnailFile();
}

// Hands `edit` a copy, so returning false drops whatever it already changed and publishes nothing.
// The limits are checked after the edit, on its result. True means the orders were published, even
// if `edit` changed nothing in them.
bool ContentStore::editActiveOrder(const std::function<bool(CustomerOrder&)>& edit) {
    auto orders = m_orders;
    // Every Folio keeps at least one order; should none be there, the edit makes the first again rather
    // than being lost.
    if (orders.empty()) orders.emplace_back();
    // The index is asked of `m_orders`, not of the copy: with no orders there is no active one to
    // look up, and 0 is the order just added.
    const auto index = m_orders.empty() ? std::size_t{0} : static_cast<std::size_t>(activeOrderIndex());
    // An order beyond the limits would be written to the Folio and refused when read back: such an edit
    // (a line built from prices no studio means) is not taken.
    if (!edit(orders[index]) || !withinLimits(orders[index])) return false;
    setOrders(std::move(orders));
    return true;
}

// False when the active order has no line with this id or the edited order breaks the limits; the
// setters below then leave the Folio unmarked and ask for no save.
bool ContentStore::editCartLine(QUuid lineID, const std::function<void(CartItem&)>& edit) {
    return editActiveOrder([&](CustomerOrder& order) {
        const auto line =
            std::find_if(order.cart.begin(), order.cart.end(), [&](const CartItem& l) { return l.id == lineID; });
        if (line == order.cart.end()) return false;
        edit(*line);
        return true;
    });
}

void ContentStore::folioChanged() {
    setFolioDirty(true);
    scheduleSave();
}

// Goes through all orders, not just the active one; a photo used by several lines appears once in
// the set.
IdSet ContentStore::orderedImageIDs() const {
    IdSet ids;
    for (const CustomerOrder& order : m_orders)
        for (const CartItem& line : order.cart)
            for (const QUuid& id : line.imageIDs) ids.insert(id);
    return ids;
}

void ContentStore::addCartLines(std::vector<CartItem> lines) {
    if (lines.empty()) return;
    // All the lines go in as one edit: views redraw once, and if the order would exceed the limits
    // none of the lines is added.
    editActiveOrder([&](CustomerOrder& order) {
        for (CartItem& line : lines) order.cart.push_back(std::move(line));
        return true;
    });
    folioChanged();
}

// ---- line edits ----------------------------------------------------------------------------------------

void ContentStore::setCartLinePrice(double price, QUuid lineID) {
    if (!withinMoneyLimit(price)) return;
    // The stored price depends on the line's kind, which is known only once the line is found, so
    // it is worked out inside the edit.
    if (editCartLine(lineID, [&](CartItem& line) { line.price = cart::storedLinePrice(line.kind, price); }))
        folioChanged();
}

void ContentStore::setCartLineQuantity(std::int64_t quantity, QUuid lineID) {
    if (editCartLine(lineID, [&](CartItem& line) { line.quantity = cart::storedQuantity(quantity); })) folioChanged();
}

void ContentStore::setCartLineTitle(const QString& title, QUuid lineID) {
    if (editCartLine(lineID, [&](CartItem& line) { line.title = title; })) folioChanged();
}

void ContentStore::setCartLineSubtitle(const QString& subtitle, QUuid lineID) {
    if (editCartLine(lineID, [&](CartItem& line) { line.subtitle = subtitle; })) folioChanged();
}

void ContentStore::setCartLineNotes(const QString& notes, QUuid lineID) {
    if (editCartLine(lineID, [&](CartItem& line) { line.notes = notes; })) folioChanged();
}

// `moveLine` decides whether anything is published: on false the copy is dropped and the Folio is
// not marked changed.
void ContentStore::moveCartLine(QUuid dragged, QUuid target) {
    if (editActiveOrder([&](CustomerOrder& order) { return cart::moveLine(order.cart, dragged, target); }))
        folioChanged();
}

// ---- removal -------------------------------------------------------------------------------------------

void ContentStore::removeCartLine(QUuid lineID) {
    // Copied before the edit because publishing replaces `m_orders`, and the removed line's
    // picture path would be gone with it.
    const std::vector<CustomerOrder> before = m_orders;
    const bool removed = editActiveOrder([&](CustomerOrder& order) {
        const auto line =
            std::find_if(order.cart.begin(), order.cart.end(), [&](const CartItem& l) { return l.id == lineID; });
        if (line == order.cart.end()) return false;
        order.cart.erase(line);
        return true;
    });
    if (!removed) return;
    // Pictures go only once the shorter cart is published, so no published line points at a
    // deleted file.
    removeUnnamedPictures(before);
    folioChanged();
}

// Removes the whole selection in one edit; ids that match no line of the active order are ignored.
void ContentStore::removeCartLines(const IdSet& lineIDs) {
    if (lineIDs.isEmpty()) return;
    const double fallback = cart::defaultDigitalPrice(m_settings);
    const std::vector<CustomerOrder> before = m_orders;
    editActiveOrder([&](CustomerOrder& order) {
        // Looked up before the erase, since afterwards the lines that answer the question are
        // gone.
        const bool removedPhotoDigital = std::any_of(order.cart.begin(), order.cart.end(), [&](const CartItem& line) {
            return lineIDs.contains(line.id) && cart::isPhotoDigitalLine(line);
        });
        std::erase_if(order.cart, [&](const CartItem& line) { return lineIDs.contains(line.id); });
        // Runs after the erase so that it sees only the lines that stay. When no photo digital
        // line was removed, the remaining prices are left alone.
        if (removedPhotoDigital) cart::repriceDigitalLines(order.cart, m_settings, fallback);
        return true;
    });
    removeUnnamedPictures(before);
    folioChanged();
}

// Customer name, email and order notes survive; `resetActiveOrder` empties those as well.
void ContentStore::clearCart() {
    const std::vector<CustomerOrder> before = m_orders;
    editActiveOrder([](CustomerOrder& order) {
        emptyCart(order);
        return true;
    });
    removeUnnamedPictures(before);
    folioChanged();
}

void ContentStore::resetActiveOrder() {
    const std::vector<CustomerOrder> before = m_orders;
    editActiveOrder([](CustomerOrder& order) {
        emptyCart(order);
        order.orderNotes.clear();
        order.customerName.clear();
        order.customerEmail.clear();
        return true;
    });
    removeUnnamedPictures(before);
    // The nickname is held by the store rather than the order, so the edit above does not reach
    // it.
    setCustomerNickname(QString());
    folioChanged();
}

// ---- payments and totals -------------------------------------------------------------------------------

void ContentStore::addPayment(double amount, const QString& method) {
    if (!withinMoneyLimit(amount)) return;
    editActiveOrder([&](CustomerOrder& order) {
        Payment payment;
        payment.amount = amount;
        payment.method = method;
        order.payments.push_back(std::move(payment));
        return true;
    });
    folioChanged();
}

void ContentStore::removePayment(QUuid paymentID) {
    editActiveOrder([&](CustomerOrder& order) {
        // An id that matches no payment leaves the list as it was.
        std::erase_if(order.payments, [&](const Payment& p) { return p.id == paymentID; });
        return true;
    });
    folioChanged();
}

// Sums the active order's payments only: 50 and 25.5 give 75.5. The empty check comes first
// because `activeOrder` needs an order to return.
double ContentStore::paidTotal() const {
    if (m_orders.empty()) return 0;
    double total = 0;
    for (const Payment& payment : activeOrder().payments) total += payment.amount;
    return total;
}

OrderTotals ContentStore::orderTotals() const {
    if (m_orders.empty()) return {};
    // Worked out anew on each call from the current VAT rate, so a changed setting shows without
    // touching the order.
    return totalsOf(activeOrder(), m_settings.vatRatePercent);
}

// ---- customer fields -----------------------------------------------------------------------------------
// The screens bind these and request the save themselves; the store marks the Folio changed so that an
// edit is not lost when another Folio is opened before the debounced save ran.

void ContentStore::setActiveCustomerName(const QString& name) {
    // The name also becomes part of the backup's file name, through `backupTarget`.
    editActiveOrder([&](CustomerOrder& order) {
        order.customerName = name;
        return true;
    });
    setFolioDirty(true);
}

void ContentStore::setActiveCustomerEmail(const QString& email) {
    editActiveOrder([&](CustomerOrder& order) {
        order.customerEmail = email;
        return true;
    });
    setFolioDirty(true);
}

void ContentStore::setActiveOrderNotes(const QString& notes) {
    editActiveOrder([&](CustomerOrder& order) {
        order.orderNotes = notes;
        return true;
    });
    setFolioDirty(true);
}

void ContentStore::setActivePriceAdjustment(double amount) {
    if (!withinMoneyLimit(amount)) return;
    editActiveOrder([&](CustomerOrder& order) {
        // Replaces the earlier adjustment rather than adding to it: setting 10 and then 20 leaves
        // 20.
        order.priceAdjustment = amount;
        return true;
    });
    setFolioDirty(true);
}

}  // namespace corvane::store
