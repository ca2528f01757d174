#include "app/shell/FolioCommands.h"

#include "app/shell/SaveFailureNotice.h"
#include "app/shell/SignInGate.h"
#include "platform/FileChooser.h"
#include "platform/Prompter.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/FolioDocument.h"
#include "ui/JobSheet.h"

#include <QFileInfo>
#include <QUrlQuery>

#include <algorithm>
#include <utility>

namespace corvane::app {

namespace {

using platform::Prompt;
using platform::PromptButton;
using platform::Prompter;
using platform::PromptRole;

/// "Save", "Don't Save", "Cancel": the buttons of both save prompts, in that order.
Prompt savePrompt(const QString& message, const QString& informative) {
    Prompt prompt;
    prompt.message = message;
    prompt.informativeText = informative;
    prompt.buttons = {PromptButton{QStringLiteral("Save"), PromptRole::Default},
                      PromptButton{QStringLiteral("Don't Save"), PromptRole::Normal},
                      PromptButton{QStringLiteral("Cancel"), PromptRole::Cancel}};
    return prompt;
}

/// The Folio alert: `lead` ("The Folio could not be saved."), then the reason when there is one.
void informFolio(const QString& lead, const QString& reason = {}) {
    const QString text = reason.isEmpty() ? lead : lead + QLatin1Char(' ') + reason;
    Prompter::instance().inform(QStringLiteral("Folio"), text, platform::PromptStyle::Warning);
}

/// The alert after an open that kept photos it could not read: which ones (the first ten, then how many
/// more), and what became of them.
QString unreadablePhotosText(const QStringList& names) {
    constexpr qsizetype kNamed = 10;
    QStringList quoted;
    for (const QString& name : names.first(std::min(kNamed, names.size())))
        quoted.append(QStringLiteral("\u201C%1\u201D").arg(name));
    QString list = quoted.join(QStringLiteral(", "));
    if (names.size() > kNamed) list += QStringLiteral(" and %1 more").arg(names.size() - kNamed);
    if (names.size() == 1)
        return QStringLiteral(
                   "1 photo of this Folio could not be read: %1. Its picture is not in the file and its original "
                   "could not be read on this computer. It stays in the Folio, shown as missing.")
            .arg(list);
    return QStringLiteral(
               "%1 photos of this Folio could not be read: %2. Their pictures are not in the file and their "
               "originals could not be read on this computer. They stay in the Folio, shown as missing.")
        .arg(QString::number(names.size()), list);
}

/// The Folio alert after a save whose file lacks something; nothing when it lacks nothing.
void informOfSavedNotes(const store::FolioFileNotes& notes) {
    if (const QString text = store::savedFolioNotesText(notes); !text.isEmpty()) informFolio(text);
}

/// Runs one Folio file job of the store while a sheet shows its progress; its result.
store::FolioFileResult runFolioJob(
    const QString& title,
    const std::function<std::shared_ptr<jobs::Job>(std::function<void(store::FolioFileResult)>)>& start) {
    // A job whose document went away never delivers: that counts as a failure without a reason.
    store::FolioFileResult result = std::unexpected(store::FolioFileError{});
    ui::waitForJobs(title, {start([&result](store::FolioFileResult ended) { result = std::move(ended); })});
    return result;
}

}  // namespace

FolioFileOps storeFolioOps(store::FolioDocument& store) {
    FolioFileOps ops;
    ops.saveFolioTo = [&store](const QString& path) {
        return runFolioJob(QStringLiteral("Saving the Folio…"),
                           [&](auto done) { return store.startSaveFolio(path, std::move(done)); });
    };
    ops.openFolioPackage = [&store](const QString& path) {
        return runFolioJob(QStringLiteral("Opening the Folio…"),
                           [&](auto done) { return store.startOpenFolio(path, std::move(done)); });
    };
    ops.newFolio = [&store] { store.newFolio(); };
    ops.importPhotos = [&store](const QStringList& paths) { store.photoLibrary().importPhotos(paths); };
    return ops;
}

FolioCommands::FolioCommands(FolioFileOps ops, SignInGate& gate, QObject* parent)
    : QObject(parent), m_ops(std::move(ops)), m_gate(gate) {
    connect(&gate, &SignInGate::changed, this, [this](bool signedIn) {
        if (signedIn) runWaiting();
    });
}

void FolioCommands::setStore(store::FolioDocument* store) {
    m_store = store;
    m_import.setStore(store);
}

void FolioCommands::whenSignedIn(std::function<void()> work) {
    m_waiting.push_back(std::move(work));
    runWaiting();
}

void FolioCommands::runWaiting() {
    // A save or an open waits for its file with the event loop running, so a file handed in meanwhile (a
    // second launch) arrives inside that wait: it runs after the step under way, never within it, so opens
    // follow one another in the order they were asked for. Signed out, the rest waits for the next sign-in.
    if (m_busy > 0) return;
    ++m_busy;
    while (m_gate.isOpen() && !m_waiting.empty()) {
        const std::function<void()> work = std::move(m_waiting.front());
        m_waiting.pop_front();
        work();
    }
    --m_busy;
}

store::FolioFileResult FolioCommands::runFileOp(const std::function<store::FolioFileResult(const QString&)>& op,
                                                const QString& path) {
    if (!op) return std::unexpected(store::FolioFileError{});
    ++m_busy;
    store::FolioFileResult ok = op(path);
    // Outside a handed-in step (a menu command), what queued meanwhile runs once the command is over.
    if (--m_busy == 0 && !m_waiting.empty())
        QMetaObject::invokeMethod(this, &FolioCommands::runWaiting, Qt::QueuedConnection);
    return ok;
}

store::FolioDocument* FolioCommands::store() const { return m_store.data(); }

bool FolioCommands::isFolioFile(const QUrl& url) {
    return url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().toLower() == folioExtension;
}

bool FolioCommands::hasWorkToSave() const {
    return m_store && (!m_store->photoLibrary().items().empty() || m_store->orderBook().hasCartItems());
}

std::optional<QString> FolioCommands::chooseSaveTarget(bool saveAs) {
    if (!saveAs && m_store && m_store->currentFolioURL()) return *m_store->currentFolioURL();
    platform::SaveRequest request;
    request.message = QStringLiteral("Save this Folio (images, frames, cart and settings)");
    request.suggestedName = QStringLiteral("Untitled.cvf");
    request.extensions = {folioExtension};
    request.kind = platform::FileKind::folios;
    const std::optional<QString> path = platform::FileChooser::instance().chooseToSave(request);
    if (!path || path->isEmpty()) return std::nullopt;
    return path;
}

FolioSaveOutcome FolioCommands::writeFolio(const QString& path) {
    const store::FolioFileResult saved = runFileOp(m_ops.saveFolioTo, path);
    if (saved) {
        informOfSavedNotes(*saved);
        return FolioSaveOutcome::saved;
    }
    return saved.error().canceled ? FolioSaveOutcome::cancelled : FolioSaveOutcome::failed;
}

FolioSaveOutcome FolioCommands::saveFolio() {
    const std::optional<QString> path = chooseSaveTarget(false);
    return path ? writeFolio(*path) : FolioSaveOutcome::cancelled;
}

void FolioCommands::runFolioSaveCommand(bool saveAs) {
    const std::optional<QString> path = chooseSaveTarget(saveAs);
    if (!path) return;
    const store::FolioFileResult saved = runFileOp(m_ops.saveFolioTo, *path);
    if (saved)
        informOfSavedNotes(*saved);
    else if (!saved.error().canceled)
        informFolio(QStringLiteral("The Folio could not be saved."), saved.error().reason);
}

bool FolioCommands::askToSaveFirst(const QString& message, const QString& informative) {
    switch (Prompter::instance().ask(savePrompt(message, informative))) {
        case 0:
            return saveFolio() == FolioSaveOutcome::saved;
        case 1:
            return true;
        default:
            return false;
    }
}

bool FolioCommands::hasUnsavedWork() const {
    if (!m_store) return false;
    // A viewing never written to a Folio file is unsaved work however clean it looks: the working copy kept
    // between launches is all there is of it. The changed flag is kept across launches as well, but a viewing
    // left by an older version, which did not keep it, comes back unmarked.
    if (!m_store->folioDirty() && m_store->currentFolioURL()) return false;
    return hasWorkToSave();
}

bool FolioCommands::confirmSaveBefore(const QString& action) {
    if (!hasUnsavedWork()) return true;
    return askToSaveFirst(
        QStringLiteral("Save the current Folio?"),
        QStringLiteral("You have unsaved photo and cart work. Save it before ") + action + QLatin1Char('?'));
}

bool FolioCommands::confirmQuit() {
    if (!m_store) return true;
    // Also writes again what a save could not write before; what still cannot be written is asked about first.
    m_store->flushPendingSave();
    if (!SaveFailureNotice::confirmQuit(*m_store)) return false;
    const bool importing = m_import.isRunning();
    // Asked only when quitting would lose something: work changed since its last save, a viewing never saved
    // to a Folio file, or photos still arriving. A Folio just saved quits without a word.
    if (!hasUnsavedWork() && !importing) return true;
    QString informative = m_store->folioDirty()
                              ? QStringLiteral("You have unsaved photo and cart work in this Folio.")
                              : QStringLiteral("Save this viewing's photos and cart as a Folio before quitting.");
    // The import goes on behind the prompt: "Cancel" keeps it running.
    if (importing) informative += QLatin1Char(' ') + m_import.quitPromptText();
    const Prompt prompt = savePrompt(QStringLiteral("Save the current Folio before quitting?"), informative);
    switch (Prompter::instance().ask(prompt)) {
        case 0: {
            const std::optional<QString> target = chooseSaveTarget(false);
            if (!target) return false;
            // Stopped before the write, so that the Folio file and the viewing kept for the next launch hold
            // the same photos.
            m_import.stopForQuit();
            if (writeFolio(*target) == FolioSaveOutcome::saved) return true;
            // Not quitting after all: what the stopped import brought in is told now, not at the next launch.
            if (m_store) RunningImport::tellNote(m_store->preferences());
            return false;
        }
        case 1:
            return true;
        default:
            return false;
    }
}

void FolioCommands::finishSession() {
    if (std::exchange(m_sessionFinished, true)) return;
    m_import.stopForQuit();
    if (m_ops.finishSession) m_ops.finishSession();
}

void FolioCommands::newFolioCommand() {
    if (!confirmSaveBefore(QStringLiteral("starting a new Folio"))) return;
    if (m_ops.newFolio) m_ops.newFolio();
}

void FolioCommands::openFolioCommand() {
    platform::OpenRequest request;
    request.message = QStringLiteral("Open a Corvane Folio (.cvf)");
    request.extensions = {folioExtension};
    request.kind = platform::FileKind::folios;
    const QStringList chosen = platform::FileChooser::instance().chooseToOpen(request);
    if (chosen.isEmpty()) return;
    if (!confirmSaveBefore(QStringLiteral("opening another Folio"))) return;
    openFolio(chosen.first());
}

void FolioCommands::openFolio(const QString& path) {
    const store::FolioFileResult opened = runFileOp(m_ops.openFolioPackage, path);
    if (!opened) {
        if (!opened.error().canceled)
            informFolio(QStringLiteral("That file could not be opened as a Folio."), opened.error().reason);
    } else {
        if (!opened->unreadablePhotos.isEmpty()) informFolio(unreadablePhotosText(opened->unreadablePhotos));
        if (const QString shortened = store::openedFolioShortenedText(*opened); !shortened.isEmpty())
            informFolio(shortened);
    }
}

void FolioCommands::openPendingFolio() {
    // Signed out it stays parked; the sign-in opens it.
    if (!m_gate.isOpen()) return;
    const std::optional<QString> path = m_pending.take();
    if (!path) return;
    if (!confirmSaveBefore(QStringLiteral("opening this Folio"))) return;
    openFolio(*path);
}

void FolioCommands::handleOpenURL(const QUrl& url) {
    if (isFolioFile(url)) {
        openDocuments({url});
        return;
    }
    if (url.scheme() != QLatin1String("corvaneview") || url.host() != QLatin1String("new-folio")) return;
    if (!url.hasQuery()) return;
    const QUrlQuery query(url);
    if (!query.hasQueryItem(QStringLiteral("path"))) return;
    // The first "path" item only, fully percent-decoded.
    const QString path = query.allQueryItemValues(QStringLiteral("path"), QUrl::FullyDecoded).value(0);
    if (path.isEmpty() || !QFileInfo::exists(path)) return;
    whenSignedIn([this, path] { startFolioFrom(path); });
}

void FolioCommands::startFolioFrom(const QString& path) {
    if (m_activate) m_activate();
    if (!confirmSaveBefore(QStringLiteral("starting a new Folio"))) return;
    if (m_ops.newFolio) m_ops.newFolio();
    if (m_ops.importPhotos) m_ops.importPhotos({path});
}

void FolioCommands::openDocuments(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        if (!isFolioFile(url)) continue;
        m_pending.setUrl(url.toLocalFile());
        whenSignedIn([this] { openPendingFolio(); });
        return;
    }
}

void FolioCommands::openArguments(const QStringList& arguments) {
    QList<QUrl> files;
    for (const QString& argument : arguments) {
        const QUrl asUrl(argument, QUrl::StrictMode);
        if (asUrl.isValid() && asUrl.scheme() == QLatin1String("corvaneview")) {
            handleOpenURL(asUrl);
        } else if (asUrl.isValid() && asUrl.isLocalFile()) {
            files.append(asUrl);
        } else {
            files.append(QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath()));
        }
    }
    if (!files.isEmpty()) openDocuments(files);
}

}  // namespace corvane::app
