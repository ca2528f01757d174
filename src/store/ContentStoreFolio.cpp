// Folio files: the explicit save, opening a Folio file (zipped, or the older plain JSON), and starting a new
// empty Folio. All on the main thread; the archive work itself is in store/folio.
#include "store/ContentStore.h"

#include "platform/Log.h"
#include "store/core/AtomicFile.h"
#include "store/core/StoreRecords.h"
#include "store/folio/FolioArchive.h"
#include "store/folio/FolioAssets.h"
#include "store/folio/FolioWriter.h"

#include <QFileInfo>

namespace corvane::store {

FolioWriteJob ContentStore::makeFolioWriteJob(const QString& path) const {
    return FolioWriteJob::make(folioSnapshot(), path);
}

void ContentStore::adoptFolioFile(const QString& path, Date now, Date savedAt) {
    setCurrentFolioURL(path);
    m_folioDirty = false;
    m_lastAutosave = now;
    setLastSavedAt(savedAt);
}

bool ContentStore::saveFolio(const QString& path) {
    // Run on the main thread: the user waits for an explicit save.
    if (writeFolioPackage(makeFolioWriteJob(path)) != FolioWriteOutcome::written) return false;
    const Date now = Date::fromDateTime(folioNow());
    adoptFolioFile(path, now, now);
    return true;
}

bool ContentStore::openFolioPackage(const QString& path) {
    std::optional<FolioData> folio;
    if (auto archive = folio::FolioArchiveReader::open(path)) {
        if (auto manifest = json::parse<FolioData>((*archive)->manifest())) {
            folio = std::move(*manifest);
            folio::relinkFolio(*folio, **archive);
        }
    } else if (archive.error().error == folio::ArchiveError::unsafe) {
        platform::logLine(QStringLiteral("Corvane: openFolio refused: ") + archive.error().detail);
        return false;
    }
    if (!folio) {
        // An older Folio file is the record itself, applied as written.
        auto bytes = readWholeFile(path);
        if (!bytes) return false;
        auto plain = json::parse<FolioData>(*bytes);
        if (!plain) return false;
        folio = std::move(*plain);
    }
    applyFolio(*folio);
    saveLibrary();
    const Date now = Date::fromDateTime(folioNow());
    const QDateTime modified = QFileInfo(path).lastModified();
    adoptFolioFile(path, now, modified.isValid() ? Date::fromDateTime(modified) : now);
    return true;
}

void ContentStore::newFolio() {
    cancelImports();
    writeBackup();
    setItems({});
    setShuffledOrder({});
    setFolioTags({});
    setSavedDesigns({});
    setDesignsReloadToken(m_designsReloadToken + 1);
    setCurrentFolioURL(std::nullopt);
    m_bucketingStarted = false;
    m_folioDirty = false;
    setLastSavedAt(std::nullopt);
    for (const CustomerOrder& order : m_orders)
        for (const CartItem& line : order.cart) line.removeThumbnailFile();
    CustomerOrder fresh;
    const QUuid id = fresh.id;
    setOrders({std::move(fresh)});
    setActiveOrderID(id);
    resetActiveOrder();
}

}  // namespace corvane::store
