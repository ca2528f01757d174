// Folio files: the explicit save, opening a Folio file (zipped, or the older plain JSON), and starting a new
// empty Folio. The file work runs as jobs off the main thread; the store takes the result back on it.
#include "store/FolioDocument.h"

#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"

#include "jobs/Job.h"
#include "store/core/SaveQueue.h"
#include "store/core/ShortenedTexts.h"
#include "store/core/StoreRecords.h"
#include "store/folio/FolioReader.h"
#include "store/folio/FolioWriter.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"

#include <QFileInfo>
#include <QHash>

namespace corvane::store {
namespace {

/// The photos take the display copies a save made again for them, those still without one; whether any did.
bool takeRemadeDisplayCopies(PhotoLibrary& photos, const std::vector<ImageItem>& remade) {
    if (remade.empty()) return false;
    const QString root = platform::DataFolders::dataRoot();
    const auto here = [&root](const QString& path) {
        return !path.isEmpty() && platform::isInsideFolder(path, root) && QFileInfo(path).isFile();
    };
    QHash<QUuid, const ImageItem*> byID;
    for (const ImageItem& photo : remade) byID.insert(photo.id, &photo);
    std::vector<ImageItem> items = photos.items();
    bool took = false;
    for (ImageItem& item : items) {
        const ImageItem* made = byID.value(item.id);
        if (!made || here(item.displayPath)) continue;
        item.displayPath = made->displayPath;
        item.pixelWidth = made->pixelWidth;
        item.pixelHeight = made->pixelHeight;
        if (!here(item.thumbnailPath)) item.thumbnailPath = made->thumbnailPath;
        took = true;
    }
    if (took) photos.setItems(std::move(items));
    return took;
}

}  // namespace

FolioWriteJob FolioDocument::makeFolioWriteJob(const QString& path) const {
    FolioData folio = folioSnapshot();
    // Which Folio file this computer's working copy came from is no part of the file itself.
    folio.folioFileRevision.reset();
    return FolioWriteJob::make(std::move(folio), path);
}

void FolioDocument::adoptFolioFile(const QString& path, Date now, Date savedAt) {
    setCurrentFolioURL(path);
    m_lastAutosave = now;
    setLastSavedAt(savedAt);
}

std::shared_ptr<jobs::Job> FolioDocument::startSaveFolio(const QString& path,
                                                         std::function<void(FolioFileResult)> done) {
    // The file holds the Folio as it is now: a change made while it is written (an import's photos arriving)
    // marks the Folio changed again, and a failed write puts back what was unsaved before.
    m_orders->finishPictures();
    const bool wasDirty = m_folioDirty;
    setFolioDirty(false);
    nameCopyOnDisk();
    FolioWriteJob write = makeFolioWriteJob(path);
    write.remakeDisplayMax = PhotoLibrary::displayMaxPixels(m_catalogue->settings().displayMaxDimension);
    return startFolioWrite(
        std::move(write), jobs::JobPriority::interactive,
        [this, path, wasDirty, done = std::move(done)](const FolioWriteResult& result) {
            // Superseded: a later snapshot of this very file was written meanwhile (an
            // autosave), which holds everything this save was asked to keep.
            FolioFileResult saved;
            if (result.outcome == FolioWriteOutcome::written || result.outcome == FolioWriteOutcome::superseded) {
                const Date now = Date::fromDateTime(folioNow());
                adoptFolioFile(path, now, now);
                saved = FolioFileNotes{{}, result.tooLarge, result.leftOut};
                // The working copy names them too, so the photos show and the next save need not make them.
                if (takeRemadeDisplayCopies(*m_photos, result.remade)) queueLibraryWrite();
            } else {
                if (wasDirty) setFolioDirty(true);
                saved = std::unexpected(FolioFileError{result.outcome == FolioWriteOutcome::canceled, result.reason});
            }
            if (done) done(saved);
        });
}

bool FolioDocument::saveFolio(const QString& path) {
    bool saved = false;
    startSaveFolio(path, [&saved](const FolioFileResult& result) { saved = result.has_value(); })->finish();
    return saved;
}

std::shared_ptr<jobs::Job> FolioDocument::startOpenFolio(const QString& path,
                                                         std::function<void(FolioFileResult)> done) {
    // Pictures still being drawn belong to the Folio open now: they wait for the open's outcome, and go with
    // that Folio when the opened one takes its place.
    m_orders->holdPicturesForOpen();
    const int displayMax = PhotoLibrary::displayMaxPixels(m_catalogue->settings().displayMaxDimension);
    auto job = jobs::start(
        this, [path, displayMax](jobs::Job& job) { return readFolioPackage(path, displayMax, &job); },
        [this, path, done = std::move(done)](std::expected<OpenedFolio, folio::ArchiveFailure> opened) {
            m_orders->openEnded(opened.has_value());
            FolioFileResult result;
            if (opened) {
                applyFolio(opened->folio);
                m_photos->healMissingThumbnails();
                m_folioFileRevision = opened->folio.revision;
                ++m_revision;
                // Written behind the open, not waited for: the save queue keeps it in order with later saves,
                // and its sync to disk would hold the window until the unpacked files are on the disk.
                queueLibraryWrite();
                const Date now = Date::fromDateTime(folioNow());
                setFolioDirty(false);
                adoptFolioFile(path, now, opened->modified.isValid() ? Date::fromDateTime(opened->modified) : now);
                FolioFileNotes notes{std::move(opened->unreadablePhotos)};
                notes.shortenedNames = shortenedFieldNames(opened->shortenedTexts, shortenedOwnersOf(opened->folio));
                notes.shortenedTexts = std::move(opened->shortenedTexts);
                result = std::move(notes);
            } else {
                result = std::unexpected(
                    FolioFileError{opened.error().error == folio::ArchiveError::canceled, opened.error().reason()});
            }
            if (done) done(result);
        });
    m_folioJobs->track(job);
    return job;
}

bool FolioDocument::openFolioPackage(const QString& path) {
    bool opened = false;
    startOpenFolio(path, [&opened](const FolioFileResult& result) { opened = result.has_value(); })->finish();
    m_saveQueue->drain();
    return opened;
}

void FolioDocument::newFolio() {
    PhotoLibrary& photos = *m_photos;
    OrderBook& orders = *m_orders;
    photos.cancelImports();
    orders.finishPictures();
    // The backup carries the closing Folio's cart pictures, so they are deleted only once it is written.
    std::vector<CartItem> closingLines;
    for (const CustomerOrder& order : orders.orders())
        closingLines.insert(closingLines.end(), order.cart.begin(), order.cart.end());
    const auto backup = startBackup();
    photos.setItems({});
    photos.setShuffledOrder({});
    photos.setFolioTags({});
    m_orders->setSavedDesigns({});
    setCurrentFolioURL(std::nullopt);
    m_folioFileRevision.reset();
    m_bucketingStarted = false;
    setFolioDirty(false);
    setLastSavedAt(std::nullopt);
    const auto removePictures = [closingLines = std::move(closingLines)] {
        for (const CartItem& line : closingLines) line.removeThumbnailFile();
    };
    if (backup)
        backup->whenDelivered(removePictures);
    else
        removePictures();
    CustomerOrder fresh;
    const QUuid id = fresh.id;
    orders.setOrders({std::move(fresh)});
    orders.setActiveOrderID(id);
    orders.resetActiveOrder();
}

}  // namespace corvane::store
