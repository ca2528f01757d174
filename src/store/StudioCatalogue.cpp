// The catalogue's published values: settings with their groups, frames, custom layouts, the customer
// screen's choice, and taking over a synced payload.
#include "store/StudioCatalogue.h"

#include "platform/Preferences.h"
#include "platform/ScreenDirectory.h"
#include "store/FolioDocument.h"
#include "store/core/SettingsGroups.h"
#include "store/core/SaveQueue.h"
#include "store/core/SettingsNormalise.h"
#include "store/core/StoreRecords.h"
#include "store/core/SyncedLists.h"

namespace corvane::store {

// The single-screen choice is read from the preferences here, so the document's hooks must already
// hold them when the catalogue is built.
StudioCatalogue::StudioCatalogue(FolioDocument& document)
    : m_document(document),
      m_singleScreenOnly(document.hooks().preferences->boolValue(QStringLiteral("singleScreenOnly"), false)) {}

StudioCatalogue::~StudioCatalogue() { closeSync(); }

platform::Preferences& StudioCatalogue::preferences() const { return *m_document.hooks().preferences; }

// The client is made on the first call and kept until closeSync(); a reference kept beyond that
// dangles, and a later call makes a new client.
SettingsSyncClient& StudioCatalogue::sync() {
    if (!m_sync) m_sync = m_document.hooks().makeSyncClient(*this);
    return *m_sync;
}

void StudioCatalogue::closeSync() {
    // Cleared before the client goes, so that nothing run by the client's destruction can still
    // call it.
    m_onGlobalsSaved = nullptr;
    m_sync.reset();
}

// Frames and layouts are the same on both sides of the comparison, so only lists inside the
// settings can yield records. The records join the incoming settings before they are published, so
// one publish carries the change and its records.
void StudioCatalogue::setSettings(AppSettings settings) {
    if (m_recordsDeletions)
        addDeletionRecords(settings.syncTombstones,
                           deletionRecords(SyncedListsOf{m_settings, m_frames, m_customLayouts},
                                           SyncedListsOf{settings, m_frames, m_customLayouts}, Date::now()));
    publishSettings(std::move(settings));
}

void StudioCatalogue::editSettings(const std::function<void(AppSettings&)>& edit) {
    // The edit works on a copy because setSettings() compares the result with the still unchanged
    // `m_settings` to find what was deleted.
    AppSettings copy = m_settings;
    edit(copy);
    setSettings(std::move(copy));
}

void StudioCatalogue::setFrames(std::vector<FrameStyle> frames) {
    // Must come before the publish, since it compares with the old `m_frames`. When it adds a
    // record, settingsChanged() goes out while the old frames are still in place.
    if (m_recordsDeletions) recordDeletions(SyncedListsOf{m_settings, frames, m_customLayouts});
    publishFrames(std::move(frames));
}

void StudioCatalogue::setCustomLayouts(std::vector<CustomLayout> layouts) {
    if (m_recordsDeletions) recordDeletions(SyncedListsOf{m_settings, m_frames, layouts});
    publishCustomLayouts(std::move(layouts));
}

void StudioCatalogue::recordDeletions(const SyncedListsOf& after) {
    AppSettings settings = m_settings;
    if (addDeletionRecords(settings.syncTombstones,
                           deletionRecords(SyncedListsOf{m_settings, m_frames, m_customLayouts}, after, Date::now())))
        publishSettings(std::move(settings));
}

void StudioCatalogue::publishSettings(AppSettings settings) {
    // Compared before the move below overwrites the old settings. The snapshot is dropped and the
    // dirty flag set before the first signal, so a slot that asks for syncSnapshot() gets the new
    // values. settingsChanged() is emitted even when nothing differs; the group signals follow
    // only for groups that changed.
    const std::uint8_t groups = changedSettingsGroups(m_settings, settings);
    m_settings = std::move(settings);
    m_syncSnapshot.reset();
    m_globalsDirty = true;
    Q_EMIT settingsChanged();
    if (groups & pricingSettings) Q_EMIT pricingSettingsChanged();
    if (groups & displaySettings) Q_EMIT displaySettingsChanged();
    if (groups & slideshowSettings) Q_EMIT slideshowSettingsChanged();
    if (groups & makeSettings) Q_EMIT makeSettingsChanged();
}

void StudioCatalogue::publishFrames(std::vector<FrameStyle> frames) {
    m_frames = std::move(frames);
    m_syncSnapshot.reset();
    m_globalsDirty = true;
    Q_EMIT framesChanged();
}

void StudioCatalogue::publishCustomLayouts(std::vector<CustomLayout> layouts) {
    m_customLayouts = std::move(layouts);
    m_syncSnapshot.reset();
    m_globalsDirty = true;
    Q_EMIT customLayoutsChanged();
}

void StudioCatalogue::setSelectedDisplayID(std::optional<quint32> id) {
    m_selectedDisplayID = id;
    Q_EMIT selectedDisplayIDChanged();
}

void StudioCatalogue::setSingleScreenOnly(bool value) {
    m_singleScreenOnly = value;
    Q_EMIT singleScreenOnlyChanged();
    m_document.hooks().preferences->setValue(QStringLiteral("singleScreenOnly"), value);
}

std::optional<platform::ScreenEntry> StudioCatalogue::customerScreen() const {
    const auto screens = platform::ScreenDirectory::screens();
    // A chosen screen that is not connected falls through to the defaults, and the choice is kept
    // for its return. With id 7 chosen and screens 1 and 2 present, the result is the second
    // entry, screen 2; with one screen it is that one.
    if (m_selectedDisplayID) {
        for (const auto& screen : screens)
            if (screen.id == *m_selectedDisplayID) return screen;
    }
    if (screens.size() >= 2) return screens[1];
    if (screens.size() == 1) return screens[0];
    return std::nullopt;
}

void StudioCatalogue::applySyncPayload(const SyncPayload& payload) {
    adoptSyncPayload(prepareSyncAdoption(payload));
    m_document.saveQueue().drain();
}

// Built on demand and shared until a publish or a change of the held items drops it; callers that
// still have the old one keep it unchanged. Held items are merged in, so this is the synced view,
// while workingCopy() leaves them out.
std::shared_ptr<const SyncPayload> StudioCatalogue::syncSnapshot() const {
    if (!m_syncSnapshot) {
        SyncPayload working{m_settings, m_frames, m_customLayouts};
        m_syncSnapshot = std::make_shared<const SyncPayload>(m_held.empty() ? std::move(working)
                                                                            : withHeld(std::move(working), m_held));
    }
    return m_syncSnapshot;
}

std::shared_ptr<const SyncPayload> StudioCatalogue::workingCopy() const {
    return std::make_shared<const SyncPayload>(SyncPayload{m_settings, m_frames, m_customLayouts});
}

SyncAdoption StudioCatalogue::prepareSyncAdoption(SyncPayload payload) {
    for (const auto normalise : {cutLogoPath, cutMusicPath, cutTrackFilenames, cutNoPhotoSlidePath,
                                 cutWelcomeSlideImages, cutWelcomeMusicPath, renameArtPanelCategory, cutRoomFilenames})
        normalise(payload.settings);
    cleanFrames(payload.frames);
    SyncAdoption adoption;
    // Copied before holdMissing() takes items out of the payload: of five frames with one held,
    // the view keeps five and the working copy gets four. With nothing held, both share one
    // object.
    adoption.view = std::make_shared<const SyncPayload>(payload);
    adoption.held = holdMissing(payload);
    adoption.working = adoption.held.empty() ? adoption.view : std::make_shared<const SyncPayload>(std::move(payload));
    return adoption;
}

void StudioCatalogue::adoptSyncPayload(SyncAdoption adoption, AfterGlobalsWrites after,
                                       std::function<void(const char*)> written,
                                       std::function<void(const SyncWriteOutcome&)> done) {
    // Taken first, because setSyncView() replaces `m_held` and the queued writes need both the old
    // and the new held items.
    HeldSyncItems before = m_held;
    setSyncView(adoption);
    m_document.queueSyncAdoption(SyncAdoptionWrites{adoption.working, std::move(before), m_held, std::move(after)},
                                 std::move(written), std::move(done));
}

void StudioCatalogue::setSyncView(const SyncAdoption& adoption) {
    const SyncPayload& working = *adoption.working;
    const bool heldChanged = m_held != adoption.held;
    m_held = adoption.held;
    // What a sync gives deletes nothing here of its own accord: an item it lacks went only by a record it carries.
    publishSettings(working.settings);
    publishFrames(working.frames);
    publishCustomLayouts(working.customLayouts);
    // Each publish above drops the snapshot, and a slot may have rebuilt it halfway, with new
    // settings but old frames; assigning the view last replaces such a mix.
    m_syncSnapshot = adoption.view;
    if (heldChanged) Q_EMIT heldSyncItemsChanged();
}

// Sorts the whole synced view anew into working and held items. The view itself stays as it is;
// only the split moves, and false means that nothing was held or the same items still are.
bool StudioCatalogue::reviveHeldSyncItems() {
    if (m_held.empty()) return false;
    SyncPayload view = *syncSnapshot();
    HeldSyncItems held = holdMissing(view);
    if (held == m_held) return false;
    adoptSyncPayload(
        SyncAdoption{syncSnapshot(), std::make_shared<const SyncPayload>(std::move(view)), std::move(held)});
    return true;
}

void StudioCatalogue::setHeldSyncItems(HeldSyncItems held) {
    m_held = std::move(held);
    m_syncSnapshot.reset();
    Q_EMIT heldSyncItemsChanged();
}

void StudioCatalogue::removeHeldSyncItem(QUuid id) {
    HeldSyncItems held = m_held;
    const auto isIt = [&id](const auto& entry) { return entry.item.id == id; };
    // The sum makes both lists be searched, where a short-circuiting test could skip the second.
    // An unknown id ends here, with nothing published.
    if (std::erase_if(held.frames, isIt) + std::erase_if(held.rooms, isIt) == 0) return;
    // The working settings never held it: its deletion record is made from the synced view.
    const std::shared_ptr<const SyncPayload> before = syncSnapshot();
    SyncPayload view = *before;
    std::erase_if(view.frames, [&id](const FrameStyle& frame) { return frame.id == id; });
    std::erase_if(view.settings.roomScenes, [&id](const RoomScene& room) { return room.id == id; });
    std::vector<SyncTombstone> records = deletionRecords(*before, view, Date::now());
    addDeletionRecords(view.settings.syncTombstones, records);
    AppSettings working = m_settings;
    addDeletionRecords(working.syncTombstones, std::move(records));
    // Published before workingCopy() is called below, which would otherwise miss the new records.
    publishSettings(std::move(working));
    adoptSyncPayload(
        SyncAdoption{std::make_shared<const SyncPayload>(std::move(view)), workingCopy(), std::move(held)});
    m_document.libraryChanged();
}

bool StudioCatalogue::recordDeletionsSince(const SyncPayload& earlier) {
    std::vector<SyncTombstone> records = deletionRecords(earlier, *syncSnapshot(), Date::now());
    const auto& held = m_settings.syncTombstones;
    // An item whose deletion record still stands gets no second one; a record marked restored does
    // not count. If A, B and C were there earlier, only A is left and B has a standing record,
    // only C is recorded.
    std::erase_if(records, [&](const SyncTombstone& made) {
        return std::any_of(held.begin(), held.end(),
                           [&](const SyncTombstone& t) { return t.id == made.id && !t.restoredAt; });
    });
    AppSettings settings = m_settings;
    if (!addDeletionRecords(settings.syncTombstones, std::move(records))) return false;
    publishSettings(std::move(settings));
    m_document.libraryChanged();
    return true;
}

// The copy is taken at the call, so later changes are not part of this write.
void StudioCatalogue::queueWorkingGlobalsWrite(std::function<void()> written) {
    if (!written) return m_document.queueGlobalsWrite(workingCopy());
    m_document.queueGlobalsWrite(workingCopy(), [written = std::move(written)](const char*) { written(); });
}

// Waits for the job, which takes its turn in the save queue; queueAfterWrites() returns without
// waiting.
void StudioCatalogue::writeAfterQueuedWrites(std::function<void()> job) {
    m_document.saveQueue().enqueueAndWait(std::move(job));
}

void StudioCatalogue::queueAfterWrites(std::function<void()> job) { m_document.saveQueue().enqueue(std::move(job)); }

}  // namespace corvane::store
