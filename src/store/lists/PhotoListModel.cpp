/*
 * Turns the photo store's lists into rows and answers views role by role. On each change signal,
 * refresh fetches the complete list in the model's order and hands it to replaceRows; data then
 * reads only the rows already held. A new role needs its enum value, a case in data and a name in
 * roleNames.
 */
#include "store/lists/PhotoListModel.h"

#include "store/PhotoLibrary.h"

namespace corvane::store {

PhotoListModel::PhotoListModel(PhotoLibrary& photos, Order order, QObject* parent)
    : DiffingListModel<ImageItem>(parent), m_photos(photos), m_order(order) {
    connect(&photos, &PhotoLibrary::itemsChanged, this, &PhotoListModel::refresh);
    // Only show order depends on the shuffle, so the other orders skip a needless refresh.
    if (order == Order::show) connect(&photos, &PhotoLibrary::shuffledOrderChanged, this, &PhotoListModel::refresh);
    // The signals report later changes only; without this call the model would start empty.
    refresh();
}

void PhotoListModel::refresh() {
    switch (m_order) {
        case Order::imported:
            replaceRows(m_photos.items());
            break;
        case Order::fileName:
            replaceRows(m_photos.itemsByFilename());
            break;
        case Order::show:
            replaceRows(m_photos.shuffledItems());
            break;
    }
}

QVariant PhotoListModel::data(const QModelIndex& index, int role) const {
    // photo() does no range check of its own, so a bad index must stop here.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const ImageItem& p = photo(index.row());
    switch (role) {
        case Qt::DisplayRole:
            return p.filename;
        case IdRole:
            return QVariant::fromValue(p.id);
        case DecisionRole:
            return static_cast<int>(p.decision);
        case FavoriteRole:
            return p.isFavorite;
        case BlackAndWhiteRole:
            return p.blackAndWhite;
        case ThumbnailPathRole:
            return p.thumbnailPath;
        case DisplayPathRole:
            return p.displayPath;
        default:
            return {};
    }
}

QHash<int, QByteArray> PhotoListModel::roleNames() const {
    auto names = DiffingListModel<ImageItem>::roleNames();
    names.insert(IdRole, "photoID");
    names.insert(DecisionRole, "decision");
    names.insert(FavoriteRole, "isFavorite");
    names.insert(BlackAndWhiteRole, "blackAndWhite");
    names.insert(ThumbnailPathRole, "thumbnailPath");
    names.insert(DisplayPathRole, "displayPath");
    return names;
}

}  // namespace corvane::store
