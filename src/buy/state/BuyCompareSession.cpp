/*
 * Keeps one picture per saved design in memory and drops those whose design has left the order
 * book.
 */
#include "buy/state/BuyCompareSession.h"

#include "store/OrderBook.h"

#include <algorithm>

namespace corvane::buy {

BuyCompareSession::BuyCompareSession(store::OrderBook& orders, QObject* parent) : QObject(parent) {
    connect(&orders, &store::OrderBook::savedDesignsChanged, this, [this, &orders] {
        const std::vector<SavedDesign>& records = orders.savedDesigns();
        std::erase_if(m_pictures, [&](const auto& kept) {
            return std::none_of(records.begin(), records.end(),
                                [&](const SavedDesign& record) { return record.id == kept.first; });
        });
    });
}

// Looks up with find, so asking for an unknown design adds no empty entry that size would count.
QImage BuyCompareSession::picture(const QUuid& id) const {
    const auto it = m_pictures.find(id);
    return it != m_pictures.end() ? it->second : QImage();
}

}  // namespace corvane::buy
