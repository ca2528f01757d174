/*
 * Labels, lists, restores and purges deleted items by working on their tombstones. Restoring and
 * purging each set a date, which takes the tombstone out of the bin without removing it from its
 * list.
 */
#include "model/RecycleBin.h"

#include <algorithm>

namespace corvane::recycleBin {

QString itemKindLabel(const QString& collection) {
    for (const Collection& c : kCollections)
        if (collection == QLatin1StringView(c.key.data(), static_cast<qsizetype>(c.key.size())))
            return QString::fromLatin1(c.label.data(), static_cast<qsizetype>(c.label.size()));
    return QStringLiteral("Item");
}

// Returns copies, so a tombstone to be restored must be changed in the original list.
std::vector<SyncTombstone> entries(const std::vector<SyncTombstone>& tombstones) {
    std::vector<SyncTombstone> bin;
    std::copy_if(tombstones.begin(), tombstones.end(), std::back_inserter(bin),
                 [](const SyncTombstone& t) { return t.isInRecycleBin(); });
    std::stable_sort(bin.begin(), bin.end(),
                     [](const SyncTombstone& a, const SyncTombstone& b) { return a.deletedAt > b.deletedAt; });
    return bin;
}

// Sets the date only, without checking that the tombstone is in the bin.
void markRestored(SyncTombstone& tombstone, Date now) { tombstone.restoredAt = now; }

int purgeAll(std::vector<SyncTombstone>& tombstones, Date now) {
    int purged = 0;
    for (SyncTombstone& t : tombstones) {
        // A second run right after the first finds nothing left in the bin and returns 0.
        if (!t.isInRecycleBin()) continue;
        t.purgedAt = now;
        t.payload.reset();
        ++purged;
    }
    return purged;
}

}  // namespace corvane::recycleBin
