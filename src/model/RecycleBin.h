#pragma once
// The recycle bin over the settings record's tombstones: the keys of the synchronised lists with their
// item labels, and the two events that take a tombstone out of the bin (restore, purge). Pure functions on
// values; the store calls them on the main thread.

#include "model/Date.h"
#include "model/SyncTombstone.h"

#include <QString>

#include <array>
#include <string_view>
#include <vector>

namespace corvane::recycleBin {

/// One synchronised list: its key (the tombstone's `collection`) and the label of its items.
struct Collection {
    std::string_view key;
    std::string_view label;
};

/// The thirteen synchronised lists, in the order their keys are matched.
inline constexpr std::array<Collection, 13> kCollections{{
    {"frames", "Frame moulding"},
    {"customLayouts", "Custom layout"},
    {"roomScenes", "Room"},
    {"welcomeSlides", "Welcome slide"},
    {"musicTracks", "Music track"},
    {"tags", "Tag"},
    {"albumTypes", "Album"},
    {"printBoxTypes", "Print box"},
    {"digitalPriceTiers", "Digital price tier"},
    {"printSizes", "Print size"},
    {"canvasSizes", "Canvas size"},
    {"albumColours", "Album colour"},
    {"ribbonColours", "Ribbon colour"},
}};

/// The label of a collection key, matched exactly (letter case included); "Item" for any other text.
QString itemKindLabel(const QString& collection);

/// The tombstones in the bin (neither restored nor purged), latest deletion first; equal deletion times
/// keep their order in `tombstones`.
std::vector<SyncTombstone> entries(const std::vector<SyncTombstone>& tombstones);

/// Marks the item put back: sets `restoredAt` to `now`; the payload and other dates stay.
void markRestored(SyncTombstone& tombstone, Date now);

/// Empties the bin: every tombstone in it gets `purgedAt` = `now` and loses its payload; tombstones not in
/// the bin are left alone and none is removed. Returns how many were purged.
int purgeAll(std::vector<SyncTombstone>& tombstones, Date now);

}  // namespace corvane::recycleBin
