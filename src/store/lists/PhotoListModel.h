#pragma once
// The open Folio's photos as a list model for grids and strips: one row per photo of the store's `items`, in
// import, file-name or show order, kept in step with the store by id, so that a decision on 500 photos
// repaints those 500 cells and nothing else. Lives on the main thread; the store must outlive it.

#include "model/ImageItem.h"
#include "store/lists/DiffingListModel.h"

namespace corvane::store {

class PhotoLibrary;

class PhotoListModel : public DiffingListModel<ImageItem> {
    Q_OBJECT

public:
    /// The order of the rows: `items` as imported, file names as the file manager sorts them
    /// (`PhotoLibrary::itemsByFilename`), or the slideshow's show order (`PhotoLibrary::shuffledItems`).
    enum class Order { imported, fileName, show };
    enum Role {
        IdRole = Qt::UserRole + 1,  ///< QUuid
        DecisionRole,               ///< Decision as int
        FavoriteRole,               ///< bool
        BlackAndWhiteRole,          ///< bool
        ThumbnailPathRole,          ///< QString
        DisplayPathRole,            ///< QString
    };

    explicit PhotoListModel(PhotoLibrary& photos, Order order = Order::imported, QObject* parent = nullptr);

    /// Qt::DisplayRole is the file name.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    /// The photo of `row` (0 ≤ row < rowCount()), for delegates that draw from the whole record.
    const ImageItem& photo(int row) const { return rows()[static_cast<std::size_t>(row)]; }
    Order order() const { return m_order; }

private:
    void refresh();

    PhotoLibrary& m_photos;
    Order m_order;
};

}  // namespace corvane::store
