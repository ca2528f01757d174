#pragma once
// ContentStore: the application's one observable model — the open Folio (photos, running order, tags,
// saved designs, customers' orders) and the studio's global settings, frames and custom layouts — with the
// debounced save of the two working files. One instance, created at start-up and living on the main thread;
// every published value has its own change signal, emitted on every assignment. An operation assigns each
// value it changes once, however many photos or lines it touches, so views bound through the list models
// (store/lists) repaint only the rows that changed. Operations take ids or values, never references into the
// store's own lists, which an operation may replace while it runs.
//
// The state and the operations live in a FolioDocument and its facets (PhotoLibrary, OrderBook,
// StudioCatalogue); this class forwards to them and announces their changes as its own signals, for the
// views that still bind the whole store.

#include "model/AppSettings.h"
#include "model/CustomLayout.h"
#include "model/CustomerOrder.h"
#include "model/Date.h"
#include "model/FrameStyle.h"
#include "model/IdHash.h"
#include "model/ImageItem.h"
#include "model/ProductCategory.h"
#include "model/SavedDesign.h"
#include "model/TagDef.h"
#include "platform/Debouncer.h"
#include "store/core/StoreHooks.h"
#include "store/photos/ImportJobList.h"
#include "store/photos/ImportReport.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::platform {
struct ScreenEntry;
}

class QUndoStack;

namespace corvane::jobs {
class Job;
enum class JobPriority;
}  // namespace corvane::jobs

namespace corvane::store {

class FolioDocument;
class OrderBook;
class PhotoLibrary;
class SaveQueue;
class StudioCatalogue;
struct CropFiles;
struct FolioData;
struct FolioWriteJob;
struct Globals;
struct OrderTotals;
struct SyncPayload;
enum class FolioWriteOutcome;

class ContentStore : public QObject {
    Q_OBJECT

public:
    /// Builds the store and runs the start-up load (global settings, legacy store, working Folio, current
    /// Folio file, migrations, starter content, then "globals.json" is written). Never fails.
    explicit ContentStore(StoreHooks hooks = {}, QObject* parent = nullptr);
    ~ContentStore() override;

    // ---- the document and its facets, for views that bind only the part they show ----------------------
    FolioDocument& document() const { return *m_document; }
    PhotoLibrary& photoLibrary() const { return m_photos; }
    OrderBook& orderBook() const { return m_orders; }
    StudioCatalogue& catalogue() const { return m_catalogue; }

    // ---- published state ------------------------------------------------------------------------------
    const std::vector<ImageItem>& items() const;
    void setItems(std::vector<ImageItem> items);
    const AppSettings& settings() const;
    void setSettings(AppSettings settings);
    const std::vector<TagDef>& folioTags() const;
    void setFolioTags(std::vector<TagDef> tags);
    const std::vector<QUuid>& shuffledOrder() const;
    void setShuffledOrder(std::vector<QUuid> order);
    const std::vector<SavedDesign>& savedDesigns() const;
    void setSavedDesigns(std::vector<SavedDesign> designs);
    std::int64_t designsReloadToken() const;
    void setDesignsReloadToken(std::int64_t token);
    std::optional<quint32> selectedDisplayID() const;
    void setSelectedDisplayID(std::optional<quint32> id);
    bool singleScreenOnly() const;
    /// Also writes the value to the preferences under "singleScreenOnly".
    void setSingleScreenOnly(bool value);
    const std::vector<FrameStyle>& frames() const;
    void setFrames(std::vector<FrameStyle> frames);
    const std::vector<CustomerOrder>& orders() const;
    void setOrders(std::vector<CustomerOrder> orders);
    std::optional<QUuid> activeOrderID() const;
    void setActiveOrderID(std::optional<QUuid> id);
    const QString& customerNickname() const;
    void setCustomerNickname(QString nickname);
    const std::vector<CustomLayout>& customLayouts() const;
    void setCustomLayouts(std::vector<CustomLayout> layouts);
    /// The newest import as a job of the jobs area (PhotoLibrary::importJob).
    const std::shared_ptr<jobs::Job>& importJob() const;
    /// True while the newest import is under way.
    bool isImportRunning() const;
    /// What the import that ended last made of its files (photos added, files skipped and why).
    const ImportReport& lastImport() const;
    void setLastImport(ImportReport report);
    /// Path of the open Folio file; none for a Folio never saved to a file.
    const std::optional<QString>& currentFolioURL() const;
    void setCurrentFolioURL(std::optional<QString> path);
    const std::optional<Date>& lastSavedAt() const;
    void setLastSavedAt(std::optional<Date> when);

    // ---- flags and internal state other parts of the store use ----------------------------------------
    bool globalsDirty() const;
    bool folioDirty() const;
    /// Also remembered in the preferences ("vmv.folioDirty", present while true), so that the next start, which
    /// takes the working Folio back from "library.json", knows it holds changes its Folio file lacks.
    void setFolioDirty(bool dirty);
    bool bucketingStarted() const;
    void setBucketingStarted(bool started);
    Date lastAutosave() const;
    void setLastAutosave(Date when);
    Date lastBackup() const;
    void setLastBackup(Date when);
    /// Called on the main thread by a save that found the global settings dirty.
    void setOnGlobalsSaved(std::function<void()> callback);
    const StoreHooks& hooks() const;
    SaveQueue& saveQueue();

    /// Photos sorted by file name in the file manager's order; built on demand, dropped when items change.
    const std::vector<ImageItem>& itemsByFilename();

    /// Edits the settings through one assignment (one change announced, globals marked dirty).
    void editSettings(const std::function<void(AppSettings&)>& edit);

    // ---- state operations -----------------------------------------------------------------------------
    /// The global tags followed by the Folio's own, duplicates kept.
    std::vector<TagDef> allTags() const;
    /// The settings-sync client, created by the first call.
    SettingsSyncClient& sync();
    /// The screen for the customer display: the chosen one, else the second, else the only one.
    std::optional<platform::ScreenEntry> customerScreen() const;
    /// A new uniformly random running order of every photo; marks the Folio dirty and saves.
    void reshuffle();
    /// True when any order, active or not, has a cart line.
    bool hasCartItems() const;

    // ---- customers ------------------------------------------------------------------------------------
    int activeOrderIndex() const;
    const CustomerOrder& activeOrder() const;
    QString activeCustomerName() const;
    QString activeCustomerEmail() const;
    QString activeOrderNotes() const;
    double activePriceAdjustment() const;
    QString customerDisplayName() const;
    QString orderDisplayName(const CustomerOrder& order) const;
    QString activeCartName() const;
    void addOrder();
    void selectOrder(QUuid id);
    void removeOrder(QUuid id);

    // ---- saving ---------------------------------------------------------------------------------------
    /// Asks for a save of both working files 0.4 s after the last call.
    void scheduleSave();
    /// Marks the open Folio changed and asks for the debounced save: what a screen's field bound to Folio
    /// data does on each change.
    void markFolioDirtyAndScheduleSave();
    void folioChanged() { markFolioDirtyAndScheduleSave(); }
    /// Snapshots the state and writes both working files on the save queue; waits for the writes when `wait`.
    void performSave(bool wait);
    /// Runs a pending save now and waits for it, or waits until every queued write has finished.
    void flushPendingSave();
    /// True while a debounced save is pending.
    bool isSavePending() const;
    /// Writes "library.json" alone, after every queued write (so an older snapshot never lands last).
    void saveLibrary();
    /// Writes "globals.json" alone, after every queued write. Dirty flags and the sync callback are untouched.
    void saveGlobals();
    /// The Folio record of the working state.
    FolioData folioSnapshot() const;
    Globals globalsSnapshot() const;
    /// Makes a decoded Folio record the open Folio (photos without a display copy dropped, undecided
    /// photos become yes, orders taken over or built from the single-customer keys).
    void applyFolio(const FolioData& folio);

    // ---- synced settings ------------------------------------------------------------------------------
    /// Takes over a merged sync payload: asset paths cut to bare names, rooms and frames whose files are
    /// missing here dropped, "globals.json" written at once.
    void applySyncPayload(const SyncPayload& payload);

    // ---- photos: order, decisions, favourites, tags, crops, removal, import ----------------------------
    /// Sorts a caller's list of photos by file name in the file manager's order; ties keep their order.
    static void sortImageItemsByFilename(std::vector<ImageItem>& photos);
    /// The photos in show order, then those the order does not name in `items` order; `items` when the
    /// order names none.
    std::vector<ImageItem> shuffledItems() const;
    /// Drag reordering of the show order: puts `dragged` just before `target` (last when `target` is absent).
    void moveInShowOrder(QUuid dragged, QUuid target);
    /// Sets the decision of the listed photos; the changed ones form one undo batch (100 kept). The first
    /// effective decision starts the autosave.
    void setDecision(Decision decision, std::vector<QUuid> photoIDs);
    /// Reverts the newest decision batch (photos removed since are skipped); false when there is none. An
    /// undone batch cannot be redone.
    bool undoDecision();
    /// The decision batches, newest on top (at most 100), one command per effective `setDecision` call.
    /// Views bind `canUndoChanged` for their enabled state; calling `undo()` on it is `undoDecision()`.
    QUndoStack& decisionUndoStack() const;
    void toggleFavorite(QUuid photoID);
    void toggleBlackAndWhite(QUuid photoID);
    void setBlackAndWhite(bool value, const IdSet& photoIDs);
    /// Adds the tag to the photo, or removes its first occurrence.
    void toggleTag(QUuid tagID, QUuid photoID);
    /// The tags of `allTags()` the photo carries, in that order.
    std::vector<TagDef> tags(const ImageItem& photo) const;
    /// A new tag of this Folio with the first palette colour no tag uses yet.
    TagDef addFolioTag(const QString& name);
    /// Renders a new display copy and thumbnail of the photo's original for `crop` (none: the full frame) on
    /// a worker thread; the photo takes them over on the main thread. Nothing happens without the original.
    void applyCrop(std::optional<CropRect> crop, QUuid photoID);
    /// The crop's main-thread step: the photo takes the new files (near-full crops stored as none) and its old
    /// files are deleted; a photo removed meanwhile leaves the new files deleted instead.
    void commitCrop(const CropFiles& files, int pixelWidth, int pixelHeight);
    /// Waits for the crops still rendering and their results (tests and shutdown).
    void waitForCrops();
    /// Removes the photos, their derived files inside the cache folder, their show-order entries and the
    /// active cart's lines that use any of them.
    void removeItems(const IdSet& photoIDs);
    /// Imports the JPEG files among the chosen files and folders that the Folio does not hold yet, in the
    /// background; says "Nothing new to import" when every one is held already.
    void importPhotos(const QStringList& chosen);
    /// Stops every running import at once; photos already published stay.
    void cancelImports();
    /// Remakes, off the main thread, the thumbnails that are missing beside an existing display copy.
    void healMissingThumbnails();

    // ---- Folio files, autosave and backups ------------------------------------------------------------
    // Writing and reading Folio files are jobs run off the main thread; each `start…` returns its job at
    // once (for a progress sheet or a wait) and `done` runs on the main thread after the store's own
    // bookkeeping, unless the store is gone by then.
    /// Snapshot for writing the Folio file at `path`: the Folio record and every file it refers to.
    FolioWriteJob makeFolioWriteJob(const QString& path) const;
    /// Explicit save and save-as: writes the Folio file and makes it the current one. `done` gets false,
    /// with nothing changed and any previous file at `path` intact, when the write failed. A change made
    /// while the file is written leaves the Folio changed.
    std::shared_ptr<jobs::Job> startSaveFolio(const QString& path, std::function<void(bool)> done = {});
    /// startSaveFolio, waited for on the main thread: its result.
    bool saveFolio(const QString& path);
    /// Opens a Folio file (or an older plain-JSON one) as the working Folio, unpacking its assets into this
    /// computer's data folder. `done` gets false, with the working Folio and every local file unchanged,
    /// when the file cannot be read, is not a regular file, or holds an unsafe, oversized or damaged archive
    /// (logged "Corvane: openFolio failed: " with the cause).
    std::shared_ptr<jobs::Job> startOpenFolio(const QString& path, std::function<void(bool)> done = {});
    /// startOpenFolio, waited for on the main thread (with the write of "library.json" it queues): its result.
    bool openFolioPackage(const QString& path);
    /// Starts a new empty Folio after starting a backup of the open one; the closing Folio's cart pictures
    /// are deleted once that backup is written.
    void newFolio();
    /// The Folio-file jobs (saves, opens, autosaves, backups) whose results have not reached the store yet,
    /// oldest first: what quitting waits for.
    std::vector<std::shared_ptr<jobs::Job>> pendingFolioJobs() const;

    /// Called by the first decision that changes a photo: starts the 20-second autosave and backup timer
    /// when it is not running yet. The caller sets `bucketingStarted` and `lastAutosave` first.
    void startAutosaveTimer();
    /// One timer tick's work: rewrites the current Folio file in the background when it is due.
    void autosaveIfDue();
    /// One timer tick's work: writes a timed backup in the background when one is due.
    void backupIfDue();
    /// The immediate backup (new Folio, quitting, "Back up this order now") when there is something to back
    /// up: started at once; once written, older backups are pruned. None when there is nothing to back up.
    std::shared_ptr<jobs::Job> startBackup();
    /// startBackup, waited for on the main thread.
    void writeBackup();
    bool isAutosaving() const;
    bool isBackingUp() const;
    /// Tests only: the timer's tick interval (20 s otherwise) and the clock the Folio-file bookkeeping reads.
    void setAutosaveTickForTesting(int milliseconds);
    void setFolioClockForTesting(std::function<QDateTime()> clock);

    // ---- cart lines, payments, totals; library assets; recycle bin; album import ---------------------
    // The active order's lines, payments and totals. A money value that is not finite is refused (nothing
    // changes); a negative price is kept only by a custom line, the others store 0; a quantity below 1 is
    // stored as 1. Line edits with an id that names no line change nothing and save nothing.
    /// Every photo carried by a line of any order's cart.
    IdSet orderedImageIDs() const;
    void setCartLinePrice(double price, QUuid lineID);
    void setCartLineQuantity(std::int64_t quantity, QUuid lineID);
    void setCartLineTitle(const QString& title, QUuid lineID);
    void setCartLineSubtitle(const QString& subtitle, QUuid lineID);
    void setCartLineNotes(const QString& notes, QUuid lineID);
    /// Removes one line and its own picture in the cart folder; digital lines are not repriced.
    void removeCartLine(QUuid lineID);
    /// Removes the ticked lines and their own pictures, then reprices the digital files when a removed line
    /// carried a photo. An empty set does nothing.
    void removeCartLines(const IdSet& lineIDs);
    /// Empties the lines, payments and adjustment; the customer and the notes stay.
    void clearCart();
    /// Empties the whole active order for a new Folio, customer and nickname included.
    void resetActiveOrder();
    /// Drag reordering: puts `dragged` just before `target` (last when `target` is gone).
    void moveCartLine(QUuid dragged, QUuid target);
    void addPayment(double amount, const QString& method);
    void removePayment(QUuid paymentID);
    double paidTotal() const;
    /// The five totals of the active order (store/cart/OrderTotals.h).
    OrderTotals orderTotals() const;
    /// Edits of the active order's customer, notes and adjustment; each marks the Folio changed.
    void setActiveCustomerName(const QString& name);
    void setActiveCustomerEmail(const QString& email);
    void setActiveOrderNotes(const QString& notes);
    void setActivePriceAdjustment(double amount);

    /// Appends designed lines (built by a product designer) to the active cart as one change of the orders,
    /// then marks the Folio changed and saves. An empty list does nothing.
    void addCartLines(std::vector<CartItem> lines);

    // Lines the store builds itself: digital files with their tier bundle, digital products, collections
    // and custom items. Each marks the Folio changed and saves; a price that is not finite is refused.
    void addDigitalFilesToCart(const QString& productName, std::vector<ImageItem> photos, double price);
    void addDigitalFile(ImageItem photo, const QString& productName, double price);
    void removeDigitalFiles(QUuid imageID);
    bool isOrderedAsDigital(QUuid imageID) const;
    void addDigitalOptionLine(const QString& productName, double price);
    void addCollectionToCart(CollectionPreset collection, bool zeroOtherPrices);
    void addCustomLine();
    /// Reprices the active cart's digital files by quantity tier; marks nothing and saves nothing.
    void repriceDigitals(double fallbackPrice);

    // Frame mouldings and custom layouts; every change marks the globals and the Folio changed and saves.
    /// The layouts of one kind in name order (case ignored); equal names keep their stored order.
    std::vector<CustomLayout> customLayouts(ProductKind kind) const;
    void saveCustomLayout(CustomLayout layout);
    void deleteCustomLayout(QUuid layoutID);
    /// Copies the chosen swatch images (files or folders) in as new frames, skipping names already in the
    /// library, then sorts the frames by name.
    void importFrameSwatches(const QStringList& paths);
    void setFrameWidthOverride(std::optional<double> inches, QUuid frameID);
    void setFrameDepthOverride(std::optional<double> inches, QUuid frameID);
    void renameFrame(QUuid frameID, const QString& name);
    void setFrameUplift(double amount, bool isPercent, QUuid frameID);
    void setFrameNoTileMirror(bool value, QUuid frameID);
    /// Removes the frame and its swatch file.
    void deleteFrame(QUuid frameID);

    // Recycle bin over the settings' deletion records.
    /// The records neither restored nor purged, latest deletion first.
    std::vector<SyncTombstone> recycleBin() const;
    /// Puts the item back at the end of its list unless it is there already, and marks the record restored.
    void restoreDeletedItem(SyncTombstone tombstone);
    /// Marks every record in the bin purged and drops its payload.
    void emptyRecycleBin();

    // Library files chosen by the user, copied into the data folder. A replaced file is deleted only after
    // its replacement was copied; stored names are used only as bare names inside their folder.
    void importRoomScenes(const QString& path);
    void removeRoomScene(QUuid roomID);
    void updateRoomScene(RoomScene room);
    void importLogo(const QString& path);
    void removeLogo();
    void importPrintBoxLogo(const QString& path, QUuid printBoxTypeID);
    void removePrintBoxLogo(QUuid printBoxTypeID);
    void importWelcomeSlides(const QStringList& paths);
    void addWelcomeSlide(WelcomeSlide::Kind kind);
    void removeWelcomeSlide(WelcomeSlide slide);
    void moveWelcomeSlide(QUuid slideID, int offset);
    void importIntroMusic(const QString& path);
    void removeIntroMusic();
    void importMusicTracks(const QStringList& paths);
    void removeMusicTrack(MusicTrack track);

Q_SIGNALS:
    void itemsChanged();
    void settingsChanged();
    void folioTagsChanged();
    void shuffledOrderChanged();
    void savedDesignsChanged();
    void designsReloadTokenChanged();
    void selectedDisplayIDChanged();
    void singleScreenOnlyChanged();
    void framesChanged();
    void ordersChanged();
    void activeOrderIDChanged();
    void customerNicknameChanged();
    void customLayoutsChanged();
    void importJobChanged();
    void lastImportChanged();
    void currentFolioURLChanged();
    void lastSavedAtChanged();

private:
    std::unique_ptr<FolioDocument> m_document;
    PhotoLibrary& m_photos;
    OrderBook& m_orders;
    StudioCatalogue& m_catalogue;
};

}  // namespace corvane::store
