#pragma once
// The content of the "Recycle bin" section of the Account tab: the deleted library items that can still be
// restored, latest deletion first, each with its kind, when it was deleted and "Restore"; and "Empty
// Recycle Bin", which asks first. The bin, restoring and emptying belong to the catalogue; the section keeps no
// state of its own and shows the bin again on every change of the settings. Built by the page each time the
// section opens; main thread.

#include "model/SyncTombstone.h"
#include "settings/kit/RowList.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace corvane::store {
class StudioCatalogue;
}
namespace corvane::ui {
class Button;
}

namespace corvane::settings {

struct SettingsPageContext;

/// A row's title: the item's name, or its kind when the name is empty.
QString recycleBinTitle(const SyncTombstone& tombstone);
/// What emptying a bin of `count` items warns: "The 3 items can no longer be restored. …".
QString emptyRecycleBinMessage(std::int64_t count);

/// The section's content as the page builds it, asking through the page before it empties the bin.
QWidget* recycleBinSection(SettingsPageContext& context);

class RecycleBinSection : public QWidget {
    Q_OBJECT
public:
    /// Asks `title` and `message`; true to go on.
    using Confirm = std::function<bool(const QString& title, const QString& message)>;

    /// `catalogue` belongs to the page and outlives the section.
    RecycleBinSection(store::StudioCatalogue& catalogue, Confirm confirm, QWidget* parent = nullptr);

    QLabel* emptyCaption() const { return m_emptyCaption; }
    ui::Button* emptyBinButton() const { return m_emptyBin; }
    /// The rows shown now, in the bin's order.
    QList<QWidget*> rows() const;
    /// The row's "Restore" button.
    static ui::Button* restoreButton(QWidget* row);
    /// The texts of a row, left to right: title, kind, deletion date.
    static QStringList rowTexts(QWidget* row);

    /// Asks before emptying the bin, and empties it only when the answer is to go on.
    void confirmEmptyRecycleBin();

private:
    void showBin();
    QWidget* binRow(const SyncTombstone& tombstone);

    store::StudioCatalogue& m_catalogue;
    Confirm m_confirm;
    QLabel* m_emptyCaption = nullptr;
    QWidget* m_binned = nullptr;  ///< the rows, the restore caption and the empty button
    QVBoxLayout* m_rowsLayout = nullptr;
    ui::Button* m_emptyBin = nullptr;
    KeyedRows<SyncTombstone> m_binRows;
};

}  // namespace corvane::settings
