/*
 * Checks the recycle bin, which is a view over a list of tombstones and not a separate store. A
 * tombstone is in the bin until it is restored or purged; both are recorded as dates on it, and
 * the tombstone itself stays in the list. entries() filters and sorts, markRestored() changes one
 * tombstone, and purgeAll() stamps those still in the bin and drops their payloads.
 */
#include "model/Json.h"
#include "model/RecycleBin.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

SyncTombstone tombstone(const char* name, double deletedAt) {
    SyncTombstone t;
    t.name = QString::fromUtf8(name);
    t.collection = QStringLiteral("frames");
    t.deletedAt = Date{deletedAt};
    t.payload = QByteArray(R"({"name":"x"})");
    return t;
}

QStringList names(const std::vector<SyncTombstone>& list) {
    QStringList out;
    for (const SyncTombstone& t : list) out << t.name;
    return out;
}

}  // namespace

TEST(RecycleBin, listsTheBinLatestDeletionFirst) {
    std::vector<SyncTombstone> all{tombstone("10:00", 36000), tombstone("12:00", 43200), tombstone("11:00", 39600)};
    // The latest deletion is the restored one, so a listing that only sorted by date would wrongly
    // put it first.
    all[1].restoredAt = Date{50000};
    EXPECT_EQ(names(recycleBin::entries(all)), QStringList({"11:00", "10:00"}));

    std::vector<SyncTombstone> ties{tombstone("a", 100), tombstone("b", 200), tombstone("c", 100), tombstone("d", 200),
                                    tombstone("purged", 300)};
    ties[4].purgedAt = Date{400};
    // Equal deletion dates keep their input order: b before d at 200, then a before c at 100. The
    // purged one is left out despite having the latest date.
    EXPECT_EQ(names(recycleBin::entries(ties)), QStringList({"b", "d", "a", "c"}));
    EXPECT_TRUE(recycleBin::entries({}).empty());
}

TEST(RecycleBin, restoringTakesTheItemOutOfTheBinAndKeepsItsPayload) {
    SyncTombstone t = tombstone("Oak", 1000);
    const SyncTombstone before = t;
    recycleBin::markRestored(t, Date{2000});
    EXPECT_EQ(t.restoredAt, Date{2000});
    EXPECT_FALSE(t.isInRecycleBin());
    EXPECT_EQ(t.payload, before.payload);
    EXPECT_EQ(t.deletedAt, before.deletedAt);
    EXPECT_FALSE(t.purgedAt);
    // The last event moves from the deletion at 1000 to the restore at 2000, while deletedAt keeps
    // its value.
    EXPECT_EQ(t.lastEventDate(), Date{2000});
}

TEST(RecycleBin, emptyingPurgesOnlyTheBinAndDropsPayloads) {
    std::vector<SyncTombstone> all{tombstone("deleted", 100), tombstone("restored", 200), tombstone("old purge", 50),
                                   tombstone("deleted too", 300)};
    all[1].restoredAt = Date{250};
    all[2].purgedAt = Date{60};
    all[2].payload.reset();
    const std::vector<SyncTombstone> before = all;

    // The return value counts the tombstones purged by this call, which is 2 of the 4 here.
    EXPECT_EQ(recycleBin::purgeAll(all, Date{1000}), 2);
    ASSERT_EQ(all.size(), 4u);  // nothing is removed
    for (std::size_t i : {std::size_t{0}, std::size_t{3}}) {
        EXPECT_EQ(all[i].purgedAt, Date{1000}) << i;
        EXPECT_FALSE(all[i].payload) << i;
        EXPECT_EQ(all[i].deletedAt, before[i].deletedAt);
        EXPECT_EQ(all[i].name, before[i].name);
        EXPECT_EQ(all[i].lastEventDate(), Date{1000});
        const auto v = json::encode(all[i]);
        ASSERT_TRUE(v);
        // A dropped payload leaves no key behind in the JSON, not even a null.
        EXPECT_FALSE(v->contains("payload"));
    }
    // The restored tombstone keeps its payload, and the old purge keeps its date of 60 instead of
    // being stamped again with 1000.
    EXPECT_EQ(all[1], before[1]);
    EXPECT_EQ(all[2], before[2]);
    EXPECT_TRUE(recycleBin::entries(all).empty());

    // A second run finds nothing left in the bin, so repeating it is harmless and the first purge
    // dates stand.
    EXPECT_EQ(recycleBin::purgeAll(all, Date{2000}), 0);
    std::vector<SyncTombstone> none;
    EXPECT_EQ(recycleBin::purgeAll(none, Date{2000}), 0);
}
