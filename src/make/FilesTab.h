#pragma once
// The "Export files" tab: the three step cards (source folder, what to copy, destination) and the make row,
// the folder the user located, and the make run. It redraws every card from the store whenever the
// store's photos, orders, tags or settings change, and changes the store only through its settings.
// Owned by the Make screen, whose "Make" alert it reports through; main thread.

#include "make/order/OrderFolderRules.h"
#include "make/order/OrderFolderRun.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace corvane::store {
class ContentStore;
}

namespace corvane::make {

class CopyOptionsPanel;
class DestinationPanel;
class MakeActionRow;
class SourceStatusPanel;

class FilesTab : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        /// Puts a panel into a step card (number, symbol, title) of the screen.
        std::function<QWidget*(int step, const QString& symbol, const QString& title, QWidget* body)> card;
        /// Shows the "Make" alert.
        std::function<void(const QString&)> report;
        OrderFolderRun::Hooks run;
    };
    FilesTab(store::ContentStore& store, Hooks hooks, QWidget* parent = nullptr);
    ~FilesTab() override;

    /// The "Locate original images…" and "Change…" action.
    void chooseSourceFolder();
    /// The destination row's "Choose…" action.
    void chooseDestination();
    /// The Make button's action: starts a run when ready.
    void startMake();

    const std::optional<QString>& locatedSource() const { return m_located; }
    OrderFolderRun& run() const { return *m_run; }
    SourceStatusPanel* sourcePanel() const { return m_source; }
    CopyOptionsPanel* copyPanel() const { return m_copy; }
    DestinationPanel* destinationPanel() const { return m_destination; }
    MakeActionRow* actionRow() const { return m_row; }
    /// Redraws from the store now (the store's signals do this by themselves).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;

private:
    /// Holds the values the rules read by reference while one evaluation lasts.
    struct Snapshot;
    Snapshot snapshot() const;
    void editSettings(const std::function<void(AppSettings&)>& edit);

    store::ContentStore& m_store;
    Hooks m_hooks;
    std::optional<QString> m_located;
    OrderFolderRun* m_run = nullptr;
    SourceStatusPanel* m_source = nullptr;
    CopyOptionsPanel* m_copy = nullptr;
    DestinationPanel* m_destination = nullptr;
    MakeActionRow* m_row = nullptr;
    bool m_refreshQueued = false;
};

}  // namespace corvane::make
