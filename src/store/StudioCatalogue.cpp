// The catalogue's published values: settings with their groups, frames, custom layouts, the customer
// screen's choice, and taking over a synced payload.
#include "store/StudioCatalogue.h"

#include "platform/Preferences.h"
#include "platform/ScreenDirectory.h"
#include "store/FolioDocument.h"
#include "store/core/SettingsGroups.h"
#include "store/core/SettingsNormalise.h"
#include "store/core/StoreRecords.h"

namespace corvane::store {

StudioCatalogue::StudioCatalogue(FolioDocument& document)
    : m_document(document),
      m_singleScreenOnly(document.hooks().preferences->boolValue(QStringLiteral("singleScreenOnly"), false)) {}

StudioCatalogue::~StudioCatalogue() { closeSync(); }

platform::Preferences& StudioCatalogue::preferences() const { return *m_document.hooks().preferences; }

SettingsSyncClient& StudioCatalogue::sync() {
    if (!m_sync) m_sync = m_document.hooks().makeSyncClient(*this);
    return *m_sync;
}

void StudioCatalogue::closeSync() {
    m_onGlobalsSaved = nullptr;
    m_sync.reset();
}

void StudioCatalogue::setSettings(AppSettings settings) {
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

void StudioCatalogue::editSettings(const std::function<void(AppSettings&)>& edit) {
    AppSettings copy = m_settings;
    edit(copy);
    setSettings(std::move(copy));
}

void StudioCatalogue::setFrames(std::vector<FrameStyle> frames) {
    m_frames = std::move(frames);
    m_syncSnapshot.reset();
    m_globalsDirty = true;
    Q_EMIT framesChanged();
}

void StudioCatalogue::setCustomLayouts(std::vector<CustomLayout> layouts) {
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
    if (m_selectedDisplayID) {
        for (const auto& screen : screens)
            if (screen.id == *m_selectedDisplayID) return screen;
    }
    if (screens.size() >= 2) return screens[1];
    if (screens.size() == 1) return screens[0];
    return std::nullopt;
}

void StudioCatalogue::applySyncPayload(const SyncPayload& payload) {
    const SyncPayload normalised = normalisedSyncPayload(payload);
    setSettings(normalised.settings);
    setFrames(normalised.frames);
    setCustomLayouts(normalised.customLayouts);
    m_document.saveGlobals();
}

std::shared_ptr<const SyncPayload> StudioCatalogue::syncSnapshot() const {
    if (!m_syncSnapshot)
        m_syncSnapshot = std::make_shared<const SyncPayload>(SyncPayload{m_settings, m_frames, m_customLayouts});
    return m_syncSnapshot;
}

SyncPayload StudioCatalogue::normalisedSyncPayload(SyncPayload payload) {
    for (const auto normalise : {cutLogoPath, cutMusicPath, cutTrackFilenames, cutNoPhotoSlidePath,
                                 cutWelcomeSlideImages, cutWelcomeMusicPath, renameArtPanelCategory, keepPresentRooms})
        normalise(payload.settings);
    payload.frames = keepPresentFrames(std::move(payload.frames));
    return payload;
}

void StudioCatalogue::adoptSyncPayload(std::shared_ptr<const SyncPayload> normalised) {
    setSettings(normalised->settings);
    setFrames(normalised->frames);
    setCustomLayouts(normalised->customLayouts);
    m_syncSnapshot = normalised;
    m_document.queueGlobalsWrite(std::move(normalised));
}

}  // namespace corvane::store
