/*
 * Copies the active order's cart into the base's rows whenever the order book signals a change,
 * and answers views from that copy. Both signals lead to refresh(), which passes the whole cart on
 * and leaves it to replaceRows() to find the rows that differ.
 */
#include "store/lists/CartLineModel.h"

#include "store/OrderBook.h"

namespace corvane::store {

CartLineModel::CartLineModel(OrderBook& orders, QObject* parent)
    : DiffingListModel<CartItem>(parent), m_orders(orders) {
    connect(&orders, &OrderBook::ordersChanged, this, &CartLineModel::refresh);
    connect(&orders, &OrderBook::activeOrderIDChanged, this, &CartLineModel::refresh);
    // The signals report later changes only; without this call the model would start out empty.
    refresh();
}

void CartLineModel::refresh() {
    // The active order is asked for only when there is one; an empty book clears the rows.
    replaceRows(m_orders.orders().empty() ? std::vector<CartItem>{} : m_orders.activeOrder().cart);
}

QVariant CartLineModel::data(const QModelIndex& index, int role) const {
    // line() does not check its row, so an invalid index has to be turned away here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const CartItem& l = line(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return l.title;
        case IdRole:
            return QVariant::fromValue(l.id);
        case SubtitleRole:
            return l.subtitle;
        case DetailRole:
            return l.detail;
        case ThumbnailPathRole:
            return l.thumbnailPath;
        case PriceRole:
            return l.price;
        case QuantityRole:
            return QVariant::fromValue(static_cast<qint64>(l.quantity));
        case KindRole:
            return static_cast<int>(l.kind);
        case NotesRole:
            return l.notes;
        default:
            return {};
    }
}

QHash<int, QByteArray> CartLineModel::roleNames() const {
    // Starts from the base's names so that Qt's standard roles, the title's among them, keep
    // theirs.
    auto names = DiffingListModel<CartItem>::roleNames();
    names.insert(IdRole, "lineID");
    names.insert(SubtitleRole, "subtitle");
    names.insert(DetailRole, "detail");
    names.insert(ThumbnailPathRole, "thumbnailPath");
    names.insert(PriceRole, "price");
    names.insert(QuantityRole, "quantity");
    names.insert(KindRole, "kind");
    names.insert(NotesRole, "notes");
    return names;
}

}  // namespace corvane::store
