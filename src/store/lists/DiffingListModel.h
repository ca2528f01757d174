#pragma once
// A list model over records that carry a QUuid `id`, kept in step with its source by diffing on the ids: rows
// that went are removed, new rows inserted, rows that changed place moved, and rows whose record changed
// announced with dataChanged, each for the rows concerned only, so a view repaints only what changed. The base
// of the store's list models; lives on the main thread beside the store it mirrors.

#include "model/IdHash.h"

#include <QAbstractListModel>
#include <QHash>
#include <QUuid>

#include <algorithm>
#include <vector>

namespace corvane::store {

namespace rowdiff {

/// Flags the members of one longest strictly increasing subsequence of `values` (which are distinct).
std::vector<bool> longestIncreasing(const std::vector<int>& values);

/// Reorders beyond this many single-row moves are announced as one layout change instead.
inline constexpr int kMaxSingleMoves = 32;

}  // namespace rowdiff

template <class Record>
class DiffingListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    const std::vector<Record>& rows() const { return m_rows; }
    /// The row of the record with `id`, or -1 when there is none.
    int rowOf(const QUuid& id) const {
        const auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const Record& r) { return r.id == id; });
        return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
    }

protected:
    /// Makes the rows equal to `next`, announcing removals, moves, inserts and changed rows in that order.
    /// Lists in which one id stands twice are taken over with a model reset.
    void replaceRows(const std::vector<Record>& next);

private:
    void removeGone(const IdHash<int>& nextRow);
    void reorderKept(const IdHash<int>& nextRow);
    void insertNew(const std::vector<Record>& next, const IdHash<int>& oldRow);
    void announceChanged(const std::vector<Record>& next);

    std::vector<Record> m_rows;
};

// ---- implementation --------------------------------------------------------------------------------------

template <class Record>
void DiffingListModel<Record>::replaceRows(const std::vector<Record>& next) {
    const bool sameIDs =
        next.size() == m_rows.size() && std::equal(next.begin(), next.end(), m_rows.begin(),
                                                   [](const Record& a, const Record& b) { return a.id == b.id; });
    if (!sameIDs) {
        IdHash<int> nextRow, oldRow;
        nextRow.reserve(static_cast<qsizetype>(next.size()));
        oldRow.reserve(static_cast<qsizetype>(m_rows.size()));
        for (std::size_t i = 0; i < next.size(); ++i) nextRow.insert(next[i].id, static_cast<int>(i));
        for (std::size_t i = 0; i < m_rows.size(); ++i) oldRow.insert(m_rows[i].id, static_cast<int>(i));
        if (static_cast<std::size_t>(nextRow.size()) != next.size() ||
            static_cast<std::size_t>(oldRow.size()) != m_rows.size()) {
            beginResetModel();
            m_rows = next;
            endResetModel();
            return;
        }
        removeGone(nextRow);
        reorderKept(nextRow);
        insertNew(next, oldRow);
    }
    announceChanged(next);
}

template <class Record>
void DiffingListModel<Record>::removeGone(const IdHash<int>& nextRow) {
    // From the bottom up, so the rows of a later run keep their numbers.
    for (int last = static_cast<int>(m_rows.size()) - 1; last >= 0;) {
        if (nextRow.contains(m_rows[static_cast<std::size_t>(last)].id)) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && !nextRow.contains(m_rows[static_cast<std::size_t>(first - 1)].id)) --first;
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }
}

template <class Record>
void DiffingListModel<Record>::reorderKept(const IdHash<int>& nextRow) {
    std::vector<int> rank;
    rank.reserve(m_rows.size());
    for (const Record& row : m_rows) rank.push_back(nextRow.value(row.id));
    if (std::is_sorted(rank.begin(), rank.end())) return;

    const std::vector<bool> stays = rowdiff::longestIncreasing(rank);
    // The current rows in target order.
    std::vector<std::size_t> byRank(m_rows.size());
    for (std::size_t i = 0; i < byRank.size(); ++i) byRank[i] = i;
    std::sort(byRank.begin(), byRank.end(), [&](std::size_t a, std::size_t b) { return rank[a] < rank[b]; });

    if (std::count(stays.begin(), stays.end(), false) > rowdiff::kMaxSingleMoves) {
        // Many rows move: one layout change, with persistent indexes (selection, current row) following
        // their records.
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> newRow(m_rows.size());
        std::vector<Record> sorted;
        sorted.reserve(m_rows.size());
        for (std::size_t i = 0; i < byRank.size(); ++i) {
            newRow[byRank[i]] = static_cast<int>(i);
            sorted.push_back(std::move(m_rows[byRank[i]]));
        }
        m_rows = std::move(sorted);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& old : before)
            after.append(createIndex(newRow[static_cast<std::size_t>(old.row())], old.column()));
        changePersistentIndexList(before, after);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
        return;
    }

    // Few rows move: each row outside the longest run already in order goes, in target order, to just after
    // the row that precedes it in the target.
    std::vector<QUuid> ids(byRank.size());
    for (std::size_t k = 0; k < byRank.size(); ++k) ids[k] = m_rows[byRank[k]].id;
    for (std::size_t k = 0; k < byRank.size(); ++k) {
        if (stays[byRank[k]]) continue;
        const int from = rowOf(ids[k]);
        const int to = k == 0 ? 0 : rowOf(ids[k - 1]) + 1;
        if (from == to || from + 1 == to) continue;
        beginMoveRows({}, from, from, {}, to);
        if (from < to)
            std::rotate(m_rows.begin() + from, m_rows.begin() + from + 1, m_rows.begin() + to);
        else
            std::rotate(m_rows.begin() + to, m_rows.begin() + from, m_rows.begin() + from + 1);
        endMoveRows();
    }
}

template <class Record>
void DiffingListModel<Record>::insertNew(const std::vector<Record>& next, const IdHash<int>& oldRow) {
    // The kept rows stand in target order now, so every run of new records goes in at its own target row.
    for (std::size_t i = 0; i < next.size();) {
        if (oldRow.contains(next[i].id)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < next.size() && !oldRow.contains(next[end].id)) ++end;
        beginInsertRows({}, static_cast<int>(i), static_cast<int>(end) - 1);
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(i), next.begin() + static_cast<std::ptrdiff_t>(i),
                      next.begin() + static_cast<std::ptrdiff_t>(end));
        endInsertRows();
        i = end;
    }
}

template <class Record>
void DiffingListModel<Record>::announceChanged(const std::vector<Record>& next) {
    const std::size_t count = m_rows.size();
    for (std::size_t i = 0; i < count;) {
        if (m_rows[i] == next[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < count && !(m_rows[end] == next[end])) {
            m_rows[end] = next[end];
            ++end;
        }
        Q_EMIT dataChanged(index(static_cast<int>(i)), index(static_cast<int>(end) - 1));
        i = end;
    }
}

}  // namespace corvane::store
