/*
 * Maps between the rows of the full photo list and the rows that pass the filter. Two values
 * decide what passes, the filter and the set of ordered ids, and an equal new value for either
 * causes no new filtering. Lookups by row or by id go through the proxy's index mapping.
 */
#include "ui/photos/FilteredPhotoModel.h"

#include "store/OrderBook.h"
#include "store/lists/PhotoListModel.h"

namespace corvane::ui {

FilteredPhotoModel::FilteredPhotoModel(store::PhotoLibrary& photos, store::OrderBook& orders, QObject* parent)
    : QSortFilterProxyModel(parent),
      m_orders(orders),
      m_photos(std::make_unique<store::PhotoListModel>(photos, store::PhotoListModel::Order::fileName)) {
    // Read before the source is set, so the first filtering already knows the ordered photos.
    m_ordered = orders.orderedImageIDs();
    setDynamicSortFilter(true);
    setSourceModel(m_photos.get());
    connect(&orders, &store::OrderBook::ordersChanged, this, &FilteredPhotoModel::refreshOrdered);
}

// The source list is a member and dies before the base class does, so the proxy lets go of it
// first.
FilteredPhotoModel::~FilteredPhotoModel() { setSourceModel(nullptr); }

void FilteredPhotoModel::setFilter(const PhotoFilter& filter) {
    if (filter == m_filter) return;
    m_filter = filter;
    invalidateRowsFilter();
}

void FilteredPhotoModel::refreshOrdered() {
    IdSet ordered = m_orders.orderedImageIDs();
    if (ordered == m_ordered) return;
    // Kept up to date even while the filter ignores it, so switching to not ordered later needs no
    // fresh read.
    m_ordered = std::move(ordered);
    if (m_filter.notOrderedOnly) invalidateRowsFilter();
}

const ImageItem& FilteredPhotoModel::photo(int row) const { return m_photos->photo(mapToSource(index(row, 0)).row()); }

int FilteredPhotoModel::rowOf(const QUuid& id) const {
    const int source = m_photos->rowOf(id);
    // A photo that is filtered out maps to an invalid index, whose row is also -1.
    return source < 0 ? -1 : mapFromSource(m_photos->index(source)).row();
}

std::vector<QUuid> FilteredPhotoModel::ids() const {
    std::vector<QUuid> ids;
    ids.reserve(static_cast<std::size_t>(rowCount()));
    for (int row = 0; row < rowCount(); ++row) ids.push_back(photo(row).id);
    return ids;
}

bool FilteredPhotoModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return m_filter.passes(m_photos->photo(sourceRow), m_ordered);
}

}  // namespace corvane::ui
