#pragma once
// The three-way merge of two copies of the synced settings (settings record, frames, custom layouts)
// against the last copy both had in common, and the one JSON form every sync step compares, archives,
// stores and sends. Pure functions over values; safe on any thread.
//
// With a base, what changed on one side only since the base keeps that side's version, down to the field:
// the items of the thirteen synced lists are matched by id and merged field by field, as are the other fields
// of the settings record (a rate card key by key); lists of records inside a record (a rate card's bands, an
// album type's sizes, the mount colours) merge item by item by id, and the payment methods as a set of texts.
// A field both sides changed is a conflict, which the preferred side wins; a list without ids is one value. A
// list keeps the preferred side's order, unless only the other side reordered it, and the other side's new
// items are appended. Deletions travel as tombstones in `settings.syncTombstones`, which the store makes when a
// person deletes an item (SyncedLists.h): between two computers' copies an item one of them lacks is kept, and
// only a tombstone removes it. A deletion on either side beats an edit on the other, and the tombstone keeps
// the newest version either side had, which is what the recycle bin restores. Without a base the preferred side
// stands whole and the other only adds its items.

#include "model/Date.h"
#include "store/core/StoreRecords.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace corvane::services::sync {

/// A payload as JSON with every object's keys sorted, so that equal payloads give equal bytes; none when
/// a value cannot be written (a non-finite number).
std::optional<QByteArray> syncBytes(const store::SyncPayload& payload);
/// Whether `a` and `b` hold the same synced settings: their `syncBytes` are equal, two payloads that cannot be
/// written counting as the same.
bool sameSyncedSettings(const store::SyncPayload& a, const store::SyncPayload& b);

/// What an item of the thirteen lists that one side no longer holds since the base means.
enum class Missing {
    /// Nothing: the copies of two computers, where an item goes only by its deletion record.
    kept,
    /// Its removal, as of any other change: two states of this computer's own copy (what an operation gave the
    /// store, what the person changed meanwhile), whose deletions the store records as they are made.
    removed,
};

/// Merges `other` into `preferred` against `base` (none: the preferred settings stand, every list becomes the
/// union by id, and only tombstones already carried delete anything). Changes are judged by the JSON that
/// `syncBytes` writes. Every tombstone in force removes its item, however old: a computer may hold the item for
/// longer than any time chosen. `now` ages tombstones: one whose last event is 180 days old or older keeps its id
/// and dates but no copy of the item, and leaves the recycle bin. Never fails (what cannot be written or read back
/// is taken from the preferred side); changes none of its inputs.
store::SyncPayload mergeSyncPayload(const store::SyncPayload& other, const store::SyncPayload& preferred,
                                    const std::optional<store::SyncPayload>& base, Date now,
                                    Missing missing = Missing::kept);

/// Whether `copy` lacks an item of the thirteen lists that `base` holds and no deletion record of `copy` in force
/// names: an item lost from this computer's files (a file of held items gone), not deleted by a person, which a
/// merge with the row brings back.
bool lacksItemsOf(const store::SyncPayload& copy, const store::SyncPayload& base);

/// The keys of the settings record that every version writes whatever they hold (all but the optional ones, which
/// an absent value leaves out) and that `settings`, the settings of a row, lacks or holds as null: a copy written
/// by a version that did not know them yet, or a broken one.
std::vector<std::string> keysLacked(const QJsonObject& settings);

/// What a row lacks of what every version writes: keys of its settings record (`keysLacked`), and the lists beside
/// it ("frames", "customLayouts") that it lacks or holds as null.
struct RowLacks {
    std::vector<std::string> settings;
    std::vector<std::string> lists;
    bool empty() const { return settings.empty() && lists.empty(); }
    bool operator==(const RowLacks&) const = default;
};
/// The lists beside the settings that `data`, a row's payload, lacks or holds as null.
std::vector<std::string> listsLacked(const QJsonObject& data);

/// `row` with what it lacks (`lacked`) as `local` holds it. A key or a list the row lacks reads as its built-in
/// value (an empty list), which no one set there: taken as the row's, it would put every such setting back to
/// built-in on every computer, and leave each computer's mouldings or layouts its own. When any settings key is
/// lacked, the optional keys the row leaves out are taken from `local` as well: such a row is no whole record, and
/// its leaving one out is not the unsetting a whole record's is. `row` itself when nothing is lacked, or when a
/// record cannot be written or read back.
store::SyncPayload withKeysLackedFrom(const store::SyncPayload& row, const RowLacks& lacked,
                                      const store::SyncPayload& local);

/// The base after a row write that sent `madeFrom` and whose fate is not known (the process stopped before the
/// base describing it was written): `base` with every item and every settings field of `madeFrom` that `row`
/// holds exactly as `madeFrom` does, which this computer and the row therefore hold in common, whether the
/// write landed or the row came to the same by another way. None when there is no base.
std::optional<store::SyncPayload> confirmedBase(const std::optional<store::SyncPayload>& base,
                                                const store::SyncPayload& madeFrom, const store::SyncPayload& row);

/// The row as it stands with what this computer changed itself, for a computer that takes the shared settings
/// instead of merging against its base: every field, item and tombstone of `row`; of `local`, the items of the
/// synced lists that neither `row` nor `notAdded` holds (those made here since `notAdded`; every one of them when
/// it is null), and the deletion records `notAdded` does not hold as they stand (deletions and restores made here
/// since), each meeting the row's record of its item as in any merge, the later event winning. A record in force
/// removes its item, one of the row's as well; an item restored here comes back. The fields and the items both
/// hold are the row's.
store::SyncPayload rowWithLocalAdditions(const store::SyncPayload& row, const store::SyncPayload& local,
                                         const store::SyncPayload* notAdded);

/// `row` with the changes `local` made since `before` merged onto it as any edit is, field by field: a value only
/// one side changed since `before` keeps that side's, and one both changed keeps `local`'s when `localWins`, else
/// `row`'s. The items and deletion records are `row`'s: an item `row` lacks is not brought back by an edit of it
/// (a deletion, or the forced copy that replaced it, comes first), and one only `row` holds stays.
store::SyncPayload withEditsSince(const store::SyncPayload& row, const store::SyncPayload& local,
                                  const store::SyncPayload& before, bool localWins, Date now);

/// What a first copy (a computer whose copy never met the row) brings to a merge with `row`: `copy` without the
/// items of the thirteen lists that `startedFrom`, the view it started from, holds exactly as `copy` does and
/// `row` does not hold, and without the deletion records of items of `startedFrom` that `row` neither holds nor
/// records. Those are this computer's built-in and starter items, with ids no other computer knows: merged into a
/// studio that has lists of its own they would double each of them, and bring back under new ids what the studio
/// deleted. What a person added or changed here stays, and so does everything else of `copy`.
store::SyncPayload withoutUntouchedStarterItems(const store::SyncPayload& copy, const store::SyncPayload& startedFrom,
                                                const store::SyncPayload& row);

/// A first copy's side of its merge with the studio's row: what it brings (`copy`) and the base it merges
/// against (`base`, the view it started from).
struct FirstCopyMerge {
    store::SyncPayload copy;
    store::SyncPayload base;
};

/// What a first copy (`copy`, which started from `startedFrom`) brings to a merge with `row`, and its base. A
/// starter item is one item across a studio's computers, though each computer seeded its own under ids of its
/// own: each starter item of `startedFrom` whose id the row neither holds nor records is matched to the studio's
/// item made from the same starter content, and takes its id in both copy and base, wherever the settings name
/// it. So a change a person made here merges field by field with the studio's item, and meets the studio's
/// deletion of it as any edit does. The studio's item is one the row holds or records as deleted, under an id
/// `startedFrom` does not hold: first one whose content, its id aside, is the starter item's; else the only one
/// of the same starter identity (a moulding's swatch file, a room's or track's file, a size's width and height,
/// a colour's material and code, a tag's key, a slide's kind, an album or print box type's name; a deletion
/// record that no longer keeps its item, by the name it keeps), when the starter item is the only one of that
/// identity left unmatched. An item matched to none stays as before. Then the untouched starter items the row
/// lacks leave the copy (`withoutUntouchedStarterItems`). The row's ids never change.
FirstCopyMerge firstCopyMerge(const store::SyncPayload& copy, const store::SyncPayload& startedFrom,
                              const store::SyncPayload& row);

}  // namespace corvane::services::sync
