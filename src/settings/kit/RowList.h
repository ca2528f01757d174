#pragma once
// Rows of one list, one per key in the list's order, made again, all of them, whenever the keys change; while
// they stay the same the rows stay too, and the owner lets them show the stored values. The settings page's
// one way of keeping rows in step with a list: the list sections, the catalogue editors, and the frames,
// rate-card bands, songs, recycle bin, product types, welcome slides and option entries. Main thread.

#include <QBoxLayout>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

class QVBoxLayout;

namespace corvane::settings {

/// One row of a list keyed by id: shows the stored values of its record when the list's settings change.
class ListRow : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void showStored() = 0;
};

/// The rows of keys of type `Key` (compared with ==, or as `show` is told), each a `Row` (a QWidget) made by
/// the owner's `make`, in a layout that holds nothing else.
template <class Key, class Row = QWidget>
class KeyedRows {
public:
    /// Makes the row of `key`, the `index`-th of the list; the layout takes it.
    using Make = std::function<Row*(const Key& key, std::size_t index)>;

    /// Each row goes into the layout with `alignment`.
    explicit KeyedRows(Make make, Qt::Alignment alignment = {}) : m_make(std::move(make)), m_alignment(alignment) {}

    /// Makes the rows of `keys` in `layout` (the same layout every time) unless they were made for keys that
    /// are, one by one, `same` as these; true when it made them. The first call always makes them. A row that
    /// goes is hidden at once and deleted later: its own button may be what changed the list.
    template <class Same = std::equal_to<>>
    bool show(QBoxLayout& layout, const std::vector<Key>& keys, Same same = {}) {
        if (m_built && std::ranges::equal(keys, m_keys, same)) return false;
        for (Row* row : m_rows) {
            row->hide();
            layout.removeWidget(row);
            row->deleteLater();
        }
        m_rows.clear();
        m_keys = keys;
        m_built = true;
        for (std::size_t index = 0; index < m_keys.size(); ++index) {
            Row* row = m_make(m_keys[index], index);
            layout.addWidget(row, 0, m_alignment);
            m_rows.push_back(row);
        }
        return true;
    }

    /// The rows, in list order.
    const std::vector<Row*>& rows() const { return m_rows; }
    /// The keys of the rows; while rows are being made, those they are made for.
    const std::vector<Key>& keys() const { return m_keys; }

private:
    Make m_make;
    Qt::Alignment m_alignment;
    std::vector<Key> m_keys;
    std::vector<Row*> m_rows;
    bool m_built = false;
};

/// A widget of list rows keyed by id, hidden while the list is empty; each row shows the stored values on
/// every refresh, a new one included.
class RowList : public QWidget {
    Q_OBJECT
public:
    RowList(std::function<std::vector<QUuid>()> ids, std::function<ListRow*(const QUuid&)> make, int spacing,
            QWidget* parent = nullptr);
    void refresh();
    const std::vector<ListRow*>& rows() const { return m_rows.rows(); }

private:
    std::function<std::vector<QUuid>()> m_ids;
    QVBoxLayout* m_layout;
    KeyedRows<QUuid, ListRow> m_rows;
};

}  // namespace corvane::settings
