#pragma once
// PhotoLibrary: the open Folio's photos, their running order, culling decisions, favourites, black and
// white, tags, crops, removal and import. A facet of FolioDocument, which owns it; lives on the main thread.
// Every operation assigns each value it changes once and then marks the Folio changed through the document;
// decisions go on the document's undo stack.

#include "model/IdHash.h"
#include "model/ImageItem.h"
#include "model/TagDef.h"
#include "store/photos/ImportJobList.h"
#include "store/photos/ImportReport.h"

#include <QHash>
#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::jobs {
class Job;
}

namespace corvane::store {

class FolioDocument;
struct CropFiles;

class PhotoLibrary : public QObject {
    Q_OBJECT

public:
    explicit PhotoLibrary(FolioDocument& document);
    ~PhotoLibrary() override;

    // ---- published state ------------------------------------------------------------------------------
    const std::vector<ImageItem>& items() const { return m_items; }
    void setItems(std::vector<ImageItem> items);
    const std::vector<TagDef>& folioTags() const { return m_folioTags; }
    void setFolioTags(std::vector<TagDef> tags);
    const std::vector<QUuid>& shuffledOrder() const { return m_shuffledOrder; }
    void setShuffledOrder(std::vector<QUuid> order);
    /// The newest import as a job of the jobs area, kept after it ended so that its figures can be read; none
    /// before the first import. While the chosen folders are walked it is the walk, which has no range; then
    /// it is the making of the photos, its range the files to import and its value the files finished as
    /// their photos are published. An import is under way while this job `isRunning()`; a cancelled import
    /// shows no progress. `importJobChanged` announces each of these steps and the import's end.
    const std::shared_ptr<jobs::Job>& importJob() const { return m_importJob; }
    /// True while the newest import is under way.
    bool isImportRunning() const;
    /// Makes `job` the newest import and announces it (a test stands a job of its own in for an import).
    void setImportJob(std::shared_ptr<jobs::Job> job);
    /// What the import that ended last made of its files (photos added, files skipped and why).
    const ImportReport& lastImport() const { return m_lastImport; }
    void setLastImport(ImportReport report);
    /// The photos the working files hold: `items`, then the imported photos on their way to it, which are
    /// shown only once a write of "library.json" that holds them has ended (a killed import loses none that
    /// was shown).
    std::vector<ImageItem> itemsToSave() const;

    /// Photos sorted by file name in the file manager's order; built on demand, dropped when items change (and
    /// sorted again only when a name changed or moved).
    const std::vector<ImageItem>& itemsByFilename();
    /// Sorts a caller's list of photos by file name in the file manager's order; ties keep their order.
    static void sortImageItemsByFilename(std::vector<ImageItem>& photos);

    // ---- operations (each marks the Folio changed and saves when it changed something) --------------------
    /// The global tags followed by the Folio's own, duplicates kept.
    std::vector<TagDef> allTags() const;
    /// The tags of `allTags()` the photo carries, in that order.
    std::vector<TagDef> tags(const ImageItem& photo) const;
    /// A new tag of this Folio with the first palette colour no tag uses yet.
    TagDef addFolioTag(const QString& name);
    /// A new uniformly random running order of every photo.
    void reshuffle();
    /// The photos in show order, then those the order does not name in `items` order; `items` when the
    /// order names none.
    std::vector<ImageItem> shuffledItems() const;
    /// Drag reordering of the show order: puts `dragged` just before `target` (last when `target` is absent).
    void moveInShowOrder(QUuid dragged, QUuid target);
    /// Sets the decision of the listed photos; the changed ones form one batch on the document's undo stack
    /// (100 kept). The first effective decision starts the document's autosave.
    void setDecision(Decision decision, std::vector<QUuid> photoIDs);
    /// Reverts the newest decision batch (photos removed since are skipped); false when there is none.
    bool undoDecision();
    void toggleFavorite(QUuid photoID);
    void toggleBlackAndWhite(QUuid photoID);
    void setBlackAndWhite(bool value, const IdSet& photoIDs);
    /// Adds the tag to the photo, or removes its first occurrence.
    void toggleTag(QUuid tagID, QUuid photoID);
    /// Renders a new display copy and thumbnail of the photo's original for `crop` (none: the full frame) on
    /// a worker thread; the photo takes them over on the main thread. Nothing happens without the original.
    /// The newest request of a photo wins, whichever finishes first: the result of a request superseded by a
    /// later one of the same photo is dropped and its files deleted, as are the files of a failed render.
    void applyCrop(std::optional<CropRect> crop, QUuid photoID);
    /// The crop's main-thread step: the photo takes the new files (near-full crops stored as none) and its old
    /// files are deleted; a photo removed meanwhile leaves the new files deleted instead.
    void commitCrop(const CropFiles& files, int pixelWidth, int pixelHeight);
    /// Waits for the crops still rendering and their results (tests and shutdown).
    void waitForCrops();
    /// Takes the photos out with their derived files inside the cache folder and their show-order entries;
    /// marks nothing (the document's removal does, once for every facet it changed).
    void removePhotos(const IdSet& photoIDs);
    /// Imports the JPEG files among the chosen files and folders that the Folio does not hold yet, in the
    /// background; says "Nothing new to import" when every one is held already.
    void importPhotos(const QStringList& chosen);
    /// Stops every running import at once; photos already published stay.
    void cancelImports();
    /// Remakes, off the main thread, the thumbnails that are missing beside an existing display copy.
    void healMissingThumbnails();
    /// The display maximum of the settings as a pixel count (at least 1).
    static int displayMaxPixels(std::int64_t setting);

Q_SIGNALS:
    void itemsChanged();
    void folioTagsChanged();
    void shuffledOrderChanged();
    /// An import started, moved on from walking the folders to making the photos, ended or was cancelled.
    void importJobChanged();
    void lastImportChanged();

private:
    class DecisionCommand;

    /// Announces `items` edited in place: the file-name cache goes and one change is published.
    void itemsEdited();
    /// Edits the first photo with `photoID` and publishes `items` once; false, publishing nothing, when none.
    bool editPhoto(QUuid photoID, const std::function<void(ImageItem&)>& edit);
    /// Gives the first photo with each listed id its decision, publishing `items` once when any changed.
    void assignDecisions(const std::vector<std::pair<QUuid, Decision>>& decisions);
    /// The import of the JPEG files a scan of the chosen files and folders found, on the main thread; `before`
    /// is the import that was the newest when the scan began.
    void importCollected(const QStringList& collected, const std::shared_ptr<jobs::Job>& before);

    /// One import's batch and finish steps on the main thread.
    void appendImported(std::vector<ImageItem> photos);
    void finishImport(const ImportReport& report);
    /// Queues the write of "library.json" that holds the held photos, unless one is under way.
    void writeHeldImports();
    /// The write of round `round` has ended: when `written`, its photos are shown, and the next write or a
    /// waiting end follows; otherwise they are held again and written anew later.
    void importedPhotosWritten(std::uint64_t round, bool written);
    /// A crop's render came back on the main thread (`size` none: it failed): the newest request of its photo
    /// is committed, any other result has its files deleted.
    void cropRendered(const CropFiles& files, std::optional<std::pair<int, int>> size);

    FolioDocument& m_document;
    std::vector<ImageItem> m_items;
    std::optional<std::vector<ImageItem>> m_filenameOrderedCache;
    /// The file-name order last sorted, as positions in `items`, and the names it was sorted from: an edit
    /// that leaves every name in its place keeps the order without sorting again.
    std::vector<std::size_t> m_filenameOrder;
    std::vector<QString> m_sortedNames;
    std::vector<TagDef> m_folioTags;
    std::vector<QUuid> m_shuffledOrder;
    std::shared_ptr<jobs::Job> m_importJob;
    ImportReport m_lastImport;
    // Imported photos on their way to `items`: those waiting for a write of "library.json", and those in the
    // write under way; the ends of imports that came meanwhile wait for them. A cancel starts a new round.
    std::vector<ImageItem> m_importHeld;
    std::vector<ImageItem> m_importWriting;
    bool m_importWriteQueued = false;
    std::vector<ImportReport> m_importEndsWaiting;
    std::uint64_t m_importRound = 0;
    static constexpr int kImportRetryDelayMs = 250;
    static constexpr int kImportRetryDelayMaxMs = 30'000;
    int m_importRetryDelayMs = kImportRetryDelayMs;  // the pause before a failed write of held photos is tried again
    ImportJobList m_imports;   // every import started, until cancelImports(); cancelled with the library
    int m_cropsRendering = 0;  // crops started and not yet back on the main thread
    /// Per photo with crops rendering: the number of its newest request and how many are still rendering.
    struct CropRequests {
        std::uint64_t newest = 0;
        int rendering = 0;
    };
    QHash<QUuid, CropRequests> m_cropRequests;
    std::uint64_t m_lastCropRequest = 0;
};

}  // namespace corvane::store
