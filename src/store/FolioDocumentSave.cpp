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
#include "store/core/AtomicFile.h"
#include "store/core/StoreRecords.h"
#include "store/core/SaveQueue.h"
#include "store/core/SyncAdoptionWrites.h"

namespace corvane::store {
namespace {

using Reporter = std::function<void(const QString&, const QString&, const QString&)>;

/// Logs "Corvane: <operation> failed: <error>" and reports it.
void reportFailure(const QString& operation, const QString& error, const Reporter& report) {
    platform::logLine(QStringLiteral("Corvane: ") + operation + QStringLiteral(" failed: ") + error);
    report(QStringLiteral("error"), operation + QStringLiteral(" failed"), error);
}

/// Writes already encoded bytes; a failure is logged and reported. Returns whether the file was written.
bool writeBytes(const QByteArray& bytes, const QString& path, const QString& operation, const Reporter& report) {
    if (auto written = writeFileAtomically(path, bytes); !written) {
        reportFailure(operation, written.error(), report);
        return false;
    }
    return true;
}

/// Encodes and writes one working file; a failure is logged and reported. Returns whether the file was written.
template <class Record>
bool writeRecord(const Record& record, const QString& path, const QString& operation, const Reporter& report) {
    auto bytes = json::serialize(record);
    if (!bytes) {
        reportFailure(operation, bytes.error().text(), report);
        return false;
    }
    return writeBytes(*bytes, path, operation, report);
}

}  // namespace

FolioData FolioDocument::folioSnapshot() const {
    const PhotoLibrary& photos = *m_photos;
    const auto& orders = m_orders->orders();
    const CustomerOrder first = orders.empty() ? CustomerOrder{} : orders.front();
    FolioData folio;
    folio.items = photos.items();
    folio.shuffledOrder = photos.shuffledOrder();
    folio.cart = first.cart;
    folio.orderNotes = first.orderNotes;
    folio.priceAdjustment = first.priceAdjustment;
    folio.customerName = first.customerName;
    folio.customerEmail = first.customerEmail;
    folio.customerNickname = m_orders->customerNickname();
    folio.folioTags = photos.folioTags();
    folio.savedDesigns = m_orders->savedDesigns();
    folio.payments = first.payments;
    folio.orders = orders;
    folio.activeOrderID = m_orders->activeOrderID();
    return folio;
}

Globals FolioDocument::globalsSnapshot() const {
    const StudioCatalogue& catalogue = *m_catalogue;
    return Globals{catalogue.settings(), catalogue.frames(), catalogue.customLayouts()};
}

void FolioDocument::scheduleSave() { m_saveDebounce.start(); }

void FolioDocument::writeGlobalsFile(const Globals& globals) const {
    writeRecord(globals, platform::DataFolders::globalsFile(), QStringLiteral("saveGlobals"), m_hooks.reportError);
}

void FolioDocument::writeLibraryFile(const FolioData& folio) const {
    writeRecord(folio, platform::DataFolders::libraryFile(), QStringLiteral("saveLibrary"), m_hooks.reportError);
}

void FolioDocument::performSave(bool wait) {
    m_saveDebounce.stop();
    // Both snapshots are plain values: the queue never touches the store.
    auto job = [globals = globalsSnapshot(), folio = folioSnapshot(), globalsPath = platform::DataFolders::globalsFile(),
                libraryPath = platform::DataFolders::libraryFile(), report = m_hooks.reportError] {
        writeRecord(globals, globalsPath, QStringLiteral("saveGlobals"), report);
        writeRecord(folio, libraryPath, QStringLiteral("saveLibrary"), report);
    };
    const bool wasDirty = m_catalogue->globalsDirty();
    m_catalogue->setGlobalsDirty(false);
    if (wait)
        m_saveQueue->enqueueAndWait(std::move(job));
    else
        m_saveQueue->enqueue(std::move(job));
    if (wasDirty) m_catalogue->notifyGlobalsSaved();
}

void FolioDocument::flushPendingSave() {
    // Pictures still being drawn for cart lines and designs are part of what is saved: their paths land in
    // the records (and ask for the save) when they are delivered.
    m_orders->finishPictures();
    if (m_saveDebounce.isActive()) {
        m_saveDebounce.stop();
        performSave(true);
    } else {
        m_saveQueue->drain();
    }
}

void FolioDocument::saveLibrary() {
    m_saveQueue->enqueueAndWait([this, folio = folioSnapshot()] { writeLibraryFile(folio); });
}

void FolioDocument::saveGlobals() {
    m_saveQueue->enqueueAndWait([this, globals = globalsSnapshot()] { writeGlobalsFile(globals); });
}

void FolioDocument::queueGlobalsWrite(std::shared_ptr<const SyncPayload> payload,
                                      std::function<void(const char*)> written) {
    // The record is made and encoded on the queue's thread, from the shared value.
    m_saveQueue->enqueue([payload = std::move(payload), path = platform::DataFolders::globalsFile(),
                          report = m_hooks.reportError, written = std::move(written)] {
        writeRecord(Globals{payload->settings, payload->frames, payload->customLayouts}, path,
                    QStringLiteral("saveGlobals"), report);
        if (written) written("globals");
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
