// Lines the store builds itself in the active cart: digital files of single photos priced by quantity tier
// with their "Digitals" bundle line, digital products sold as one item, collections and custom items.
#include "store/OrderBook.h"

#include "store/FolioDocument.h"
#include "store/StudioCatalogue.h"

#include "store/cart/CartLines.h"

#include <algorithm>
#include <cmath>

namespace corvane::store {
namespace {

// Digital lines are matched by kind and photo id, and their prices depend on how many photos are
// ordered. Each change runs in a callback given to editActiveOrder, and folioChanged follows,
// except in repriceDigitals, which leaves that call to others. Prices passed in are checked for
// being finite before the cart is touched.
bool holdsPhoto(const CartItem& line, const QUuid& imageID) {
    return std::find(line.imageIDs.begin(), line.imageIDs.end(), imageID) != line.imageIDs.end();
}

}  // namespace

// The fallback price is handed on to repriceDigitalLines with the catalogue settings; unlike the
// adding methods, this one does not check that it is finite.
void OrderBook::repriceDigitals(double fallbackPrice) {
    editActiveOrder([&](CustomerOrder& order) {
        cart::repriceDigitalLines(order.cart, m_document.catalogue().settings(), fallbackPrice);
        return true;
    });
}

void OrderBook::addDigitalFilesToCart(const QString& productName, std::vector<ImageItem> photos, double price) {
    if (!std::isfinite(price)) return;
    // Only this batch counts for the tier; lines already in the cart wait for the next repricing.
    const auto count = static_cast<std::int64_t>(photos.size());
    // With a tier, the photo lines cost 0 and one bundle line carries the tier's price: three
    // photos in a tier priced 40 give three lines at 0 and one at 40. Without a tier, each line
    // takes the given price.
    const auto tier = m_document.catalogue().settings().digitalPriceTier(count);
    editActiveOrder([&](CustomerOrder& order) {
        for (const ImageItem& photo : photos)
            order.cart.push_back(cart::digitalFileLine(photo, productName, tier ? 0 : price));
        // An empty batch adds no bundle line, even if a tier is found for a count of 0.
        if (tier && count > 0) order.cart.push_back(cart::digitalsBundleLine(count, tier->price));
        return true;
    });
    m_document.folioChanged();
}

void OrderBook::addDigitalFile(ImageItem photo, const QString& productName, double price) {
    if (!std::isfinite(price)) return;
    editActiveOrder([&](CustomerOrder& order) {
        order.cart.push_back(cart::digitalFileLine(photo, productName, price));
        // Runs after the new line is added, so that line is part of the cart being repriced,
        // unlike in the batch method above.
        cart::repriceDigitalLines(order.cart, m_document.catalogue().settings(), price);
        return true;
    });
    m_document.folioChanged();
}

void OrderBook::removeDigitalFiles(QUuid imageID) {
    // Removal is given no price by its caller, so the fallback comes from the settings.
    const double fallback = cart::defaultDigitalPrice(m_document.catalogue().settings());
    editActiveOrder([&](CustomerOrder& order) {
        // The lines point at the photo's own thumbnail in the cache, which stays.
        std::erase_if(order.cart, [&](const CartItem& line) {
            // The kind is tested too, so other lines that hold the same photo stay in the cart.
            return line.kind == CartLineKind::digital && holdsPhoto(line, imageID);
        });
        // Must follow the erase, or the removed lines would still be in the cart when it is
        // repriced.
        cart::repriceDigitalLines(order.cart, m_document.catalogue().settings(), fallback);
        return true;
    });
    m_document.folioChanged();
}

bool OrderBook::isOrderedAsDigital(QUuid imageID) const {
    if (m_orders.empty()) return false;
    const auto& lines = activeOrder().cart;
    return std::any_of(lines.begin(), lines.end(), [&](const CartItem& line) {
        return line.kind == CartLineKind::digital && holdsPhoto(line, imageID);
    });
}

void OrderBook::addDigitalOptionLine(const QString& productName, double price) {
    if (!std::isfinite(price)) return;
    editActiveOrder([&](CustomerOrder& order) {
        order.cart.push_back(cart::digitalProductLine(productName, price));
        return true;
    });
    m_document.folioChanged();
}

void OrderBook::addCollectionToCart(CollectionPreset collection, bool zeroOtherPrices) {
    if (!std::isfinite(collection.price)) return;
    editActiveOrder([&](CustomerOrder& order) {
        // Zeroing comes before the collection is added, so its own line is left out: lines at 20
        // and 15 drop to 0, and then the collection line is appended.
        if (zeroOtherPrices)
            for (CartItem& line : order.cart) line.price = 0;
        order.cart.push_back(cart::collectionLine(collection));
        return true;
    });
    m_document.folioChanged();
}

void OrderBook::addCustomLine() {
    editActiveOrder([](CustomerOrder& order) {
        order.cart.push_back(cart::customLine());
        return true;
    });
    m_document.folioChanged();
}

}  // namespace corvane::store
