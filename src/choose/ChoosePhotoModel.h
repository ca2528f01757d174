#pragma once
// The photos the Choose screen shows, as a list model for the filmstrip and the photo grid: the store's
// photos in file-name order, filtered by the screen's filters. Rows follow the store by id, so a decision
// removes or changes one row instead of rebuilding the list. Owned by the Choose page; main thread.

#include "choose/ChooseFilter.h"
#include "model/IdHash.h"

#include <QSortFilterProxyModel>

#include <memory>

namespace corvane::store {
class OrderBook;
class PhotoLibrary;
class PhotoListModel;
}  // namespace corvane::store

namespace corvane::choose {

class ChoosePhotoModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    /// The rows follow the photos in file-name order; `photos` and `orders` must outlive the model.
    ChoosePhotoModel(store::PhotoLibrary& photos, store::OrderBook& orders, QObject* parent = nullptr);
    ~ChoosePhotoModel() override;

    void setFilter(const ChooseFilter& filter);
    /// The photo of `row` of this model.
    const ImageItem& photo(int row) const;
    /// The ids of every row, in order.
    std::vector<QUuid> ids() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void refreshOrdered();

    store::OrderBook& m_orders;
    std::unique_ptr<store::PhotoListModel> m_photos;
    ChooseFilter m_filter;
    IdSet m_ordered;
};

}  // namespace corvane::choose
