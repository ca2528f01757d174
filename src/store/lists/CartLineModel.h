#pragma once
// The active order's cart lines as a list model for the cart: one row per line, kept in step with the order
// book by id, so editing one line repaints that row and dragging a line moves one row. Choosing another
// customer replaces the rows. Lives on the main thread; the order book must outlive it.

#include "model/CustomerOrder.h"
#include "store/lists/DiffingListModel.h"

namespace corvane::store {

class OrderBook;

class CartLineModel : public DiffingListModel<CartItem> {
    Q_OBJECT

public:
    enum Role {
        IdRole = Qt::UserRole + 1,  ///< QUuid
        SubtitleRole,               ///< QString
        DetailRole,                 ///< QString
        ThumbnailPathRole,          ///< QString
        PriceRole,                  ///< double, one unit
        QuantityRole,               ///< qint64
        KindRole,                   ///< CartLineKind as int
        NotesRole,                  ///< QString
    };

    explicit CartLineModel(OrderBook& orders, QObject* parent = nullptr);

    /// Qt::DisplayRole is the line's title.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;
    /// The line of `row` (0 ≤ row < rowCount()).
    const CartItem& line(int row) const { return rows()[static_cast<std::size_t>(row)]; }

private:
    void refresh();

    OrderBook& m_orders;
};

}  // namespace corvane::store
