// Mouldings and rooms waiting for their pictures are not forgotten while they wait: every push asks for their
// pictures again and puts back those that arrived, and one removed where it is listed as waiting is a deletion
// that syncs like any other.
#include "TwoComputers.h"
#include "store/core/SaveQueue.h"
#include "support/EventWaits.h"

#include <QDir>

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

// B's pull brings Walnut, whose picture is not in the bucket, and is not taken: B's settings file cannot be written,
// or B stops after the held file is written and before the settings file is. Neither is Walnut held back then. A sets
// Walnut's uplift and sends the picture; B, started again, edits a setting of its own and syncs: Walnut comes from
// the row with A's uplift, not from the pull never taken, as a copy of B's own that would go over A's.
TEST_F(SyncHeldItemsTest, anItemHeldByAPullNotTakenDoesNotComeBackAfterARestart) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "a stop before the settings file" : "the settings file refused");
        ASSERT_NO_FATAL_FAILURE(bothHold(stopped ? QStringLiteral("Ash") : QStringLiteral("Oak")));
        test::Computer& a = open(m_a);
        const QString name = stopped ? QStringLiteral("Elm") : QStringLiteral("Walnut");
        // With a setting of A's, so that B's settings file changes with the pull.
        addFrame(a, name);
        setVat(a, stopped ? 21 : 20);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        const QUuid walnut = frameId(a, name);
        loseObject(QStringLiteral("/frames/") + name + QStringLiteral(".png"));

        const QString saved = root() + QStringLiteral("/stopped-b");
        const QString globals = m_b.dataRoot + QStringLiteral("/globals.json");
        const QByteArray globalsBefore = readFile(globals);
        ASSERT_FALSE(globalsBefore.isEmpty());
        std::atomic<bool> held{false};
        if (stopped)
            m_checkpoint = [&](std::string_view step) {
                if (step == "held" && !held.exchange(true)) saveDisk(m_b, saved);
            };
        test::Computer& b = open(m_b);
        m_checkpoint = nullptr;
        if (!stopped) {
            // A folder in its place, which no write can replace, for the one sync.
            ASSERT_TRUE(QFile::remove(globals));
            ASSERT_TRUE(QDir().mkpath(globals));
        }
        run(b, b.sync->syncNow());
        b.store->saveQueue().drain();
        QCoreApplication::processEvents();
        if (stopped) {
            ASSERT_TRUE(held);
            restoreDisk(m_b, saved);
        } else {
            ASSERT_EQ(b.sync->status().kind, SyncStatus::Kind::error);
            EXPECT_TRUE(b.catalogue().heldSyncItems().empty()) << "the pull is taken back";
            b.sync.reset();
            b.store.reset();
            ASSERT_TRUE(QDir(globals).removeRecursively());
            writeFile(globals, globalsBefore);
        }

        test::Computer& a2 = open(m_a);
        a2.catalogue().setFrameUplift(40, false, walnut);
        a2.store->performSave(true);
        ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);

        test::Computer& b2 = open(m_b);
        EXPECT_TRUE(b2.catalogue().heldSyncItems().empty()) << "nothing of the pull not taken is held";
        setVat(b2, stopped ? 13 : 12);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowVat(), stopped ? 13 : 12);
        const auto& frames = b2.catalogue().frames();
        const auto it = std::find_if(frames.begin(), frames.end(), [&](const FrameStyle& f) { return f.id == walnut; });
        ASSERT_NE(it, frames.end());
        EXPECT_EQ(it->priceUplift, 40) << "B holds the moulding as A left it";
        double rowUplift = -1;
        for (const QJsonValue& f : rawRow()[QStringLiteral("data")][QStringLiteral("frames")].toArray())
            if (QUuid(f[QStringLiteral("id")].toString()) == walnut)
                rowUplift = f[QStringLiteral("priceUplift")].toDouble();
        EXPECT_EQ(rowUplift, 40) << "the row keeps A's uplift";
    }
}
