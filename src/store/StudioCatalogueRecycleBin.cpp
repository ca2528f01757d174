// The recycle bin over the settings' deletion records (made as a person deletes an item): listing it, putting one
// item back into its list, and emptying it. Records are only ever marked, never removed.
#include "model/Json.h"
#include "store/StudioCatalogue.h"

#include "store/FolioDocument.h"

#include "model/RecycleBin.h"

#include <algorithm>

namespace corvane::store {
namespace {

/// Decodes `payload` as one item and appends it to `list` unless an item with its id is there already.
template <class Item>
bool putBack(const QByteArray& payload, std::vector<Item>& list) {
    auto item = json::parse<Item>(payload);
    if (!item) return false;
    const QUuid id = item->id;
    if (std::any_of(list.begin(), list.end(), [&](const Item& existing) { return existing.id == id; })) return false;
    list.push_back(std::move(*item));
    return true;
}

/// The settings list named by `collection`; false for a key that names none of them.
bool putBackIntoSettings(const QString& collection, const QByteArray& payload, AppSettings& s) {
    if (collection == u"roomScenes") return putBack(payload, s.roomScenes);
    if (collection == u"welcomeSlides") return putBack(payload, s.welcomeSlides);
    if (collection == u"musicTracks") return putBack(payload, s.musicTracks);
    if (collection == u"tags") return putBack(payload, s.tags);
    if (collection == u"albumTypes") return putBack(payload, s.albumTypes);
    if (collection == u"printBoxTypes") return putBack(payload, s.printBoxTypes);
    if (collection == u"digitalPriceTiers") return putBack(payload, s.digitalPriceTiers);
    if (collection == u"printSizes") return putBack(payload, s.printSizes);
    if (collection == u"canvasSizes") return putBack(payload, s.canvasSizes);
    if (collection == u"albumColours") return putBack(payload, s.albumColours);
    if (collection == u"ribbonColours") return putBack(payload, s.ribbonColours);
    return false;
}

}  // namespace

std::vector<SyncTombstone> StudioCatalogue::recycleBin() const {
    return recycleBin::entries(m_settings.syncTombstones);
}

void StudioCatalogue::restoreDeletedItem(SyncTombstone tombstone) {
    // The item and its record change together: `settings` is assigned once.
    AppSettings settings = m_settings;
    bool settingsEdited = false;
    // Only the record comes back: files that belonged to the item are not restored.
    if (tombstone.payload) {
        const QByteArray& payload = *tombstone.payload;
        if (tombstone.collection == u"frames") {
            auto frames = m_frames;
            if (putBack(payload, frames)) setFrames(std::move(frames));
        } else if (tombstone.collection == u"customLayouts") {
            auto layouts = m_customLayouts;
            if (putBack(payload, layouts)) setCustomLayouts(std::move(layouts));
        } else {
            settingsEdited = putBackIntoSettings(tombstone.collection, payload, settings);
        }
    }
    // The record leaves the bin whether or not its item could come back.
    auto& records = settings.syncTombstones;
    const auto record =
        std::find_if(records.begin(), records.end(), [&](const SyncTombstone& t) { return t.id == tombstone.id; });
    if (record != records.end()) {
        recycleBin::markRestored(*record, Date::now());
        settingsEdited = true;
    }
    if (settingsEdited) setSettings(std::move(settings));
    m_document.folioChanged();
}

void StudioCatalogue::emptyRecycleBin() {
    auto records = m_settings.syncTombstones;
    if (recycleBin::purgeAll(records, Date::now()) > 0)
        editSettings([&](AppSettings& s) { s.syncTombstones = std::move(records); });
    m_document.folioChanged();
}

}  // namespace corvane::store
