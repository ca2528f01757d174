#pragma once
// FolioDocument: the open Folio as a document. It owns the three facets (PhotoLibrary, OrderBook,
// StudioCatalogue), the one undo stack and the life of its files: the start-up
// load, the debounced save of "library.json" and "globals.json", Folio files (new, open, save), autosave,
// backups and the dirty state; and the operations that change more than one facet, each still one change
// per facet. One instance, owned by the application's store and living on the main thread.

#include "model/Date.h"
#include "model/IdHash.h"
#include "platform/Debouncer.h"
#include "store/FolioActions.h"
#include "store/core/FolioRevision.h"
#include "store/core/StoreHooks.h"
#include "store/folio/WorkingCopyCheck.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <expected>
#include <optional>
#include <utility>
#include <vector>

class QUndoStack;

namespace corvane {
class CacheSweep;
}  // namespace corvane

namespace corvane::jobs {
class Job;
enum class JobPriority;
}  // namespace corvane::jobs

namespace corvane::store {

class OrderBook;
class PhotoLibrary;
class SaveQueue;
class StudioCatalogue;
struct FolioData;
struct SyncPayload;
struct FolioWriteJob;
struct Globals;
struct HeldSyncItems;
struct SyncAdoptionWrites;
struct SyncWriteFailure;
struct FolioWriteResult;

class FolioDocument : public QObject, public FolioActions {
    Q_OBJECT

public:
    /// Builds the facets and runs the start-up load (global settings, legacy store, working Folio, current
    /// Folio file, migrations, starter content, then "globals.json" is written). Never fails.
    explicit FolioDocument(StoreHooks hooks = {}, QObject* parent = nullptr);
    ~FolioDocument() override;

    PhotoLibrary& photoLibrary() const { return *m_photos; }
    OrderBook& orderBook() const { return *m_orders; }
    StudioCatalogue& catalogue() const { return *m_catalogue; }
    const StoreHooks& hooks() const { return m_hooks; }
    /// The preferences the document was given; the application hands the same ones to its sections.
    platform::Preferences& preferences() const { return *m_hooks.preferences; }
    /// Duration of an audio file in seconds, 0 when it cannot be read: the probe the document was given.
    const std::function<double(const QString& path)>& audioDuration() const { return m_hooks.audioDuration; }
    SaveQueue& saveQueue() { return *m_saveQueue; }
    /// The document's undo stack: the decision batches, newest on top (at most 100).
    QUndoStack& undoStack() const { return *m_undo; }
    /// What Edit ▸ Undo and Redo act on; `canUndoChanged` and `canRedoChanged` follow the stack.
    bool canUndo() const;
    bool canRedo() const;
    /// Undoes the newest change on the stack; false when there is none.
    bool undo();
    /// Redoes the newest undone change that can be redone; false when there is none. An undone decision
    /// batch is dropped, so it is never redone.
    bool redo();

    // ---- published state ------------------------------------------------------------------------------
    /// Path of the open Folio file; none for a Folio never saved to a file.
    const std::optional<QString>& currentFolioURL() const { return m_currentFolioURL; }
    void setCurrentFolioURL(std::optional<QString> path);
    const std::optional<Date>& lastSavedAt() const { return m_lastSavedAt; }
    void setLastSavedAt(std::optional<Date> when);

    // ---- dirty state ----------------------------------------------------------------------------------
    bool folioDirty() const { return m_folioDirty; }
    /// Also remembered in the preferences ("vmv.folioDirty", present while true), so that the next start, which
    /// takes the working Folio back from "library.json", knows it holds changes its Folio file lacks.
    void setFolioDirty(bool dirty);
    /// Marks the Folio changed and asks for the debounced save.
    void folioChanged() override;
    /// Marks the globals and the Folio changed and asks for the debounced save.
    void libraryChanged();
    bool bucketingStarted() const { return m_bucketingStarted; }
    void setBucketingStarted(bool started) { m_bucketingStarted = started; }
    /// Called by the first decision that changes a photo: culling has begun, so the autosave and backup
    /// timer starts.
    void startBucketing();
    Date lastAutosave() const { return m_lastAutosave; }
    void setLastAutosave(Date when) { m_lastAutosave = when; }
    Date lastBackup() const { return m_lastBackup; }
    void setLastBackup(Date when) { m_lastBackup = when; }

    // ---- saving ---------------------------------------------------------------------------------------
    /// Asks for a save of both working files 0.4 s after the last call. Every change asks, so each call also
    /// moves the working copy's revision on.
    void scheduleSave() override;
    /// Where the working Folio stands in this data folder's history (the copy and how many times it has been
    /// asked to save): recorded in "library.json" and in every Folio file written, so that a start can tell
    /// which of the two is newer.
    FolioRevision revision() const { return {m_copyID, m_revision}; }
    /// Why the last write of a working file ("globals.json", "library.json") failed, in the words of the
    /// failure ("Could not write “library.json”: No space left on device"); none while each was last written
    /// whole. A file written whole again clears its failure. A cart line's picture whose write failed counts
    /// too (OrderBook::unwrittenPicturesFailure) until it is written. `workingFilesFailureChanged` follows it.
    /// While a failure stands, what failed is written again every `kSaveRetryMs` on the store's clock (room may
    /// come back with no change to save), and by every flush.
    const std::optional<QString>& workingFilesFailure() const { return m_workingFilesFailure; }
    /// Called by the order book when a cart line's picture failed to be written, landed or was dropped.
    void cartPicturesFailureChanged() { publishWorkingFilesFailure(); }
    /// The failure of each working file on its own: what a quit now would lose (the studio settings, the working
    /// Folio). None while its last write was whole.
    const std::optional<QString>& globalsWriteFailure() const override { return m_globalsWriteFailure; }
    void followWriteFailures(QObject* context, std::function<void()> changed) override {
        connect(this, &FolioDocument::workingFilesFailureChanged, context, std::move(changed));
    }
    const std::optional<QString>& libraryWriteFailure() const { return m_libraryWriteFailure; }
    static constexpr int kSaveRetryMs = 10000;
    /// What the start did that the person should be told of (the working Folio taken from its newer Folio
    /// file, texts longer than a text may hold kept shortened), once: none when there is nothing, and after the first
    /// call.
    std::optional<folio::StartNote> takeStartNote() { return std::exchange(m_startNote, std::nullopt); }
    /// Snapshots the state and writes both working files on the save queue; waits for the writes when `wait`.
    /// The settings' changed flag is cleared for the snapshot; a write of "globals.json" that fails sets it
    /// again, and only one that succeeds tells the sync client (on the main thread, once written).
    void performSave(bool wait);
    /// Brings the working files up to date and waits: writes the cart pictures that failed to be written again
    /// (placing those written), runs a pending save now, and writes both files again when
    /// the last write of one failed or a write's outcome has not reached the main thread yet (so that
    /// `workingFilesFailure` tells afterwards how the newest state stands); otherwise waits until every queued
    /// write has finished.
    void flushPendingSave() override;
    bool isSavePending() const { return m_saveDebounce.isActive(); }
    /// The library files whose names settings sync cannot upload get names it can
    /// (StudioCatalogue::giveLibraryFilesSyncableNames), the working files are saved and waited for, which tells
    /// settings sync of the change, and the old files go once "globals.json" names the new ones. False when the
    /// save failed: the settings stay marked changed, and both files stay, for the next try to find the new names
    /// holding the same bytes. Main thread.
    bool giveLibraryFilesSyncableNames();
    /// Writes "library.json" alone, after every queued write (so an older snapshot never lands last).
    void saveLibrary();
    /// Queues the write of "library.json" from the working state as it is now, behind every queued write, and
    /// calls `ended` on the main thread once it has ended, with whether the file was written (not once the
    /// document is gone).
    void queueLibraryWrite(std::function<void(bool written)> ended);
    /// Writes "globals.json" alone, after every queued write. Dirty flags and the sync callback are untouched.
    void saveGlobals();
    /// Queues the write of "globals.json" from `payload` after every queued write, without waiting for it;
    /// `written("globals")` is called on the save queue once the file is written.
    void queueGlobalsWrite(std::shared_ptr<const SyncPayload> payload,
                           std::function<void(const char* step)> written = {});
    /// Queues `writes` as one job after every queued write, without waiting (SyncAdoptionWrites.h gives the
    /// order); each step's name is told to `written`, and how it ended to `done`, on the save queue.
    void queueSyncAdoption(SyncAdoptionWrites writes, std::function<void(const char* step)> written = {},
                           std::function<void(const std::expected<void, SyncWriteFailure>&)> done = {});
    /// The Folio record of the working state.
    FolioData folioSnapshot() const;
    /// The same with the imported photos on their way to the Folio: what the working files hold.
    FolioData workingSnapshot() const;
    Globals globalsSnapshot() const;

    // ---- operations across facets ---------------------------------------------------------------------
    /// Makes a decoded Folio record the open Folio (every photo kept, also one whose display copy is missing;
    /// undecided photos become yes; orders taken over or built from the single-customer keys). Missing
    /// thumbnails are left to the caller to remake, once nothing else writes into the cache.
    void applyFolio(const FolioData& folio);
    /// Removes the photos, their derived files inside the cache folder, their show-order entries and the
    /// active cart's lines that use any of them.
    void removeItems(const IdSet& photoIDs) override;

    // ---- Folio files, autosave and backups ------------------------------------------------------------
    // Writing and reading Folio files are jobs run off the main thread; each `start…` returns its job at
    // once (for a progress sheet or a wait) and `done` runs on the main thread after the document's own
    // bookkeeping, unless the document is gone by then.
    /// Snapshot for writing the Folio file at `path`: the Folio record and every file it refers to.
    FolioWriteJob makeFolioWriteJob(const QString& path) const;
    /// Explicit save and save-as: writes the Folio file and makes it the current one. `done` gets the failure,
    /// with nothing changed and any previous file at `path` intact, when the write failed (its reason says
    /// why) or was cancelled. A change made while the file is written leaves the Folio changed.
    std::shared_ptr<jobs::Job> startSaveFolio(const QString& path,
                                              std::function<void(FolioFileResult)> done = {}) override;
    bool saveFolio(const QString& path);
    /// Opens a Folio file (or an older plain-JSON one) as the working Folio, unpacking its assets into this
    /// computer's data folder. Every photo it lists is kept: a display copy that neither the file nor this
    /// computer has is made again from the photo's original, and the photos left without one are named in
    /// the notes `done` gets. `done` gets the failure, with the working Folio and every local file unchanged,
    /// when the file cannot be read, is not a regular file, is no Folio, or holds an unsafe, oversized or
    /// damaged archive (logged "Corvane: openFolio failed: " with the cause); its reason says which.
    std::shared_ptr<jobs::Job> startOpenFolio(const QString& path, std::function<void(FolioFileResult)> done = {});
    bool openFolioPackage(const QString& path);
    /// Starts a new empty Folio after starting a backup of the open one; the closing Folio's cart pictures
    /// are deleted once that backup is written.
    void newFolio();
    /// The Folio-file jobs whose results have not reached the document yet, oldest first.
    std::vector<std::shared_ptr<jobs::Job>> pendingFolioJobs() const;
    /// Starts the 20-second autosave and backup timer when it is not running yet.
    void startAutosaveTimer();
    /// One timer tick's work: rewrites the current Folio file in the background when it is due.
    void autosaveIfDue();
    /// One timer tick's work: writes a timed backup in the background when one is due.
    void backupIfDue();
    /// The immediate backup when there is something to back up; none when there is nothing.
    std::shared_ptr<jobs::Job> startBackup();
    void writeBackup() override;
    bool isAutosaving() const { return m_isAutosaving; }
    bool isBackingUp() const { return m_isBackingUp; }
    void setAutosaveTickForTesting(int milliseconds) { m_autosaveTickMs = milliseconds; }
    void setFolioClockForTesting(std::function<QDateTime()> clock) { m_folioClock = std::move(clock); }
    /// Now, as the Folio-file bookkeeping sees it.
    QDateTime folioNow() const { return m_folioClock ? m_folioClock() : QDateTime::currentDateTime(); }

Q_SIGNALS:
    void canUndoChanged(bool canUndo);
    void canRedoChanged(bool canRedo);
    void currentFolioURLChanged();
    void lastSavedAtChanged();
    void workingFilesFailureChanged();

private:
    static constexpr char kFolioDirtyKey[] = "vmv.folioDirty";

    void load();
    void applyLoadedGlobals(const Globals& globals);
    /// The held sync items of "syncHeld.json", with the rooms and mouldings whose files are missing now
    /// held as well and those whose files are here again back in the working settings; when that changed
    /// them, the held items as the file holds them, to be written with "globals.json" at the end of start-up.
    std::optional<HeldSyncItems> loadHeldSyncItems();
    void runMigrations();
    void migrateLegacyMusicPath();
    void migrateWelcomeSlides();
    void seedStarterContent();
    /// Once (under "vmv.didRenameUnsyncableFiles"): `giveLibraryFilesSyncableNames`. Run from the event loop after
    /// start-up, so that the sync client made at start-up takes it as a change of this computer's, to be sent.
    void giveLibraryFilesSyncableNamesOnce();
    /// Writes one working file (on the save queue); why it failed, or none.
    std::optional<QString> writeGlobalsFile(const Globals& globals) const;
    std::optional<QString> writeLibraryFile(const FolioData& folio) const;
    enum class WorkingFile { globals, library };
    /// The number of a write of a working file about to be queued: writes end in the order of their numbers.
    std::uint64_t nextWorkingWrite() { return ++m_workingWrites; }
    /// Records how write `number` of `file` ended (main thread), unless a later write of it was recorded first
    /// (a save waited for ends before the one queued ahead of it has told its end).
    void noteWorkingFileWrite(WorkingFile file, std::uint64_t number, std::optional<QString> failure);
    /// Publishes the working files' failure as the last writes left it, and keeps the retry armed while one
    /// stands.
    void publishWorkingFilesFailure();
    /// Snapshots the state and writes both working files (see performSave). A failure equal to `standing` (the
    /// one already published for that file) is not logged or reported again.
    void saveWorkingFiles(bool wait, const std::optional<QString>& standingGlobals = std::nullopt,
                          const std::optional<QString>& standingLibrary = std::nullopt);
    /// Both working files again from the state as it is now, quietly for the failures already standing.
    void retryFailedSave(bool wait);
    /// The retry's turn: the cart pictures that failed to be written, and the working files when one failed.
    void retryFailedWrites();
    /// A Folio file of the current Folio records this copy's revision, which a later start knows as this copy's
    /// own only once "library.json" names the copy too: queues its write when it does not yet (a working copy
    /// of an earlier version, or none).
    void nameCopyOnDisk();
    /// Queues the write of "library.json" from the working Folio as it is now, behind every queued write,
    /// and records how it ended once it has (main thread).
    void queueLibraryWrite();
    /// Takes the working Folio from the Folio file at `path` when it is newer than the working copy, asking
    /// first when the working copy has changes of its own (see WorkingCopyCheck.h).
    void startFromNewerFolioFile(const QString& path, const folio::WorkingCopyFacts& facts);
    /// Deletes the display copies, thumbnails and cut-short writes in the cache folder that the working Folio
    /// does not name (an import killed midway left them for good). Start-up, before anything but the Folio it
    /// applies writes there, with the listing its sweep of cut-short writes took.
    void removeUnnamedCacheFiles(CacheSweep& cacheSweep);
    /// The start note tells what the start's reads kept shortened (after anything else it tells).
    void tellShortenedAtStart();
    /// Start: removes the copies of chosen logos and songs that a replacement or removal left (LibraryCopySweep.h).
    void removeLibraryCopiesNothingNames();

    /// The document's Folio-file jobs; destroying it waits for the work still running (never for
    /// deliveries), so no write outlives the document.
    class FolioJobs {
    public:
        ~FolioJobs();
        void track(const std::shared_ptr<jobs::Job>& job);
        std::vector<std::shared_ptr<jobs::Job>> pending() const;

    private:
        std::vector<std::shared_ptr<jobs::Job>> m_jobs;
    };
    /// The backup file for the open Folio, named after the active customer and the time.
    QString backupTarget() const;
    std::shared_ptr<jobs::Job> startFolioWrite(FolioWriteJob write, jobs::JobPriority priority,
                                               std::function<void(FolioWriteResult)> done);
    /// The file bookkeeping of a save or open of `path` at `now`: current file, autosave interval restarted,
    /// `savedAt` published as the last save.
    void adoptFolioFile(const QString& path, Date now, Date savedAt);

    StoreHooks m_hooks;
    std::optional<QString> m_currentFolioURL;
    std::optional<Date> m_lastSavedAt;
    bool m_bucketingStarted = false;
    bool m_folioDirty = false;
    Date m_lastAutosave;
    QUndoStack* m_undo;  // a child of the document
    platform::Debouncer m_saveDebounce;
    platform::Debouncer m_saveRetry;  ///< armed while a working file's or a cart picture's last write failed
    std::unique_ptr<SaveQueue> m_saveQueue;
    bool m_isAutosaving = false;
    Date m_lastBackup = Date::distantPast();
    bool m_isBackingUp = false;
    // The facets; destroyed before the save queue, so imports and crops still running are cancelled first.
    std::unique_ptr<StudioCatalogue> m_catalogue;
    std::unique_ptr<OrderBook> m_orders;
    std::unique_ptr<PhotoLibrary> m_photos;
    QTimer m_autosaveTimer;
    int m_autosaveTickMs = 20000;
    std::function<QDateTime()> m_folioClock;
    std::unique_ptr<FolioJobs> m_folioJobs = std::make_unique<FolioJobs>();
    // The working copy's revision: a new copy until "library.json" names its own.
    QUuid m_copyID = QUuid::createUuid();
    std::int64_t m_revision = 0;
    std::optional<FolioRevision> m_folioFileRevision;  ///< the current Folio file's, as it was opened
    bool m_copyOnDisk = false;  ///< "library.json" names this copy (a Folio file it writes is known as its own)
    std::uint64_t m_workingWrites = 0;
    std::uint64_t m_globalsWriteNoted = 0;  ///< the number of the last write of "globals.json" recorded
    std::uint64_t m_libraryWriteNoted = 0;
    int m_writeOutcomesAwaited = 0;  ///< queued writes whose outcome has not been noted on the main thread yet
    std::optional<QString> m_globalsWriteFailure;
    std::optional<QString> m_libraryWriteFailure;
    std::optional<QString> m_workingFilesFailure;
    std::optional<folio::StartNote> m_startNote;
    /// What the start's reads kept shortened, a sentence a file, until the start note takes it.
    QStringList m_shortenedAtStart;
};

}  // namespace corvane::store
