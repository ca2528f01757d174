#pragma once
// Mouldings and rooms of the synced settings that this computer holds back from its working settings
// because their picture is not here yet. They stay part of what this computer syncs (what it pushes, what
// it merges, the base), so a missing file never reads as a deletion on the other computers; each keeps the
// id of the item before it in the synced list, so that it goes back to its place. Kept in "syncHeld.json"
// beside "globals.json". Plain values; any thread.

#include "model/FrameStyle.h"
#include "model/JsonFwd.h"
#include "model/RoomScene.h"
#include "store/core/SyncDiskFiles.h"

#include <QString>
#include <QUuid>

#include <cstddef>
#include <optional>
#include <vector>

namespace corvane::store {

struct SyncPayload;

template <class T>
struct HeldItem {
    T item;
    /// The item before it in the synced list; none: it came first.
    std::optional<QUuid> after;
    bool operator==(const HeldItem&) const = default;
};

struct HeldSyncItems {
    std::vector<HeldItem<FrameStyle>> frames;
    std::vector<HeldItem<RoomScene>> rooms;

    bool empty() const { return frames.empty() && rooms.empty(); }
    std::size_t size() const { return frames.size() + rooms.size(); }
    bool operator==(const HeldSyncItems&) const = default;
};

/// Moves the mouldings and rooms of `view` whose files are not in this computer's frames and rooms folders
/// into the held set (their names must already be bare, as the sync normalising leaves them); `view` keeps
/// the rest, in order.
HeldSyncItems holdMissing(SyncPayload& view);
/// `working` with the held items put back after the items they followed; an id `working` already holds is
/// not added twice, and an item whose predecessor is gone goes to the end.
SyncPayload withHeld(SyncPayload working, const HeldSyncItems& held);
/// Both sets by id, `newer`'s entry where both hold one.
HeldSyncItems uniteHeld(HeldSyncItems older, const HeldSyncItems& newer);

void readJson(const json::Reader& r, HeldItem<FrameStyle>& out);
void writeJson(json::Writer& w, const HeldItem<FrameStyle>& value);
void readJson(const json::Reader& r, HeldItem<RoomScene>& out);
void writeJson(json::Writer& w, const HeldItem<RoomScene>& value);
void readJson(const json::Reader& r, HeldSyncItems& out);
void writeJson(json::Writer& w, const HeldSyncItems& value);

}  // namespace corvane::store
