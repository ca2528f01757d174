#include "choose/ChoosePhotoModel.h"

#include "store/OrderBook.h"
#include "store/lists/PhotoListModel.h"

namespace corvane::choose {

ChoosePhotoModel::ChoosePhotoModel(store::PhotoLibrary& photos, store::OrderBook& orders, QObject* parent)
    : QSortFilterProxyModel(parent),
      m_orders(orders),
      m_photos(std::make_unique<store::PhotoListModel>(photos, store::PhotoListModel::Order::fileName)) {
    m_ordered = orders.orderedImageIDs();
    setDynamicSortFilter(true);
    setSourceModel(m_photos.get());
    connect(&orders, &store::OrderBook::ordersChanged, this, &ChoosePhotoModel::refreshOrdered);
}

ChoosePhotoModel::~ChoosePhotoModel() { setSourceModel(nullptr); }

void ChoosePhotoModel::setFilter(const ChooseFilter& filter) {
    if (filter == m_filter) return;
    m_filter = filter;
    invalidateRowsFilter();
}

void ChoosePhotoModel::refreshOrdered() {
    IdSet ordered = m_orders.orderedImageIDs();
    if (ordered == m_ordered) return;
    m_ordered = std::move(ordered);
    if (m_filter.notOrderedOnly) invalidateRowsFilter();
}

const ImageItem& ChoosePhotoModel::photo(int row) const { return m_photos->photo(mapToSource(index(row, 0)).row()); }

std::vector<QUuid> ChoosePhotoModel::ids() const {
    std::vector<QUuid> ids;
    ids.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row) ids.push_back(photo(row).id);
    return ids;
}

bool ChoosePhotoModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return m_filter.passes(m_photos->photo(sourceRow), m_ordered);
}

}  // namespace corvane::choose
