#pragma once
// The "Export files" tab: the three step cards (source folder, what to copy, destination) and the make row,
// the folder the user located, and the make run. It redraws every card whenever the Folio's photos, orders or
// tags or the order-folder and display settings change, and looks at the disk again when the screen or its
// window comes to the front and when a drive is mounted or unmounted. It changes nothing but the settings.
// The located folder belongs to the open Folio: it is forgotten when another Folio is opened or made, or
// when photos come into a Folio that had none (a new viewing).
// Owned by the Make screen, whose "Make" alert it reports through; main thread.

#include "make/order/OrderFolderRules.h"
#include "make/order/OrderFolderRun.h"
#include "platform/Prompter.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace corvane::store {
class FolioActions;
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store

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
        /// Shows the "Make" alert with its sign.
        std::function<void(const QString&, platform::PromptStyle)> report;
        OrderFolderRun::Hooks run;
    };
    FilesTab(const store::PhotoLibrary& photos, const store::OrderBook& orders, store::StudioCatalogue& catalogue,
             store::FolioActions& folio, Hooks hooks, QWidget* parent = nullptr);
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
    /// Redraws now (the facets' signals do this by themselves).
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// Holds the values the rules read by reference while one evaluation lasts.
    struct Snapshot;
    Snapshot snapshot() const;
    void editSettings(const std::function<void(AppSettings&)>& edit);
    /// Another Folio, or a new viewing: the located folder was this Folio's only.
    void forgetLocatedSource();
    /// Redraws once the current turn of the event loop ends, however often asked.
    void refreshLater();

    const store::PhotoLibrary& m_photos;
    const store::OrderBook& m_orders;
    store::StudioCatalogue& m_catalogue;
    Hooks m_hooks;
    std::optional<QString> m_located;
    OrderFolderRun* m_run = nullptr;
    SourceStatusPanel* m_source = nullptr;
    CopyOptionsPanel* m_copy = nullptr;
    DestinationPanel* m_destination = nullptr;
    MakeActionRow* m_row = nullptr;
    bool m_refreshQueued = false;
    bool m_hadPhotos = false;
};

}  // namespace corvane::make
