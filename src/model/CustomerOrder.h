#pragma once
// The orders of a Folio: one CustomerOrder per customer with its cart lines (CartItem) and payments.
// Plain values; the store keeps them and its cart operations keep their invariants.

#include "model/JsonFwd.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <vector>

namespace corvane {

enum class CartLineKind { product, collection, custom, digital };

/// The most money, either way, that a price, a payment or an adjustment may be: far above any studio's
/// price in any currency, and small enough that every total of a Folio stays a plain finite number.
inline constexpr double kMoneyLimit = 1e12;
/// The most units, either way, that a cart line may hold.
inline constexpr std::int64_t kQuantityLimit = 1'000'000;

/// A finite amount no further from 0 than kMoneyLimit.
bool withinMoneyLimit(double amount);

struct CartItem {
    QUuid id = QUuid::createUuid();
    QString title;
    QString subtitle;
    QString detail;
    QString thumbnailPath;  ///< a cart thumbnail in the cart folder, or a photo's thumbnail for digital lines
    double price = 0;       ///< one unit, tax included; below 0 only on custom lines
    std::int64_t quantity = 1;
    CartLineKind kind = CartLineKind::product;
    std::vector<QUuid> imageIDs;
    QString notes;

    /// Deletes the thumbnail file when it lies inside the cart folder; a photo's thumbnail elsewhere (digital
    /// lines) is never touched. Errors are ignored.
    void removeThumbnailFile() const;

    bool operator==(const CartItem&) const = default;
};

struct Payment {
    QUuid id = QUuid::createUuid();
    double amount = 0;
    QString method;
    bool operator==(const Payment&) const = default;
};

struct CustomerOrder {
    QUuid id = QUuid::createUuid();
    QString customerName;
    QString customerEmail;
    std::vector<CartItem> cart;
    std::vector<Payment> payments;
    QString orderNotes;
    double priceAdjustment = 0;
};

/// Every price, quantity, payment and the adjustment of `order` within the limits above.
bool withinLimits(const CustomerOrder& order);

// Reading refuses a price, payment or adjustment beyond kMoneyLimit and a quantity beyond kQuantityLimit,
// either way, naming the field; within them, values are taken as they stand.
void readJson(const json::Reader& r, CartItem& out);
void writeJson(json::Writer& w, const CartItem& value);
void readJson(const json::Reader& r, Payment& out);
void writeJson(json::Writer& w, const Payment& value);
void readJson(const json::Reader& r, CustomerOrder& out);
void writeJson(json::Writer& w, const CustomerOrder& value);

}  // namespace corvane

template <>
struct corvane::json::EnumTexts<corvane::CartLineKind> {
    static constexpr std::string_view name = "CartLineKind";
    static constexpr std::array cases{
        std::pair{CartLineKind::product, std::string_view("product")},
        std::pair{CartLineKind::collection, std::string_view("collection")},
        std::pair{CartLineKind::custom, std::string_view("custom")},
        std::pair{CartLineKind::digital, std::string_view("digital")},
    };
};
