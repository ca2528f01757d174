// The date of the shared row: the other computers take a row only when its date is newer than their own copy's,
// and a write goes only over the row whose date it read. So every write is dated after the row it replaces,
// whatever the writer's clock says, and a change the person made while a sync took the row over carries a date
// of its own, not the row's.
#include "TwoComputers.h"
#include "support/EventWaits.h"

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncRowDateTest : public test::TwoComputersTest {
protected:
    qint64 rowDate() { return parseRowDate(rawRow().value(QStringLiteral("updated_at")).toString()).value_or(0); }
    /// Waits for the push that `c`'s client started after `before` to end.
    static bool pushEnded(test::Computer& c, const std::shared_ptr<jobs::Job>& before) {
        return test::waitUntil([&] {
            const auto job = c.sync->job();
            return job && job != before && job->isDelivered();
        });
    }
};

}  // namespace

// A and B share Oak; A changes the VAT. B's sync takes that row over, and while it runs the person types a slide
// duration on B, saved after the sync took the row. The push the sync then schedules carries it to the row with
// a date newer than the one A holds, so A's next sync takes it; when that push fails, the next Sync Now on B
// still finds the edit newer than the row and pushes it.
TEST_F(SyncRowDateTest, anEditTypedDuringASyncReachesTheOtherComputer) {
    useProxy();
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    double vat = 12.5, slide = 9;
    for (const bool pushFails : {false, true}) {
        SCOPED_TRACE(pushFails ? "the push it schedules fails" : "the push it schedules lands");
        vat += 1;
        slide += 1;
        test::Computer& a = open(m_a);
        setVat(a, vat);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        const qint64 shared = rowDate();

        test::HeldClock held;
        m_wallClock = held.clock();
        test::Computer& b = open(m_b, std::chrono::milliseconds(1));
        // The edit's save may fall due while the sync still runs, and its push then tells its start before the
        // sync's end is read: the sync's own outcome is the first status that is not "syncing".
        std::optional<SyncStatus::Kind> syncEnded;
        QObject::connect(b.sync.get(), &SettingsSync::statusChanged, [&] {
            if (!syncEnded && b.sync->status().kind != SyncStatus::Kind::syncing) syncEnded = b.sync->status().kind;
        });
        const QFuture<void> sync = b.sync->syncNow();
        const std::shared_ptr<jobs::Job> syncJob = b.sync->job();
        ASSERT_TRUE(held.waitUntilReached()) << "the sync took the row";
        b.catalogue().editSettings([&](AppSettings& s) { s.slideDuration = slide; });
        // The sync reads the row no more: the next read is the scheduled push's.
        if (pushFails) m_proxy->answerNext("GET", "/rest/v1/velmoraviewer_settings", test::httpAnswer(503, "{}"));
        held.released.release();
        ASSERT_TRUE(test::settle(sync));
        ASSERT_EQ(syncEnded, SyncStatus::Kind::synced);
        m_wallClock = nullptr;
        b.store->performSave(true);
        ASSERT_TRUE(pushEnded(b, syncJob)) << "the sync scheduled a push of the edit";
        if (pushFails) {
            ASSERT_EQ(b.sync->status().kind, SyncStatus::Kind::error);
            ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        }
        EXPECT_EQ(b.sync->status().kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), slide);
        EXPECT_GT(rowDate(), shared) << "the row carries a date newer than the one A holds";

        test::Computer& a2 = open(m_a);
        ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(a2.catalogue().settings().slideDuration, slide);
        EXPECT_EQ(a2.catalogue().settings().vatRatePercent, vat);
    }
}

// Another computer's clock runs an hour ahead, so the row is dated in this computer's future. Each way this
// computer writes the row dates its write after it; so does the next write over that one.
TEST_F(SyncRowDateTest, everyWriteIsDatedAfterTheRowItReplaces) {
    enum class Write { syncMergingTheRow, scheduledPush, forcedUpload };
    const std::vector<std::pair<const char*, Write>> writes{
        {"a sync that merges the row and pushes", Write::syncMergingTheRow},
        {"a push after a local change", Write::scheduledPush},
        {"a forced upload", Write::forcedUpload},
    };
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    double vat = 10;
    for (const auto& [label, write] : writes) {
        SCOPED_TRACE(label);
        const QJsonObject row = rawRow();
        const qint64 ahead = QDateTime::currentMSecsSinceEpoch() + 3600 * 1000;
        writeRawRow(row.value(QStringLiteral("data")).toObject(), formatRowDate(ahead));
        for (int round = 0; round < 2; ++round) {
            const qint64 before = rowDate();
            const QString beforeText = rawRow().value(QStringLiteral("updated_at")).toString();
            const bool pushSoon = write == Write::scheduledPush;
            test::Computer& b = pushSoon ? open(m_b, std::chrono::milliseconds(1)) : open(m_b);
            vat += 1;
            switch (write) {
                case Write::syncMergingTheRow:
                    // B's own change is older than the row, so the sync pulls, and pushes back what it merged.
                    setVat(b, vat);
                    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
                    break;
                case Write::scheduledPush: {
                    const std::shared_ptr<jobs::Job> previous = b.sync->job();
                    setVat(b, vat);
                    ASSERT_TRUE(pushEnded(b, previous));
                    ASSERT_EQ(b.sync->status().kind, SyncStatus::Kind::synced);
                    break;
                }
                case Write::forcedUpload:
                    setVat(b, vat);
                    ASSERT_EQ(run(b, b.sync->forcePush()).kind, SyncStatus::Kind::synced);
                    break;
            }
            EXPECT_EQ(rowVat(), vat);
            EXPECT_GT(rowDate(), before) << "round " << round;
            EXPECT_NE(rawRow().value(QStringLiteral("updated_at")).toString(), beforeText);
        }
    }
}
