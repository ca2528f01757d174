#pragma once
// The application-level Folio procedures: New, Open, Save and Save As, the "save first?" prompt before a
// Folio is replaced, the quit prompt, Folio files handed in from outside and the "corvaneview://new-folio"
// URL. Folio files and links handed in from outside wait for a sign-in before they reach the store.
// Owned by the application object; main thread (panels and alerts are modal and block it).

#include "app/shell/PendingOpen.h"
#include "app/shell/RunningImport.h"
#include "store/FolioActions.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>

namespace corvane::store {
class FolioDocument;
}

namespace corvane::app {

class SignInGate;

enum class FolioSaveOutcome { saved, cancelled, failed };

/// The store's Folio file operations the procedures call (bound to the store by the application, faked
/// by tests). An empty function counts as an operation that failed; a failure's reason is told to the user.
struct FolioFileOps {
    std::function<store::FolioFileResult(const QString& path)> saveFolioTo;
    std::function<store::FolioFileResult(const QString& path)> openFolioPackage;
    std::function<void()> newFolio;
    std::function<void(const QStringList& paths)> importPhotos;
    /// Ends the working session once quitting is decided (writes and waits for what must be kept).
    std::function<void()> finishSession;
};

/// The Folio operations of `store` itself: saving and opening run as jobs while a sheet over the window
/// shows their progress. `finishSession` is left to the application.
FolioFileOps storeFolioOps(store::FolioDocument& store);

class FolioCommands : public QObject {
    Q_OBJECT
public:
    /// The Folio file extension, lower case.
    static inline const QString folioExtension = QStringLiteral("cvf");

    /// `gate` must outlive the commands: what is handed in while it is closed runs once it opens.
    FolioCommands(FolioFileOps ops, SignInGate& gate, QObject* parent = nullptr);

    SignInGate& gate() const { return m_gate; }
    /// The Folio file handed in and not yet opened.
    PendingOpen& pendingOpen() { return m_pending; }

    /// The store the procedures work on; none until the main window hands it over.
    void setStore(store::FolioDocument* store);
    store::FolioDocument* store() const;
    /// Brings the application to the front (the new-folio URL does that before it prompts).
    void setActivate(std::function<void()> activate) { m_activate = std::move(activate); }

    /// "Save": to the Folio's file, else where the save panel says.
    FolioSaveOutcome saveFolio();
    /// "Save" (or "Save As…" when `saveAs`), reporting a failed write in an alert that says why.
    void runFolioSaveCommand(bool saveAs);
    /// True when `action` ("opening this Folio") may go on: nothing unsaved worth keeping, "Don't Save",
    /// or "Save" that saved. Photos or cart work count as unsaved while the Folio has changes since its
    /// last save, and always while it was never saved to a Folio file.
    bool confirmSaveBefore(const QString& action);
    /// The quit prompt: flushes a pending save (and writes again what a save could not), then true to quit now,
    /// false to keep running. Work the disk still refuses is asked about first (SaveFailureNotice::confirmQuit).
    /// The prompt to save the Folio is shown whenever the Folio holds photos or cart lines, saved or not (its
    /// explanation follows the changed flag), or a photo import runs, and then names the import.
    bool confirmQuit();
    /// Once quitting is decided: stops a running import, leaving word for the next launch of how many photos
    /// it brought in, and ends the working session (see FolioFileOps::finishSession). Only the first call
    /// does anything: the window's close and the end of the event loop both come here.
    void finishSession();
    void newFolioCommand();
    void openFolioCommand();
    /// Opens the Folio parked in `pendingOpen()` (after the save prompt); a failure shows the same alert as
    /// the Open command, so a damaged file handed in from outside is not passed over in silence. Signed
    /// out, the Folio stays parked until the sign-in.
    void openPendingFolio();

    /// A Folio file URL is parked and opened; "corvaneview://new-folio?path=…" naming an existing file or
    /// folder starts a new Folio and imports it (after the sign-in when nobody is signed in); anything
    /// else is ignored silently.
    void handleOpenURL(const QUrl& url);
    /// Parks the first Folio file of `urls` and opens it; the rest is ignored.
    void openDocuments(const QList<QUrl>& urls);
    /// Hands command-line arguments (file paths or URLs) to `handleOpenURL` / `openDocuments`.
    void openArguments(const QStringList& arguments);

    /// True when `url` is a local file whose extension is the Folio extension in any case.
    static bool isFolioFile(const QUrl& url);

private:
    bool hasWorkToSave() const;
    /// Photos or cart work that its Folio file lacks: changed since the last save, or never saved to a file.
    bool hasUnsavedWork() const;
    /// Where "Save" writes: the Folio's file (unless `saveAs`), else what the save panel gives; none when
    /// the panel is cancelled.
    std::optional<QString> chooseSaveTarget(bool saveAs);
    FolioSaveOutcome writeFolio(const QString& path);
    /// Asks "Save", "Don't Save" or "Cancel": true to go on ("Save" only once the save completed).
    bool askToSaveFirst(const QString& message, const QString& informative);
    /// Steps of the new-folio link once the URL is known good: front, prompt, new Folio, import.
    void startFolioFrom(const QString& path);
    /// Runs `work` now when signed in and no other step or file operation is under way, else once they
    /// are over and at the next sign-in: handed-in steps run one at a time, in the order handed in.
    void whenSignedIn(std::function<void()> work);
    void runWaiting();
    /// Calls `op` (a save or open of `m_ops`) on `path`: its failure when it failed or there is none. What
    /// is handed in while it waits for its file queues behind it instead of running inside the wait.
    store::FolioFileResult runFileOp(const std::function<store::FolioFileResult(const QString&)>& op,
                                     const QString& path);
    /// Opens `path`, telling the user when it cannot be opened, and why.
    void openFolio(const QString& path);

    FolioFileOps m_ops;
    SignInGate& m_gate;
    PendingOpen m_pending;
    std::deque<std::function<void()>> m_waiting;
    int m_busy = 0;  ///< handed-in steps and file operations under way
    bool m_sessionFinished = false;
    QPointer<store::FolioDocument> m_store;
    RunningImport m_import;
    std::function<void()> m_activate;
};

}  // namespace corvane::app
