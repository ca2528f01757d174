#pragma once
// The photos a photo browser shows, as a list model for the Choose filmstrip and grid and the Buy strip: the
// store's photos in file-name order, filtered by a photo filter. Rows follow the store by id, so a decision removes
// or changes one row instead of rebuilding the list. Owned by its section's page; main thread.

#include "model/IdHash.h"
#include "ui/photos/PhotoFilter.h"

#include <QSortFilterProxyModel>

#include <memory>

namespace corvane::store {
class OrderBook;
class PhotoLibrary;
class PhotoListModel;
}  // namespace corvane::store

namespace corvane::ui {

class FilteredPhotoModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    /// The rows follow the photos in file-name order; `photos` and `orders` must outlive the model.
    FilteredPhotoModel(store::PhotoLibrary& photos, store::OrderBook& orders, QObject* parent = nullptr);
    ~FilteredPhotoModel() override;

    void setFilter(const PhotoFilter& filter);
    /// The photo of `row` of this model.
    const ImageItem& photo(int row) const;
    /// The row of the photo with `id`, or -1 when it is not shown.
    int rowOf(const QUuid& id) const;
    /// The ids of every row, in order.
    std::vector<QUuid> ids() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    void refreshOrdered();

    store::OrderBook& m_orders;
    std::unique_ptr<store::PhotoListModel> m_photos;
    PhotoFilter m_filter;
    IdSet m_ordered;
};

}  // namespace corvane::ui
