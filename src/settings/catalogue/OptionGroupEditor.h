#pragma once
// The card that edits one priced option group of a product type (the framed options, and the album and
// print-box types' groups): the group's name and delete button; its entries as removable chips and as rows
// with a default star, the currency symbol and a price field; a field and button to add an entry; and the
// footnote "★ = default". The host owns the group inside the store's settings and decides what deleting it
// means; every change the card makes is one edit of that group, written back as one settings assignment.
// The card keeps only the text being typed as a new entry. Built by its host; main thread.

#include "model/AlbumType.h"
#include "settings/kit/RowList.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
class FlowChips;
}  // namespace corvane::ui

namespace corvane::settings {

class ValueField;

/// How a card reaches its group in the store's settings.
struct OptionGroupAccess {
    /// The group as stored now; none once it is gone.
    std::function<std::optional<AlbumOptionGroup>()> read;
    /// Changes the stored group in one settings assignment; nothing when it is gone.
    std::function<void(const std::function<void(AlbumOptionGroup&)>&)> edit;
};

/// One entry's row: the default star, the entry, "+ " and the currency symbol, and its price.
struct OptionEntryRow {
    QString entry;
    ui::Button* star = nullptr;
    QLabel* text = nullptr;
    QLabel* currency = nullptr;
    ValueField* price = nullptr;
};

class OptionGroupEditor : public QWidget {
    Q_OBJECT
public:
    /// `catalogue` belongs to the page and outlives the card; `onDelete` runs when the trash button is clicked.
    OptionGroupEditor(store::StudioCatalogue& catalogue, OptionGroupAccess access, std::function<void()> onDelete,
                      QWidget* parent = nullptr);

    /// Adds the typed entry (Return in the add field, or "Add"); the field empties only when it was added.
    void addEntry();

    QLineEdit* titleField() const { return m_title; }
    ui::Button* deleteButton() const { return m_delete; }
    ui::FlowChips* chips() const { return m_chips; }
    const std::vector<OptionEntryRow>& entryRows() const { return m_rows; }
    QLabel* footnote() const { return m_footnote; }
    QLineEdit* newEntryField() const { return m_newEntry; }
    ui::Button* addButton() const { return m_add; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Shows the stored group: the entry rows are made again only when the entries changed.
    void showStored();
    /// The row of `entry`; its parts join the entry rows.
    QWidget* entryRow(const QString& entry);
    void showDefault(const AlbumOptionGroup& group);
    void edit(const std::function<void(AlbumOptionGroup&)>& change) { m_access.edit(change); }

    store::StudioCatalogue& m_catalogue;
    OptionGroupAccess m_access;
    QLineEdit* m_title;
    ui::Button* m_delete;
    QWidget* m_entries;
    ui::FlowChips* m_chips;
    QVBoxLayout* m_rowsLayout;
    std::vector<OptionEntryRow> m_rows;
    KeyedRows<QString> m_entryRows;
    QLabel* m_footnote;
    QLineEdit* m_newEntry;
    ui::Button* m_add;
};

}  // namespace corvane::settings
