#pragma once
// The thirteen lists of the synced settings whose items carry ids and sync item by item (the frames, the custom
// layouts and eleven lists of the settings record), in their fixed order, with the name each item's deletion
// record carries; and the deletion records themselves. An item leaves the other computers only by such a record,
// made when a person deletes it here: an item one copy lacks may only be missing from it (a lost file, a picture
// not fetched yet, a broken copy). Plain functions on values; any thread. Include only from sources: it brings
// the JSON codec.

#include "model/AppSettings.h"
#include "model/CustomLayout.h"
#include "model/FrameStyle.h"
#include "model/Json.h"
#include "model/RecycleBin.h"
#include "model/SyncTombstone.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace corvane::store {

/// "3–7 files", "10 files": the name a deleted digital tier's record carries.
QString digitalTierLabel(const DigitalPriceTier& tier);
/// "10×8\"", "11.5×8\"": the name a deleted print or canvas size's record carries.
QString sizeLabel(const SizePreset& size);

/// A JSON record as compact text with every object's keys sorted, the form deletion records keep their item in;
/// none when it cannot be written.
std::optional<QByteArray> sortedJsonText(const json::Value& value);

template <class T>
std::optional<QByteArray> sortedJson(const T& value) {
    auto encoded = json::encode(value);
    return encoded ? sortedJsonText(*encoded) : std::nullopt;
}

/// Calls `visit(index, list, name)` for each of the thirteen synced lists in their fixed order; `list` reads
/// that list from anything with `settings`, `frames` and `customLayouts` (a SyncPayload, or SyncedListsOf), `name`
/// gives an item's deletion-record name. The index is the list's place in recycleBin::kCollections.
template <class Visit>
void forEachSyncedList(Visit&& visit) {
    const auto named = [](const auto& x) { return x.name; };
    visit(
        0, [](auto& p) -> auto& { return p.frames; }, named);
    visit(
        1, [](auto& p) -> auto& { return p.customLayouts; }, named);
    visit(
        2, [](auto& p) -> auto& { return p.settings.roomScenes; }, named);
    visit(
        3, [](auto& p) -> auto& { return p.settings.welcomeSlides; },
        [](const auto&) { return QStringLiteral("Welcome slide"); });
    visit(
        4, [](auto& p) -> auto& { return p.settings.musicTracks; }, [](const auto& x) { return x.filename; });
    visit(
        5, [](auto& p) -> auto& { return p.settings.tags; }, named);
    visit(
        6, [](auto& p) -> auto& { return p.settings.albumTypes; }, named);
    visit(
        7, [](auto& p) -> auto& { return p.settings.printBoxTypes; }, named);
    visit(
        8, [](auto& p) -> auto& { return p.settings.digitalPriceTiers; },
        [](const auto& x) { return digitalTierLabel(x); });
    visit(
        9, [](auto& p) -> auto& { return p.settings.printSizes; }, [](const auto& x) { return sizeLabel(x); });
    visit(
        10, [](auto& p) -> auto& { return p.settings.canvasSizes; }, [](const auto& x) { return sizeLabel(x); });
    visit(
        11, [](auto& p) -> auto& { return p.settings.albumColours; }, named);
    visit(
        12, [](auto& p) -> auto& { return p.settings.ribbonColours; }, named);
}

/// The synced lists of the catalogue's three values, by reference: what forEachSyncedList reads without copying
/// them into a payload.
struct SyncedListsOf {
    const AppSettings& settings;
    const std::vector<FrameStyle>& frames;
    const std::vector<CustomLayout>& customLayouts;
};

/// The deletion record of `item` of the list at `index`, deleted at `at`, holding the item as `sortedJson` writes
/// it (what the recycle bin restores); none when the item cannot be written.
template <class Item, class Name>
std::optional<SyncTombstone> deletionRecordOf(std::size_t index, const Item& item, Name name, Date at) {
    auto bytes = sortedJson(item);
    if (!bytes) return std::nullopt;
    SyncTombstone t;
    t.id = item.id;
    t.deletedAt = at;
    const std::string_view key = recycleBin::kCollections[index].key;
    t.collection = QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
    t.name = name(item);
    t.payload = std::move(*bytes);
    return t;
}

/// The deletion records, dated `at`, of the items of the synced lists of `before` that `after` no longer holds
/// (by id): what a person's edit from `before` to `after` deleted. An item that cannot be written gets none.
template <class Lists>
std::vector<SyncTombstone> deletionRecords(const Lists& before, const Lists& after, Date at) {
    std::vector<SyncTombstone> records;
    forEachSyncedList([&](std::size_t index, auto list, auto name) {
        const auto& was = list(before);
        const auto& now = list(after);
        if (was.empty()) return;
        QSet<QUuid> kept;
        kept.reserve(qsizetype(now.size()));
        for (const auto& item : now) kept.insert(item.id);
        for (const auto& item : was)
            if (!kept.contains(item.id))
                if (auto record = deletionRecordOf(index, item, name, at)) records.push_back(std::move(*record));
    });
    return records;
}

/// Puts `made` into `records`, newest first, each in place of an earlier record of its id (one that recorded a
/// restore: the item was back). False when `made` is empty.
bool addDeletionRecords(std::vector<SyncTombstone>& records, std::vector<SyncTombstone> made);

}  // namespace corvane::store
