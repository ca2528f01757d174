/*
 * Checks the amounts of an order, deletes a cart line's own thumbnail, and carries orders, cart
 * lines and payments to and from JSON. An order passes its cart and payments on as whole vectors,
 * whose elements have their own readers and writers here. The readers apply the same limits as
 * withinLimits, but the writers check nothing, so values changed in memory need withinLimits
 * before they are stored if they are to be read again.
 */
#include "model/CustomerOrder.h"

#include "model/Json.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"

#include <QFile>

#include <algorithm>
#include <cmath>

namespace corvane {

// The bound itself is included, with either sign: 1e12 and -1e12 pass, while NaN and both
// infinities fail.
bool withinMoneyLimit(double amount) { return std::isfinite(amount) && std::abs(amount) <= kMoneyLimit; }

// Each value is checked alone and no total is formed, so one accepted line can still be worth 1e12
// × 1,000,000 = 1e18. An empty cart or payment list passes.
bool withinLimits(const CustomerOrder& order) {
    const auto lineWithin = [](const CartItem& line) {
        // Comparing with both bounds avoids std::abs, which overflows for the lowest 64-bit
        // quantity.
        return withinMoneyLimit(line.price) && line.quantity >= -kQuantityLimit && line.quantity <= kQuantityLimit;
    };
    return withinMoneyLimit(order.priceAdjustment) && std::all_of(order.cart.begin(), order.cart.end(), lineWithin) &&
           std::all_of(order.payments.begin(), order.payments.end(),
                       [](const Payment& payment) { return withinMoneyLimit(payment.amount); });
}

// The method is const, so thumbnailPath still names the file after it is deleted.
void CartItem::removeThumbnailFile() const {
    if (thumbnailPath.isEmpty()) return;
    if (!platform::isInsideFolder(thumbnailPath, platform::DataFolders::cartFolder())) return;
    QFile::remove(thumbnailPath);
}

void readJson(const json::Reader& r, CartItem& out) {
    r.field("id", out.id)
        .field("title", out.title)
        .field("subtitle", out.subtitle)
        .field("detail", out.detail)
        .field("thumbnailPath", out.thumbnailPath)
        .fieldWithin("price", out.price, -kMoneyLimit, kMoneyLimit)
        .fieldWithin("quantity", out.quantity, -kQuantityLimit, kQuantityLimit)
        .field("kind", out.kind)
        .field("imageIDs", out.imageIDs)
        .field("notes", out.notes);
}

// The keys must match the reader's letter for letter: none is required there, so a misspelt one
// would simply count as missing.
void writeJson(json::Writer& w, const CartItem& value) {
    w.field("id", value.id)
        .field("title", value.title)
        .field("subtitle", value.subtitle)
        .field("detail", value.detail)
        .field("thumbnailPath", value.thumbnailPath)
        .field("price", value.price)
        .field("quantity", value.quantity)
        .field("kind", value.kind)
        .field("imageIDs", value.imageIDs)
        .field("notes", value.notes);
}

// All three keys are required, so an incomplete record is refused instead of becoming a payment of
// 0.
void readJson(const json::Reader& r, Payment& out) {
    r.required("id", out.id)
        .requiredWithin("amount", out.amount, -kMoneyLimit, kMoneyLimit)
        .required("method", out.method);
}

void writeJson(json::Writer& w, const Payment& value) {
    w.field("id", value.id).field("amount", value.amount).field("method", value.method);
}

void readJson(const json::Reader& r, CustomerOrder& out) {
    r.field("id", out.id)
        .field("customerName", out.customerName)
        .field("customerEmail", out.customerEmail)
        .field("cart", out.cart)
        .field("payments", out.payments)
        .field("orderNotes", out.orderNotes)
        .fieldWithin("priceAdjustment", out.priceAdjustment, -kMoneyLimit, kMoneyLimit);
}

void writeJson(json::Writer& w, const CustomerOrder& value) {
    w.field("id", value.id)
        .field("customerName", value.customerName)
        .field("customerEmail", value.customerEmail)
        .field("cart", value.cart)
        .field("payments", value.payments)
        .field("orderNotes", value.orderNotes)
        .field("priceAdjustment", value.priceAdjustment);
}

}  // namespace corvane
