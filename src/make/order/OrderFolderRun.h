#pragma once
// One make run of the "Export files" tab at a time: the snapshot of the order taken when it starts, the copy
// of the photos as a job (progress per file, cancel), then the order PDF (as a job) of the order as it was at
// the start, with every picture its lines were still waiting for, the copy of the Folio as it stands when the
// copy ends, and the sentence the "Make" alert shows. A run belongs to the Folio it started on: when another
// Folio is opened or made meanwhile, the copy ends as planned but nothing is saved into it. A run is made for
// the active order at the click (its identifier and customer name): a folder of the planned name that another
// order's run made is left alone and the order takes a free name ("Ann Smith Order 2"), while a run again
// for the same order replaces its own folder's files. Nothing of it
// blocks the main thread. A QObject on the main thread, owned by the Make screen; a closed screen is never
// called back.

#include "jobs/Job.h"
#include "make/order/MakeRunner.h"
#include "platform/Prompter.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace corvane::store {
class FolioActions;
class OrderBook;
class PhotoLibrary;
class StudioCatalogue;
}  // namespace corvane::store

namespace corvane::make {

struct OrderPdfRequest;

class OrderFolderRun : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        /// Shows the finished order folder in the file manager (when "Reveal in Finder when done" is on).
        std::function<void(const QString& folder)> reveal;
        /// Now, for the folder name, the order PDF's date and number (tests fix it).
        std::function<QDateTime()> now;
    };

    /// Reads the photos, the active order and the settings; copies the Folio through `folio`. All four outlive
    /// the run.
    OrderFolderRun(const store::PhotoLibrary& photos, const store::OrderBook& orders,
                   const store::StudioCatalogue& catalogue, store::FolioActions& folio, Hooks hooks,
                   QObject* parent = nullptr);
    ~OrderFolderRun() override;

    bool isRunning() const { return m_running; }
    /// Files copied so far and the number planned; the file being copied.
    int progressValue() const { return m_value; }
    int progressMaximum() const { return m_maximum; }
    const QString& progressFile() const { return m_file; }

    /// Starts a run into `destinationFolder`/`folderName`, copying from `source` (none: nothing is found to
    /// copy). False, doing nothing, while a run is under way.
    bool start(const QString& destinationFolder, const QString& folderName, const std::optional<QString>& source);
    /// Stops the run at the step it is at: the copy at its next file or chunk, an order PDF or Folio copy being
    /// written before it takes its place; what was already made stays, nothing after it is started, and the
    /// alert says the run was cancelled and what it had made.
    void cancel();
    /// Waits for the run's jobs and delivers their results here (tests and closing). An order PDF still waiting
    /// for pictures being drawn is not waited for.
    void waitForDone();

Q_SIGNALS:
    void runningChanged();
    void progressChanged();
    /// The run has ended; `message` is the "Make" alert's text, `style` its sign: information when everything
    /// asked for was made (or the run was cancelled), a warning when something was not.
    void finished(const QString& message, platform::PromptStyle style);

private:
    class Sink;
    void copied(std::expected<MakeRunner::Result, MakeRunner::CopyError> outcome);
    /// Ends a cancelled run, or one whose copy stopped, telling what it had made.
    void endCancelledOrStopped();
    /// The sentences the alert adds after what was saved.
    QStringList notes() const;
    /// The order PDF's request for the active order as it is now, dated `when`.
    OrderPdfRequest orderAsItIs(const QDateTime& when) const;
    void writeOrderPdf(const QString& orderFolder, std::function<void(bool)> done);
    void saveFolioCopy(const QString& orderFolder, std::function<void(bool)> done);
    void end(const QString& message, platform::PromptStyle style);
    platform::PromptStyle finishStyle() const;
    QDateTime now() const;
    QString currentFolderName() const;

    const store::PhotoLibrary& m_photos;
    const store::OrderBook& m_orders;
    const store::StudioCatalogue& m_catalogue;
    store::FolioActions& m_folio;
    Hooks m_hooks;
    bool m_running = false;
    int m_value = 0;
    int m_maximum = 0;
    QString m_file;
    std::shared_ptr<Sink> m_sink;
    std::shared_ptr<jobs::Job> m_job;
    MakeRunner::Result m_result;
    std::unique_ptr<OrderPdfRequest> m_order;  ///< the order PDF of the order taken at the start
    QString m_folderName;                      ///< the order folder's name at the start
    /// The free name the order was made under, another order's folder having the planned one; the order PDF
    /// and the Folio copy take it too.
    std::optional<QString> m_takenName;
    QStringList m_extras;
    QStringList m_notes;           ///< what the person should know, such as the free name taken
    QStringList m_troubles;        ///< why an extra asked for was not saved
    QString m_folioNote;           ///< that the Folio copy is now the open Folio, once it is saved
    bool m_folioReplaced = false;  ///< another Folio was opened or made since the run started
    bool m_cancelled = false;      ///< cancelled by the person: nothing more is started
};

}  // namespace corvane::make
