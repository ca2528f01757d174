#pragma once
// StudioCatalogue: the studio's global settings, frame mouldings and custom layouts ("globals.json"), the
// library files the settings name (rooms, logos, welcome slides, music), the recycle bin, taking over a
// synced payload, and the customer screen's choice. A facet of FolioDocument, which owns it; lives on the
// main thread. Besides `settingsChanged`, which fires on every assignment of the settings, each group of
// settings has a signal of its own that fires only when a setting of that group changed, so a view wakes
// only for what it shows.

#include "model/AppSettings.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/ProductCategory.h"
#include "store/core/HeldSyncItems.h"
#include "store/core/SyncAdoptionWrites.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane::platform {
class Preferences;
struct ScreenEntry;
}  // namespace corvane::platform

namespace corvane::store {

class FolioDocument;
enum class LibraryFolder;
struct SyncPayload;
struct SyncedListsOf;
class SettingsSyncClient;

/// A synced payload made ready for this computer: the whole synced view as it will hold it (asset paths cut,
/// moulding names re-read), its working part (what the screens show) and the mouldings and rooms held back
/// because their files are not here.
struct SyncAdoption {
    std::shared_ptr<const SyncPayload> view;
    std::shared_ptr<const SyncPayload> working;
    HeldSyncItems held;
};

class StudioCatalogue : public QObject {
    Q_OBJECT

public:
    /// Reads the single-screen choice from the document's preferences.
    explicit StudioCatalogue(FolioDocument& document);
    ~StudioCatalogue() override;

    // ---- published state ------------------------------------------------------------------------------
    // The setters below are the person's edits: once the document has loaded, an item of a synced list that one
    // of them removes gets a deletion record in the settings (which is what takes it off the other computers and
    // what the recycle bin restores). What a sync gives is taken over by `adoptSyncPayload` instead.
    const AppSettings& settings() const { return m_settings; }
    /// Marks the globals changed (nothing else) and announces the settings and each group that changed.
    void setSettings(AppSettings settings);
    /// Edits the settings through one assignment (one change announced, globals marked dirty).
    void editSettings(const std::function<void(AppSettings&)>& edit);
    const std::vector<FrameStyle>& frames() const { return m_frames; }
    void setFrames(std::vector<FrameStyle> frames);
    const std::vector<CustomLayout>& customLayouts() const { return m_customLayouts; }
    void setCustomLayouts(std::vector<CustomLayout> layouts);
    std::optional<quint32> selectedDisplayID() const { return m_selectedDisplayID; }
    void setSelectedDisplayID(std::optional<quint32> id);
    bool singleScreenOnly() const { return m_singleScreenOnly; }
    /// Also writes the value to the preferences under "singleScreenOnly".
    void setSingleScreenOnly(bool value);
    /// The screen for the customer display: the chosen one, else the second, else the only one.
    std::optional<platform::ScreenEntry> customerScreen() const;

    /// From now on the setters record what they delete (the document's start-up, which only reads and mends what
    /// it finds, records nothing).
    void startRecordingDeletions() { m_recordsDeletions = true; }

    /// The preferences of this computer, as the document was given them.
    platform::Preferences& preferences() const;
    /// The settings-sync client, made by the store hooks' factory on the first call.
    SettingsSyncClient& sync();
    /// Ends the sync client before the rest of the document goes, so nothing it runs reaches a half-gone store.
    void closeSync();
    /// Called on the main thread by a save that found the global settings dirty.
    void setOnGlobalsSaved(std::function<void()> callback) { m_onGlobalsSaved = std::move(callback); }
    void notifyGlobalsSaved() const {
        if (m_onGlobalsSaved) m_onGlobalsSaved();
    }

    /// True from an assignment of settings, frames or layouts until the save that writes them.
    bool globalsDirty() const { return m_globalsDirty; }
    void setGlobalsDirty(bool dirty) { m_globalsDirty = dirty; }

    /// Takes over a merged sync payload: asset paths cut to bare names, rooms and frames whose files are
    /// missing here held back (out of the working settings, still synced), "globals.json" written at once.
    void applySyncPayload(const SyncPayload& payload);
    /// The synced part (settings, frames, custom layouts, the held-back mouldings and rooms in their places) as
    /// one value that never changes: made on the first call after a change and shared until the next, so
    /// another thread may read and encode it while the catalogue goes on changing.
    std::shared_ptr<const SyncPayload> syncSnapshot() const;
    /// The working settings, frames and layouts as they are now (what "globals.json" holds: the synced part
    /// without the held-back items), as one new value.
    std::shared_ptr<const SyncPayload> workingCopy() const;
    /// What `applySyncPayload` makes of `payload` here. Reads only the data folders: any thread.
    static SyncAdoption prepareSyncAdoption(SyncPayload payload);
    /// Takes over what `prepareSyncAdoption` gave, without copying it again, and queues its files behind the
    /// writes already queued, without waiting, in the order of SyncAdoptionWrites.h, with `after` (what
    /// describes the new settings file); `written(step)` is told each step and `done` how the writes ended, on
    /// the save queue.
    void adoptSyncPayload(SyncAdoption adoption, AfterGlobalsWrites after = {},
                          std::function<void(const char* step)> written = {},
                          std::function<void(const SyncWriteOutcome&)> done = {});
    /// Makes `adoption` the synced view in memory alone, writing nothing: `adoptSyncPayload` does so and queues
    /// its files; alone, it puts back the view an adoption replaced whose files could not be written (the disk
    /// still holds that view).
    void setSyncView(const SyncAdoption& adoption);
    /// The mouldings and rooms held back from the working settings because their files are not here.
    const HeldSyncItems& heldSyncItems() const { return m_held; }
    /// Puts the held items whose files are here now back into the working settings (the synced view stays
    /// as it is) and queues the writes; false when none was.
    bool reviveHeldSyncItems();
    /// Start-up: takes the held items read from "syncHeld.json" (the document's loader).
    void setHeldSyncItems(HeldSyncItems held);
    /// Removes the held moulding or room `id` from the synced settings, as deleting it from its list would: its
    /// deletion record lands in the recycle bin, and the next sync takes it off every computer.
    void removeHeldSyncItem(QUuid id);
    /// Records as deleted the items of `earlier` (a synced view this computer held) that the synced view lacks now
    /// and no deletion record in force names, and saves: deletions a version that recorded them only when it
    /// synced made since then. Whether it recorded any.
    bool recordDeletionsSince(const SyncPayload& earlier);
    /// Queues the write of "globals.json" from the working settings as they are now, leaving the dirty flag to
    /// the debounced save; `written` runs on the save queue once the file is written (not when the write failed).
    void queueWorkingGlobalsWrite(std::function<void()> written = {});
    /// Runs `job` on the save queue after every write queued so far and waits for it. Any thread but the save
    /// queue's; the main thread never calls it (it would wait for the disk).
    void writeAfterQueuedWrites(std::function<void()> job);
    /// Runs `job` on the save queue after every write queued so far; returns at once.
    void queueAfterWrites(std::function<void()> job);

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

    // Library files chosen by the user, copied into the data folder. A replaced or removed file is deleted only once
    // the settings file that no longer names it is on the disk, and only if nothing here names it by then; stored
    // names are used only as bare names inside their folder.
    /// Copies the photo `path` into the rooms folder and adds a room named after it; the reason when it could not
    /// be copied (nothing is added then).
    std::expected<void, QString> importRoomScenes(const QString& path);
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
    /// Gives each library file here whose name settings sync cannot upload ("Oak%20Wood.jpg") a name it can, the
    /// rest of the name kept ("Oak Wood.jpg"), and changes every name the settings and frames store for it, as one
    /// change of each. The file is put under its new name beside the old one, which stays: the old files are
    /// returned, for the caller to remove once "globals.json" names the new ones. Empty when nothing changed. A
    /// file that cannot be put under its new name keeps its old one (a log line says why).
    std::vector<QString> giveLibraryFilesSyncableNames();
    /// The same, with the working files saved and the old files removed once they are
    /// (FolioDocument::giveLibraryFilesSyncableNames): for settings sync, as an operation that sends files starts.
    void giveLibraryFilesSyncableNamesNow();

Q_SIGNALS:
    /// Every assignment of the settings.
    void settingsChanged();
    /// Prices, currency and tax, sizes, rate cards, product categories, album and print-box types, digital
    /// options, collections, default frame and mount, the recycle bin's records.
    void pricingSettingsChanged();
    /// Units, screen sizes, the customer display's presentation, tags, rooms, autosave, display copies.
    void displaySettingsChanged();
    /// Slide timing, welcome slides, music and the video quality.
    void slideshowSettingsChanged();
    /// The order folders, the order PDF and the logo.
    void makeSettingsChanged();
    void framesChanged();
    void customLayoutsChanged();
    /// The mouldings and rooms held back for want of their pictures changed.
    void heldSyncItemsChanged();
    void selectedDisplayIDChanged();
    void singleScreenOnlyChanged();

private:
    /// Edits the first frame with `frameID` and publishes `frames` as a library change; none: nothing.
    void editFrame(QUuid frameID, const std::function<void(FrameStyle&)>& edit);
    /// Adds to the settings the deletion records of the items that the catalogue's lists hold and `after` does not.
    void recordDeletions(const SyncedListsOf& after);
    /// Writes the settings as they are now and, once that file is on the disk, removes the file `stored` names in
    /// `folder` unless something names it by then (removeIfUnnamed). A write that fails leaves the file, which a
    /// later start's sweep takes once nothing names it (LibraryCopySweep.h).
    void removeWhenUnnamed(LibraryFolder folder, const std::optional<QString>& stored);
    /// Removes the file `name` (a bare name) in `folder` unless the synced settings, frames or held items name it.
    void removeIfUnnamed(LibraryFolder folder, const QString& name);
    /// Assign and announce, recording nothing.
    void publishSettings(AppSettings settings);
    void publishFrames(std::vector<FrameStyle> frames);
    void publishCustomLayouts(std::vector<CustomLayout> layouts);

    FolioDocument& m_document;
    AppSettings m_settings;
    std::vector<FrameStyle> m_frames;
    std::vector<CustomLayout> m_customLayouts;
    std::optional<quint32> m_selectedDisplayID;
    bool m_singleScreenOnly = false;
    bool m_globalsDirty = false;
    bool m_recordsDeletions = false;
    std::function<void()> m_onGlobalsSaved;
    std::unique_ptr<SettingsSyncClient> m_sync;
    HeldSyncItems m_held;
    /// `syncSnapshot`'s value; dropped by every change of settings, frames or layouts.
    mutable std::shared_ptr<const SyncPayload> m_syncSnapshot;
};

}  // namespace corvane::store
