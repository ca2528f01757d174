// Saving the working state: the debounced save of "globals.json" and "library.json" on the save queue, the
// flush before quitting, and the single-file writes. Snapshots are taken on the main thread; encoding and
// writing happen on the save queue, which is serial, so the newest snapshot is always the one left on disk.
#include "model/Json.h"
#include "store/FolioDocument.h"

#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "platform/AtomicWrite.h"
#include "store/core/AtomicFile.h"
#include "store/core/StoreRecords.h"
#include "store/core/SaveQueue.h"
#include "store/core/SyncAdoptionWrites.h"
#include "store/folio/FolioRecordMeasure.h"

namespace corvane::store {
namespace {

using Reporter = std::function<void(const QString&, const QString&, const QString&)>;

/// Logs "Corvane: <operation> failed: <error>" and reports it.
void reportFailure(const QString& operation, const QString& error, const Reporter& report) {
    platform::logLine(QStringLiteral("Corvane: ") + operation + QStringLiteral(" failed: ") + error);
    report(QStringLiteral("error"), operation + QStringLiteral(" failed"), error);
}

/// Encodes and writes one working file. Returns why the file was not written (naming it), or none. A failure is
/// logged and reported, unless it is `standing`: a write tried again that fails as the one before it did is the
/// same failure, told once.
template <class Record>
std::optional<QString> writeRecord(const Record& record, const QString& path, const QString& operation,
                                   const Reporter& report, const std::optional<QString>& standing = std::nullopt) {
    QString failure;
    QString told;
    if (auto bytes = json::serialize(record); !bytes) {
        told = bytes.error().text();
        failure = platform::writeFailureText(path, told);
    } else if (auto written = writeFileAtomically(path, *bytes); !written) {
        told = failure = written.error();
    } else {
        return std::nullopt;
    }
    if (failure != standing) reportFailure(operation, told, report);
    return failure;
}

/// How the two writes of one working-state save ended: why each failed, or none.
struct WorkingWrites {
    std::optional<QString> globals;
    std::optional<QString> library;
};

}  // namespace

FolioData FolioDocument::folioSnapshot() const {
    const PhotoLibrary& photos = *m_photos;
    FolioData folio;
    folio.items = photos.items();
    folio.shuffledOrder = photos.shuffledOrder();
    folio.customerNickname = m_orders->customerNickname();
    folio.folioTags = photos.folioTags();
    folio.savedDesigns = m_orders->savedDesigns();
    folio.orders = m_orders->orders();
    folio.activeOrderID = m_orders->activeOrderID();
    folio.revision = revision();
    folio.folioFileRevision = m_folioFileRevision;
    folio::fillSingleCustomerFields(folio);
    return folio;
}

FolioData FolioDocument::workingSnapshot() const {
    FolioData folio = folioSnapshot();
    folio.items = m_photos->itemsToSave();
    return folio;
}

Globals FolioDocument::globalsSnapshot() const {
    const StudioCatalogue& catalogue = *m_catalogue;
    return Globals{catalogue.settings(), catalogue.frames(), catalogue.customLayouts()};
}

void FolioDocument::scheduleSave() {
    ++m_revision;
    m_saveDebounce.start();
}

std::optional<QString> FolioDocument::writeGlobalsFile(const Globals& globals) const {
    return writeRecord(globals, platform::DataFolders::globalsFile(), QStringLiteral("saveGlobals"),
                       m_hooks.reportError);
}

std::optional<QString> FolioDocument::writeLibraryFile(const FolioData& folio) const {
    return writeRecord(folio, platform::DataFolders::libraryFile(), QStringLiteral("saveLibrary"), m_hooks.reportError);
}

void FolioDocument::noteWorkingFileWrite(WorkingFile file, std::uint64_t number, std::optional<QString> failure) {
    const bool globals = file == WorkingFile::globals;
    std::uint64_t& noted = globals ? m_globalsWriteNoted : m_libraryWriteNoted;
    if (number < noted) return;
    noted = number;
    if (!globals && !failure) m_copyOnDisk = true;
    (globals ? m_globalsWriteFailure : m_libraryWriteFailure) = std::move(failure);
}

void FolioDocument::publishWorkingFilesFailure() {
    // Tried again by itself while a failure stands: room may come back with no change to save, and a change that
    // is not on the disk must not wait for the next one (or be lost at a quit).
    const std::optional<QString> pictures = m_orders->unwrittenPicturesFailure();
    if (m_globalsWriteFailure || m_libraryWriteFailure || pictures)
        m_saveRetry.start();
    else
        m_saveRetry.stop();
    // The Folio's own file first: it is the work that cannot be had back from anywhere else; nor can a cart
    // line's picture, drawn from a design that has moved on.
    std::optional<QString> shown = m_libraryWriteFailure ? m_libraryWriteFailure
                                   : pictures            ? pictures
                                                         : m_globalsWriteFailure;
    if (shown == m_workingFilesFailure) return;
    m_workingFilesFailure = std::move(shown);
    Q_EMIT workingFilesFailureChanged();
}

void FolioDocument::performSave(bool wait) { saveWorkingFiles(wait); }

void FolioDocument::retryFailedWrites() {
    m_orders->writeUnwrittenPictures(false);
    if (m_globalsWriteFailure || m_libraryWriteFailure) retryFailedSave(false);
}

void FolioDocument::retryFailedSave(bool wait) {
    // A save already asked for writes both files anyway, and re-arms the retry if it fails.
    if (!wait && m_saveDebounce.isActive()) return;
    saveWorkingFiles(wait, m_globalsWriteFailure, m_libraryWriteFailure);
}

void FolioDocument::saveWorkingFiles(bool wait, const std::optional<QString>& standingGlobals,
                                     const std::optional<QString>& standingLibrary) {
    m_saveDebounce.stop();
    // Both snapshots are plain values: the queue never touches the store.
    auto outcome = std::make_shared<WorkingWrites>();
    auto job = [globals = globalsSnapshot(), folio = workingSnapshot(),
                globalsPath = platform::DataFolders::globalsFile(), libraryPath = platform::DataFolders::libraryFile(),
                report = m_hooks.reportError, outcome, standingGlobals, standingLibrary] {
        outcome->globals = writeRecord(globals, globalsPath, QStringLiteral("saveGlobals"), report, standingGlobals);
        outcome->library = writeRecord(folio, libraryPath, QStringLiteral("saveLibrary"), report, standingLibrary);
    };
    const bool wasDirty = m_catalogue->globalsDirty();
    m_catalogue->setGlobalsDirty(false);
    const auto written = [this, outcome, wasDirty, number = nextWorkingWrite()] {
        noteWorkingFileWrite(WorkingFile::globals, number, outcome->globals);
        noteWorkingFileWrite(WorkingFile::library, number, outcome->library);
        publishWorkingFilesFailure();
        if (!wasDirty) return;
        // Settings that are not in their file are not saved: the next save writes them and tells sync then.
        if (outcome->globals) {
            m_catalogue->setGlobalsDirty(true);
            return;
        }
        // Changed again since this snapshot: the save already asked for tells sync once that is written.
        if (!m_catalogue->globalsDirty()) m_catalogue->notifyGlobalsSaved();
    };
    if (wait) {
        m_saveQueue->enqueueAndWait(std::move(job));
        written();
        return;
    }
    // Told on the main thread once both files are written; a document gone by then drops the call.
    ++m_writeOutcomesAwaited;
    m_saveQueue->enqueue([this, job = std::move(job), written] {
        job();
        QMetaObject::invokeMethod(
            this,
            [this, written] {
                --m_writeOutcomesAwaited;
                written();
            },
            Qt::QueuedConnection);
    });
}

void FolioDocument::flushPendingSave() {
    // Pictures still being drawn for cart lines and designs are part of what is saved: their paths land in
    // the records (and ask for the save) when they are delivered.
    m_orders->finishPictures();
    // Before the working files, so that they name the pictures placed now.
    m_orders->writeUnwrittenPictures(true);
    if (m_saveDebounce.isActive()) {
        performSave(true);
    } else if (m_globalsWriteFailure || m_libraryWriteFailure || m_writeOutcomesAwaited > 0) {
        // A write that failed is tried again, with the state as it is now: before a quit, this is the last
        // chance to keep what it held. So is a write whose outcome is still on its way to the main thread,
        // which a wait on the queue would not bring: the caller learns how the files stand from this one.
        retryFailedSave(true);
    } else {
        m_saveQueue->drain();
    }
}

void FolioDocument::saveLibrary() {
    std::optional<QString> failure;
    const std::uint64_t number = nextWorkingWrite();
    m_saveQueue->enqueueAndWait([&, folio = workingSnapshot()] { failure = writeLibraryFile(folio); });
    noteWorkingFileWrite(WorkingFile::library, number, std::move(failure));
    publishWorkingFilesFailure();
}

void FolioDocument::queueLibraryWrite() { queueLibraryWrite({}); }

void FolioDocument::queueLibraryWrite(std::function<void(bool written)> ended) {
    ++m_writeOutcomesAwaited;
    m_saveQueue->enqueue([this, folio = workingSnapshot(), number = nextWorkingWrite(), ended = std::move(ended)] {
        QMetaObject::invokeMethod(
            this,
            [this, number, failure = writeLibraryFile(folio), ended] {
                --m_writeOutcomesAwaited;
                noteWorkingFileWrite(WorkingFile::library, number, failure);
                publishWorkingFilesFailure();
                if (ended) ended(!failure);
            },
            Qt::QueuedConnection);
    });
}

void FolioDocument::nameCopyOnDisk() {
    if (!m_copyOnDisk) queueLibraryWrite();
}

void FolioDocument::saveGlobals() {
    std::optional<QString> failure;
    const std::uint64_t number = nextWorkingWrite();
    m_saveQueue->enqueueAndWait([&, globals = globalsSnapshot()] { failure = writeGlobalsFile(globals); });
    noteWorkingFileWrite(WorkingFile::globals, number, std::move(failure));
    publishWorkingFilesFailure();
}

void FolioDocument::queueGlobalsWrite(std::shared_ptr<const SyncPayload> payload,
                                      std::function<void(const char*)> written) {
    // The record is made and encoded on the queue's thread, from the shared value.
    m_saveQueue->enqueue([payload = std::move(payload), path = platform::DataFolders::globalsFile(),
                          report = m_hooks.reportError, written = std::move(written)] {
        const std::optional<QString> failure =
            writeRecord(Globals{payload->settings, payload->frames, payload->customLayouts}, path,
                        QStringLiteral("saveGlobals"), report);
        if (written && !failure) written("globals");
    });
}

void FolioDocument::queueSyncAdoption(SyncAdoptionWrites writes, std::function<void(const char*)> written,
                                      std::function<void(const SyncWriteOutcome&)> done) {
    m_saveQueue->enqueue([writes = std::move(writes), written = std::move(written), done = std::move(done),
                          prefs = m_hooks.preferences, report = m_hooks.reportError] {
        const SyncWriteOutcome outcome = writeSyncAdoption(
            writes, *prefs,
            [&](const QString& operation, const QString& error) { reportFailure(operation, error, report); }, written);
        if (done) done(outcome);
    });
}

}  // namespace corvane::store
