/*
 * Makes cart lines from one common template and applies the cart's rules to lines already in it,
 * in place. Repricing recognises its lines by their kind, photos and title, so the functions that
 * build lines and those that test them must agree on these fields. The price and quantity rules
 * only return a value; storing it is left to the caller.
 */
#include "store/cart/CartLines.h"

#include <algorithm>
#include <limits>

namespace corvane::store::cart {
namespace {

CartItem line(CartLineKind kind, QString title, QString subtitle, double price) {
    CartItem item;
    item.kind = kind;
    item.title = std::move(title);
    item.subtitle = std::move(subtitle);
    item.price = price;
    item.quantity = 1;
    return item;
}

}  // namespace

CartItem digitalFileLine(const ImageItem& photo, const QString& productName, double price) {
    CartItem item = line(CartLineKind::digital, productName, QStringLiteral("Digital file"), price);
    item.detail = photo.filename;
    item.thumbnailPath = photo.thumbnailPath;  // the photo's own thumbnail: the line never deletes it
    item.imageIDs = {photo.id};
    return item;
}

// The count stands only in the subtitle. The quantity stays 1, so a total of price times quantity
// charges the tier's price once.
CartItem digitalsBundleLine(std::int64_t count, double price) {
    return line(CartLineKind::custom, QStringLiteral("Digitals"), QStringLiteral("\u00D7 ") + QString::number(count),
                price);
}

CartItem digitalProductLine(const QString& productName, double price) {
    return line(CartLineKind::digital, productName, QStringLiteral("Digital"), price);
}

CartItem collectionLine(const CollectionPreset& collection) {
    return line(CartLineKind::collection, collection.name, QStringLiteral("Collection"), collection.price);
}

CartItem customLine() { return line(CartLineKind::custom, QStringLiteral("Custom item"), QStringLiteral("Custom"), 0); }

bool isPhotoDigitalLine(const CartItem& line) { return line.kind == CartLineKind::digital && !line.imageIDs.empty(); }

// The title must match the one digitalsBundleLine writes, or repricing would keep the old bundle
// and append a second.
bool isDigitalsBundle(const CartItem& line) {
    return line.kind == CartLineKind::custom && line.title == QLatin1String("Digitals");
}

double defaultDigitalPrice(const AppSettings& settings) {
    for (const DigitalOption& option : settings.digitalOptions)
        if (option.enabled && option.perImage) return option.price;
    return 0;
}

void repriceDigitalLines(std::vector<CartItem>& cart, const AppSettings& settings, double fallbackPrice) {
    // Old bundles go first, so repeated calls leave at most one. With three photo lines and a tier
    // at 90, each line drops to 0 and a bundle "× 3" at 90 is appended.
    std::erase_if(cart, isDigitalsBundle);
    const auto count = static_cast<std::int64_t>(std::count_if(cart.begin(), cart.end(), isPhotoDigitalLine));
    if (count == 0) return;
    if (const auto tier = settings.digitalPriceTier(count)) {
        for (CartItem& item : cart)
            if (isPhotoDigitalLine(item)) item.price = 0;
        cart.push_back(digitalsBundleLine(count, tier->price));
        return;
    }
    // Lines zeroed by an earlier tier get a price again here; any other price is kept.
    for (CartItem& item : cart)
        if (isPhotoDigitalLine(item) && item.price == 0) item.price = fallbackPrice;
}

double storedLinePrice(CartLineKind kind, double price) {
    return price >= 0 || kind == CartLineKind::custom ? price : 0;
}

std::int64_t storedQuantity(std::int64_t quantity) { return std::clamp<std::int64_t>(quantity, 1, kQuantityLimit); }

std::int64_t steppedQuantity(std::int64_t quantity, std::int64_t delta) {
    std::int64_t result = 0;
    // A sum overflows only when both signs agree, so the sign of delta tells which end was passed.
    if (!__builtin_add_overflow(quantity, delta, &result)) return result;
    return delta > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

bool moveLine(std::vector<CartItem>& cart, const QUuid& dragged, const QUuid& target) {
    if (dragged == target) return false;
    const auto from = std::find_if(cart.begin(), cart.end(), [&](const CartItem& l) { return l.id == dragged; });
    if (from == cart.end()) return false;
    CartItem moving = std::move(*from);
    cart.erase(from);
    // Looked up after the erase, which invalidates iterators and shifts positions: moving A to C
    // in A, B, C gives B, A, C.
    const auto to = std::find_if(cart.begin(), cart.end(), [&](const CartItem& l) { return l.id == target; });
    cart.insert(to, std::move(moving));
    return true;
}

}  // namespace corvane::store::cart
