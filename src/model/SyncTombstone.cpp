/*
 * Derives a tombstone's state from its three dates and converts it to and from JSON. No state is
 * stored separately: the dates alone decide it.
 */
#include "model/SyncTombstone.h"

#include "model/Json.h"
#include "model/RecycleBin.h"

#include <algorithm>

namespace corvane {

Date SyncTombstone::lastEventDate() const {
    const Date past = Date::distantPast();
    // The distant past stands in for an absent date, so that it cannot win: deleted on day 1 and
    // restored on day 3 gives day 3.
    return std::max({deletedAt, restoredAt.value_or(past), purgedAt.value_or(past)});
}

// Only the presence of the dates counts, not their order: a tombstone with an old restoredAt stays
// out of the bin even when deletedAt is later.
bool SyncTombstone::isInRecycleBin() const { return !restoredAt && !purgedAt; }

QString SyncTombstone::itemKindLabel() const { return recycleBin::itemKindLabel(collection); }

void readJson(const json::Reader& r, SyncTombstone& out) {
    r.field("id", out.id)
        .field("deletedAt", out.deletedAt)
        .field("restoredAt", out.restoredAt)
        .field("purgedAt", out.purgedAt)
        .field("collection", out.collection)
        .field("name", out.name)
        .field("payload", out.payload);
}

void writeJson(json::Writer& w, const SyncTombstone& value) {
    w.field("id", value.id)
        .field("deletedAt", value.deletedAt)
        .optional("restoredAt", value.restoredAt)
        .optional("purgedAt", value.purgedAt)
        .field("collection", value.collection)
        .field("name", value.name)
        .optional("payload", value.payload);
}

}  // namespace corvane
