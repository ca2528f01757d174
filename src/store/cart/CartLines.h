#pragma once
// The rules of a cart's lines that the store applies to the active order: the lines it builds itself
// (digital files, the "Digitals" bundle, a digital product, a collection, a custom item), the stored form of
// a typed price or quantity, drag reordering and the repricing of digital files by quantity tier.
// Pure functions on values, callable from any thread.

#include "model/AppSettings.h"
#include "model/CollectionPreset.h"
#include "model/CustomerOrder.h"
#include "model/ImageItem.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <vector>

namespace corvane::store::cart {

/// A digital file of one photo: subtitle "Digital file", the photo's file name and thumbnail.
CartItem digitalFileLine(const ImageItem& photo, const QString& productName, double price);
/// The tier bundle beside zero-priced digital files: "Digitals", "× <count>", kind custom.
CartItem digitalsBundleLine(std::int64_t count, double price);
/// A digital product sold as one item, without photos: subtitle "Digital".
CartItem digitalProductLine(const QString& productName, double price);
/// A collection at its set price: subtitle "Collection".
CartItem collectionLine(const CollectionPreset& collection);
/// A free line to edit: "Custom item", "Custom", price 0.
CartItem customLine();

/// A digital line that carries at least one photo; only these count for the tiers.
bool isPhotoDigitalLine(const CartItem& line);
/// The "Digitals" bundle line: kind custom and title exactly "Digitals".
bool isDigitalsBundle(const CartItem& line);

/// The per-photo digital price: the price of the first enabled per-photo digital option, else 0.
double defaultDigitalPrice(const AppSettings& settings);

/// Replaces the digital pricing of `cart`: every bundle line goes; when a tier covers the number of
/// photo-bearing digital lines, those lines go to 0 and one bundle line at the tier's price is appended;
/// otherwise the lines standing at exactly 0 take `fallbackPrice`.
void repriceDigitalLines(std::vector<CartItem>& cart, const AppSettings& settings, double fallbackPrice);

/// The price a line keeps when `price` is typed for it: as given when 0 or more, or on a custom line
/// (a discount or credit); 0 otherwise. `price` must be within the money limit (withinMoneyLimit).
double storedLinePrice(CartLineKind kind, double price);
/// The quantity a line keeps when `quantity` is asked for: at least 1, at most kQuantityLimit.
std::int64_t storedQuantity(std::int64_t quantity);
/// `quantity` + `delta`, saturating at the ends of the integer range (for the quantity stepper).
std::int64_t steppedQuantity(std::int64_t quantity, std::int64_t delta);

/// Moves the line `dragged` to just before the line `target` (to the end when `target` is gone). Returns
/// false, leaving `cart` alone, when the two are the same identifier or `dragged` is not in the cart.
bool moveLine(std::vector<CartItem>& cart, const QUuid& dragged, const QUuid& target);

}  // namespace corvane::store::cart
