// Taking photos out of the open Folio: their derived files, their show-order entries and the active cart's
// lines that use them go too. Main thread.

#include "store/ContentStore.h"

#include "store/photos/PhotoDerivatives.h"

#include <algorithm>

namespace corvane::store {

void ContentStore::removeItems(const IdSet& photoIDs) {
    if (photoIDs.isEmpty()) return;
    const auto removed = [&](const QUuid& id) { return photoIDs.contains(id); };

    // A Folio may name files anywhere; only the copies in the cache folder are the app's to delete.
    for (const ImageItem& photo : m_items) {
        if (!removed(photo.id)) continue;
        if (!photo.displayPath.isEmpty()) removeDerivedFile(photo.displayPath);
        if (!photo.thumbnailPath.isEmpty()) removeDerivedFile(photo.thumbnailPath);
    }
    std::erase_if(m_items, [&](const ImageItem& p) { return removed(p.id); });
    itemsEdited();

    std::vector<QUuid> order = m_shuffledOrder;
    std::erase_if(order, removed);
    setShuffledOrder(std::move(order));

    if (!m_orders.empty()) {
        const std::vector<CustomerOrder> before = m_orders;
        std::vector<CustomerOrder> orders = m_orders;
        auto& cart = orders[static_cast<std::size_t>(activeOrderIndex())].cart;
        std::erase_if(cart, [&](const CartItem& line) {
            return std::any_of(line.imageIDs.begin(), line.imageIDs.end(), removed);
        });
        setOrders(std::move(orders));
        removeUnnamedPictures(before);
    }

    folioChanged();
}

}  // namespace corvane::store
