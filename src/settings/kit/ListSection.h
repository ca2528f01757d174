#pragma once
// The frame shared by the settings page's list sections (collections, tags, digital options and tiers): a caption
// on top (always, or only while the list is empty), one row per record in stored order, the add button, and an
// optional caption below. Rows are made again whenever the list's ids change (an add, a delete, a change from
// elsewhere); any other change of the settings groups the section shows goes to the rows, which show the stored
// values without disturbing a field being typed in. Also the helpers that read, edit and remove one record of a
// settings list by id, each edit one settings assignment. Built by the page each time the section opens; main
// thread.

#include "model/AppSettings.h"
#include "settings/fields/UnitBinding.h"
#include "settings/kit/RowList.h"
#include "store/StudioCatalogue.h"

#include <QString>
#include <QUuid>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace corvane::ui {
class Button;
}

namespace corvane::settings {

/// A list of records held in the settings record.
template <class Record>
using RecordList = std::vector<Record> AppSettings::*;

/// The first record of `list` with `id`, or null.
template <class Record>
const Record* findRecord(const AppSettings& settings, RecordList<Record> list, const QUuid& id) {
    const auto& records = settings.*list;
    const auto found = std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; });
    return found == records.end() ? nullptr : &*found;
}

/// The ids of `list`, in order.
template <class Record>
std::vector<QUuid> recordIds(const AppSettings& settings, RecordList<Record> list) {
    std::vector<QUuid> ids;
    for (const Record& record : settings.*list) ids.push_back(record.id);
    return ids;
}

/// Runs `edit` on the first record of `list` with `id` in one settings assignment; nothing when there is
/// none (the row of a record deleted meanwhile writes nothing).
template <class Record>
void editRecord(store::StudioCatalogue& catalogue, RecordList<Record> list, const QUuid& id,
                const std::function<void(Record&)>& edit) {
    if (!findRecord(catalogue.settings(), list, id)) return;
    catalogue.editSettings([&](AppSettings& s) {
        auto& records = s.*list;
        edit(*std::find_if(records.begin(), records.end(), [&](const Record& r) { return r.id == id; }));
    });
}

/// Removes every record of `list` with `id`; the others keep their order.
template <class Record>
void removeRecords(store::StudioCatalogue& catalogue, RecordList<Record> list, const QUuid& id) {
    catalogue.editSettings(
        [&](AppSettings& s) { std::erase_if(s.*list, [&](const Record& r) { return r.id == id; }); });
}

/// Appends `record` to `list`.
template <class Record>
void appendRecord(store::StudioCatalogue& catalogue, RecordList<Record> list, Record record) {
    catalogue.editSettings([&](AppSettings& s) { (s.*list).push_back(std::move(record)); });
}

/// A two-way binding to the double `field` of the record `id` of `list`, a list of the settings groups
/// `groups`; reads 0 once the record is gone.
template <class Record>
ValueBinding recordBinding(store::StudioCatalogue& catalogue, RecordList<Record> list, const QUuid& id,
                           double Record::*field, std::uint8_t groups) {
    return {[&catalogue, list, id, field] {
                const Record* record = findRecord(catalogue.settings(), list, id);
                return record ? record->*field : 0.0;
            },
            [&catalogue, list, id, field](double value) {
                editRecord<Record>(catalogue, list, id, [&](Record& r) { r.*field = value; });
            },
            followSettings(catalogue, groups)};
}

/// A row's borderless destructive "trash" button.
ui::Button* trashButton();
/// A text field with `placeholder` that writes every keystroke through `write`.
QLineEdit* textField(const QString& placeholder, std::function<void(const QString&)> write);
/// Shows `text` in `field` unless it shows it already (so a field being typed in keeps its cursor); a field
/// nobody types in shows the text from its start.
void showText(QLineEdit* field, const QString& text);

class ListSection : public QWidget {
    Q_OBJECT
public:
    struct Texts {
        QString emptyCaption;   ///< shown first while the list is empty; none when empty
        QString topCaption;     ///< shown first always; none when empty
        QString addTitle;       ///< the add button's title
        QString bottomCaption;  ///< shown last always; none when empty
    };

    /// `catalogue` belongs to the page and outlives the section; `groups` (store::SettingsGroup flags) are the
    /// settings groups the list and its rows show. The subclass calls `showList()` once built
    /// (RecordListSection does).
    ListSection(store::StudioCatalogue& catalogue, std::uint8_t groups, Texts texts, QWidget* parent = nullptr);

    /// The rows, in list order.
    const std::vector<ListRow*>& rows() const { return m_rows.rows(); }
    ui::Button* addButton() const { return m_add; }
    /// The empty-list caption; null when the section has none.
    QLabel* emptyCaption() const { return m_emptyCaption; }

protected:
    /// The ids of the list's records, in order.
    virtual std::vector<QUuid> ids() const = 0;
    virtual ListRow* makeRow(const QUuid& id) = 0;
    /// What the add button does.
    virtual void add() = 0;
    /// Makes the rows again when the ids changed, else lets each row show the stored values.
    void showList();

    store::StudioCatalogue& m_catalogue;

private:
    QVBoxLayout* m_rowsLayout = nullptr;
    QLabel* m_emptyCaption = nullptr;
    ui::Button* m_add = nullptr;
    KeyedRows<QUuid, ListRow> m_rows;
};

/// A list section over the settings list `list`, whose rows show settings of `groups`: one `Row`, made as
/// `Row(catalogue, id)`, per record, and an add button that appends `make()`.
template <class Record, class Row>
class RecordListSection : public ListSection {
public:
    RecordListSection(store::StudioCatalogue& catalogue, std::uint8_t groups, RecordList<Record> list, Record (*make)(),
                      Texts texts, QWidget* parent)
        : ListSection(catalogue, groups, std::move(texts), parent), m_list(list), m_make(make) {
        showList();
    }

    Row* row(std::size_t index) const { return static_cast<Row*>(rows().at(index)); }

protected:
    std::vector<QUuid> ids() const override { return recordIds(m_catalogue.settings(), m_list); }
    ListRow* makeRow(const QUuid& id) override { return new Row(m_catalogue, id); }
    void add() override { appendRecord(m_catalogue, m_list, m_make()); }

private:
    RecordList<Record> m_list;
    Record (*m_make)();
};

}  // namespace corvane::settings
