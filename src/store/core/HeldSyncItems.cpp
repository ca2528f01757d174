/*
 * Takes items whose picture is absent out of a synced payload and later puts them back where they
 * were. Each held item remembers the id of its neighbour in the full list, so the position
 * survives without an index that edits to the working list would make stale. Mouldings and rooms
 * go through the same templates, which need only an `id` on the item. Sets held at different times
 * are merged by id, and the JSON functions carry a set to and from storage.
 */
#include "store/core/HeldSyncItems.h"

#include "model/Json.h"
#include "store/core/SettingsNormalise.h"
#include "store/core/StoreRecords.h"

#include <QSet>

#include <algorithm>

namespace corvane::store {
namespace {

template <class T, class Present>
std::vector<HeldItem<T>> holdMissingOf(std::vector<T>& list, Present present) {
    std::vector<HeldItem<T>> held;
    std::vector<T> kept;
    std::optional<QUuid> previous;
    for (T& item : list) {
        // Copied before the item is moved from, since it is needed below as the next item's
        // predecessor.
        const QUuid id = item.id;
        if (present(item))
            kept.push_back(std::move(item));
        else
            held.push_back(HeldItem<T>{std::move(item), previous});
        // Set for kept and held items alike. From A, B, C with B and C missing, A is kept, B is
        // held after A, and C is held after B.
        previous = id;
    }
    list = std::move(kept);
    return held;
}

template <class T>
void putBack(std::vector<T>& list, const std::vector<HeldItem<T>>& held) {
    if (held.empty()) return;
    // Grows with each insertion, so a second held entry with the same id is skipped too.
    QSet<QUuid> ids;
    for (const T& item : list) ids.insert(item.id);
    // In the order they were held, so an item held after another held one finds it already back.
    for (const HeldItem<T>& entry : held) {
        if (ids.contains(entry.item.id)) continue;
        // The end is the fallback for a predecessor that is gone. With A in the list, B held after
        // A and C after B, the list becomes A, B and then A, B, C.
        auto at = list.end();
        if (!entry.after)
            at = list.begin();
        else if (const auto before =
                     std::find_if(list.begin(), list.end(), [&](const T& item) { return item.id == *entry.after; });
                 before != list.end())
            at = std::next(before);
        list.insert(at, entry.item);
        ids.insert(entry.item.id);
    }
}

// A newer entry replaces the older one in its slot, and an unknown one is appended. The order
// matters, because putting items back relies on a held predecessor coming before its follower.
template <class T>
std::vector<HeldItem<T>> unite(std::vector<HeldItem<T>> older, const std::vector<HeldItem<T>>& newer) {
    for (const HeldItem<T>& entry : newer) {
        const auto same = std::find_if(older.begin(), older.end(),
                                       [&](const HeldItem<T>& held) { return held.item.id == entry.item.id; });
        if (same != older.end())
            *same = entry;
        else
            older.push_back(entry);
    }
    return older;
}

}  // namespace

HeldSyncItems holdMissing(SyncPayload& view) {
    HeldSyncItems held;
    held.frames = holdMissingOf(view.frames, swatchIsHere);
    held.rooms = holdMissingOf(view.settings.roomScenes, roomPhotoIsHere);
    return held;
}

SyncPayload withHeld(SyncPayload working, const HeldSyncItems& held) {
    putBack(working.frames, held.frames);
    putBack(working.settings.roomScenes, held.rooms);
    return working;
}

HeldSyncItems uniteHeld(HeldSyncItems older, const HeldSyncItems& newer) {
    older.frames = unite(std::move(older.frames), newer.frames);
    older.rooms = unite(std::move(older.rooms), newer.rooms);
    return older;
}

void readJson(const json::Reader& r, HeldItem<FrameStyle>& out) {
    // `after` is not required, as an item that came first has none.
    r.required("item", out.item).field("after", out.after);
}

void writeJson(json::Writer& w, const HeldItem<FrameStyle>& value) {
    w.field("item", value.item).optional("after", value.after);
}

void readJson(const json::Reader& r, HeldItem<RoomScene>& out) {
    r.required("item", out.item).field("after", out.after);
}

void writeJson(json::Writer& w, const HeldItem<RoomScene>& value) {
    w.field("item", value.item).optional("after", value.after);
}

void readJson(const json::Reader& r, HeldSyncItems& out) {
    r.field("frames", out.frames).field("roomScenes", out.rooms);
}

void writeJson(json::Writer& w, const HeldSyncItems& value) {
    w.field("frames", value.frames).field("roomScenes", value.rooms);
}

}  // namespace corvane::store
