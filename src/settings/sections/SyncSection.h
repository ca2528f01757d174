#pragma once
// The content of the "Settings sync" section: the sync client's status line, the mouldings and rooms waiting
// for their pictures (each of which can be removed), "Sync Now", and the two forced directions (each after a
// confirmation). Reads the client's status and the catalogue's held items and calls their operations; holds
// no state of its own. Built by the page each time the section opens; main thread.

#include "services/sync/SettingsSync.h"
#include "settings/kit/RowList.h"
#include "store/core/HeldSyncItems.h"

#include <QColor>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace corvane::ui {
class Button;
class ProgressSpinner;
class SymbolIcon;
}  // namespace corvane::ui

namespace corvane::settings {

struct SettingsPageContext;

/// The status line: its text, symbol (empty: the spinner instead) and colour.
struct SyncStatusLine {
    QString text;
    QString symbol;
    QColor color;
};
/// The line for `status` while `waiting` mouldings and rooms wait for their pictures: a sync that ended (or
/// none yet) says so after its own words. While a change here is not saved (`unsavedHere`), it says that instead.
SyncStatusLine syncStatusLine(const services::sync::SyncStatus& status, std::size_t waiting = 0,
                              bool unsavedHere = false);

/// What the section says of the sync history: what it keeps, and for how long (store/core/SyncDiskFiles.h).
QString syncHistoryNote();

/// A moulding or room held back until its picture is here, as the section lists it.
struct WaitingItem {
    QUuid id;
    QString name;
    QString kind;  ///< "Frame moulding", "Room"
    bool operator==(const WaitingItem&) const = default;
};
/// The held mouldings, then the held rooms, each in the order they are held.
std::vector<WaitingItem> waitingItems(const store::HeldSyncItems& held);

class SyncSection : public QWidget {
    Q_OBJECT
public:
    /// `sync` may be null (no client): the idle line, and the buttons do nothing.
    SyncSection(services::sync::SettingsSync* sync, SettingsPageContext& context, QWidget* parent = nullptr);

    QLabel* statusLabel() const { return m_status; }
    /// The rows of the items waiting for their pictures, in `waitingItems` order.
    const std::vector<QWidget*>& waitingRows() const { return m_waitingRows.rows(); }
    /// The texts of a waiting row, left to right: name, kind, "waiting for its picture".
    static QStringList rowTexts(QWidget* row);
    /// A waiting row's "Remove" button.
    static ui::Button* removeButton(QWidget* row);
    ui::Button* syncNowButton() const { return m_syncNow; }
    ui::Button* uploadButton() const { return m_upload; }
    ui::Button* downloadButton() const { return m_download; }

private:
    void showStatus();
    void showWaiting();
    QWidget* waitingRow(const WaitingItem& item);

    QPointer<services::sync::SettingsSync> m_sync;
    SettingsPageContext& m_context;
    QWidget* m_waiting = nullptr;  ///< the caption and the rows, hidden while nothing waits
    QVBoxLayout* m_waitingLayout = nullptr;
    KeyedRows<WaitingItem> m_waitingRows;
    ui::SymbolIcon* m_icon = nullptr;
    ui::ProgressSpinner* m_spinner = nullptr;
    QLabel* m_status = nullptr;
    ui::Button* m_syncNow = nullptr;
    ui::Button* m_upload = nullptr;
    ui::Button* m_download = nullptr;
};

/// The section's content on the page of `context`.
QWidget* syncSection(SettingsPageContext& context);

}  // namespace corvane::settings
