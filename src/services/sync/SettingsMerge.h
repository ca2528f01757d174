#pragma once
// The three-way merge of two copies of the synced settings (settings record, frames, custom layouts)
// against the last copy both had in common, and the one JSON form every sync step compares, archives,
// stores and sends. Pure functions over values; safe on any thread.
//
// The merge is asymmetric: the preferred side is taken whole and wins every conflict; the other side
// adds only the items it created since the base and its deletions. Deletions travel as tombstones in
// `settings.syncTombstones`, which only this merge creates.

#include "model/Date.h"
#include "store/core/StoreRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace corvane {
struct DigitalPriceTier;
struct SizePreset;
}  // namespace corvane

namespace corvane::services::sync {

/// A payload as JSON with every object's keys sorted, so that equal payloads give equal bytes; none when
/// a value cannot be written (a non-finite number).
std::optional<QByteArray> syncBytes(const store::SyncPayload& payload);

/// Merges `other` into `preferred` against `base` (none: every list becomes the union by id, and only
/// tombstones already carried delete anything). `now` dates new tombstones and ages old ones: a tombstone
/// whose last event is 180 days old or older is dropped. Never fails; changes none of its inputs.
store::SyncPayload mergeSyncPayload(const store::SyncPayload& other, const store::SyncPayload& preferred,
                                    const std::optional<store::SyncPayload>& base, Date now);

/// "3–7 files", "10 files": the name a deleted digital tier's tombstone carries.
QString digitalTierLabel(const DigitalPriceTier& tier);
/// "10×8\"", "11.5×8\"": the name a deleted print or canvas size's tombstone carries.
QString sizeLabel(const SizePreset& size);

}  // namespace corvane::services::sync
