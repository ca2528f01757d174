// Mouldings and rooms waiting for their pictures are not forgotten while they wait: every push asks for their
// pictures again and puts back those that arrived, and one removed where it is listed as waiting is a deletion
// that syncs like any other.
#include "TwoComputers.h"
#include "support/EventWaits.h"

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncHeldItemsTest : public test::TwoComputersTest {
protected:
    /// Both computers hold Oak; A adds Walnut and pushes it, and the bucket then loses Walnut's swatch: B's
    /// sync takes Walnut over without its picture, and holds it back.
    void walnutHeldOnB() {
        ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
        test::Computer& a = open(m_a);
        addFrame(a, QStringLiteral("Walnut"));
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        loseObject(QStringLiteral("/frames/Walnut.png"));
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_FALSE(has(b.frameNames(), "Walnut"));
        ASSERT_EQ(b.catalogue().heldSyncItems().frames.size(), 1u);
    }
};

}  // namespace

// The swatch is put back in the bucket, the shared row unchanged. B's own next push, scheduled after an edit,
// asks for it and puts Walnut back in its list.
TEST_F(SyncHeldItemsTest, aPushAsksForTheHeldPicturesAgain) {
    ASSERT_NO_FATAL_FAILURE(walnutHeldOnB());
    services::BackendRequest put;
    put.method = "POST";
    put.url = services::storageUrl(backendConfig(), QStringLiteral("velmoraviewer-assets"),
                                   *accountFolder(m_rowID) + QStringLiteral("/frames/Walnut.png"));
    put.contentType = "image/png";
    put.upsert = true;
    put.body = test::swatchPng();
    ASSERT_TRUE(exchangeRaw(put).isHttpSuccess());

    test::Computer& b = open(m_b, std::chrono::milliseconds(10));
    ASSERT_EQ(b.catalogue().heldSyncItems().frames.size(), 1u);
    setSlideDuration(b, 9);
    ASSERT_TRUE(test::waitUntil([&] { return b.sync->status().kind == SyncStatus::Kind::synced; }));
    EXPECT_TRUE(has(b.frameNames(), "Walnut")) << "the push fetched the picture and put Walnut back";
    EXPECT_TRUE(b.catalogue().heldSyncItems().empty());
    EXPECT_EQ(readFile(platform::DataFolders::framesFolder() + QStringLiteral("/Walnut.png")), test::swatchPng());
}

// B removes the waiting Walnut: the next sync deletes it from the row, and A then deletes it too, keeping it in
// its recycle bin.
TEST_F(SyncHeldItemsTest, aWaitingItemRemovedIsDeletedEverywhere) {
    ASSERT_NO_FATAL_FAILURE(walnutHeldOnB());
    test::Computer& b = open(m_b);
    const QUuid walnut = b.catalogue().heldSyncItems().frames.front().item.id;
    b.catalogue().removeHeldSyncItem(walnut);
    EXPECT_TRUE(b.catalogue().heldSyncItems().empty());
    b.store->flushPendingSave();
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(has(rowFrameNames(), "Walnut"));
    EXPECT_TRUE(has(rowFrameNames(), "Oak"));

    test::Computer& a = open(m_a);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(has(a.frameNames(), "Walnut"));
    EXPECT_TRUE(has(a.frameNames(), "Oak"));
    const std::vector<SyncTombstone> bin = a.catalogue().recycleBin();
    EXPECT_TRUE(std::any_of(bin.begin(), bin.end(), [&](const SyncTombstone& t) { return t.id == walnut; }))
        << "the deletion's record is in the recycle bin";
}
