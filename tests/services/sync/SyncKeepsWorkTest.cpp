// Settings sync never loses what a person did on one computer: a moulding whose swatch cannot be fetched is
// held, not deleted; the sync base and the change date reach the disk only after "globals.json" holds what
// they describe, so a computer killed at any step of a sync loses nothing at its next sync or push; a price
// typed while a sync runs stays; a cancel stops every operation waiting behind the running one.
#include "TwoComputers.h"
#include "store/core/SaveQueue.h"
#include "support/EventWaits.h"

#include <QScopeGuard>

#include <QSemaphore>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>

using namespace corvane;
using namespace corvane::services::sync;
using platform::DataFolders;

namespace {

class SyncKeepsWorkTest : public test::TwoComputersTest {
protected:
    /// Both computers share Oak; then B adds `bOwn` (when given) without syncing, and A adds Walnut and pushes.
    void oakSharedThenWalnutOnA(const char* bOwn = nullptr) {
        ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
        if (bOwn) addFrame(m_b, QString::fromLatin1(bOwn));
        test::Computer& a2 = open(m_a);
        addFrame(a2, QStringLiteral("Walnut"));
        ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    }
    /// The frame names of `c`'s synced view: its working mouldings and those it holds back.
    static std::vector<QString> syncedFrameNames(test::Computer& c) {
        std::vector<QString> names;
        for (const FrameStyle& f : c.catalogue().syncSnapshot()->frames) names.push_back(f.name);
        return names;
    }
};

}  // namespace

// The bucket lost the swatch of a moulding the other computer added (it answers "not found"): B takes the
// moulding over without showing it and keeps it in what it pushes, so B's own next push does not delete it
// everywhere. A's next push sends the swatch again, and B's next sync shows the moulding.
TEST_F(SyncKeepsWorkTest, aMouldingWhoseSwatchIsMissingIsNeverDeleted) {
    ASSERT_NO_FATAL_FAILURE(oakSharedThenWalnutOnA());
    loseObject(QStringLiteral("/frames/Walnut.png"));

    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_FALSE(has(b2.frameNames(), "Walnut")) << "a moulding without its swatch is not shown";
    EXPECT_TRUE(has(syncedFrameNames(b2), "Walnut"));
    setVat(b2, 7.5);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(rowFrameNames(), "Walnut"));
    EXPECT_EQ(rowVat(), 7.5);

    // A restart keeps it held; another push still carries it.
    test::Computer& b3 = open(m_b);
    EXPECT_TRUE(has(syncedFrameNames(b3), "Walnut"));
    setVat(b3, 8.5);
    ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(rowFrameNames(), "Walnut"));

    test::Computer& a3 = open(m_a);
    setVat(a3, 9.5);
    ASSERT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(a3.frameNames(), "Walnut"));
    test::Computer& b4 = open(m_b);
    ASSERT_EQ(run(b4, b4.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(b4.frameNames(), "Walnut")) << "the swatch sent again was fetched";
    EXPECT_TRUE(b4.catalogue().heldSyncItems().empty());
}

// B is killed after its sync took A's new moulding over but before "globals.json" holding it was written
// (here: the save queue is held while the sync runs, and the disk is saved as it stands). At the next start
// B holds its older settings; neither its next push nor its next sync may delete A's moulding.
TEST_F(SyncKeepsWorkTest, aKillBeforeTheSettingsFileIsWrittenLosesNothing) {
    ASSERT_NO_FATAL_FAILURE(oakSharedThenWalnutOnA());

    const QString saved = root() + QStringLiteral("/killed");
    {
        test::Computer& b2 = open(m_b);
        QSemaphore release;
        b2.store->saveQueue().enqueue([&release] { release.acquire(); });
        // The sync says "Synced" only once its writes ran: the kill comes while it waits for them.
        const QFuture<void> sync = b2.sync->syncNow();
        ASSERT_TRUE(test::waitUntil([&] { return has(b2.frameNames(), "Walnut"); })) << "the sync took it over";
        // Whatever the process handed its preferences has reached their file, as it may have before a kill.
        b2.prefs->sync();
        saveDisk(b2, saved);
        release.release();
        ASSERT_EQ(run(b2, sync).kind, SyncStatus::Kind::synced);
    }
    for (const bool pushFirst : {true, false}) {
        SCOPED_TRACE(pushFirst ? "a local change is pushed first" : "a plain sync first");
        restoreDisk(m_b, saved);
        test::Computer& b3 = open(m_b);
        EXPECT_FALSE(has(b3.frameNames(), "Walnut")) << "the kill came before the settings file was written";
        if (pushFirst) setVat(b3, 6.5);
        ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_TRUE(has(rowFrameNames(), "Walnut"));
        EXPECT_TRUE(has(rowFrameNames(), "Oak"));
        EXPECT_TRUE(has(b3.frameNames(), "Walnut"));
    }
}

namespace {

// A step of the sync below at which B is killed: the `time`-th time the sync tells `step`.
struct KillPoint {
    const char* step;
    int time;
};
// Every step that sync tells, each as often as it tells it. Some are told on the sync's thread and some on the save
// queue's, so their order varies from run to run; what they are does not.
constexpr KillPoint kKillPoints[] = {
    {"archived", 1}, {"received", 1}, {"adopting", 1},      {"journal", 1},         {"held", 1},
    {"globals", 1},  {"held", 2},     {"after-globals", 1}, {"journal-removed", 1}, {"sent", 1},
    {"date", 1},     {"archived", 2}, {"row", 1},           {"received", 2},        {"base", 1},
    {"date", 2},
};

class SyncKillAtAStepTest : public SyncKeepsWorkTest, public ::testing::WithParamInterface<KillPoint> {};

}  // namespace

// B pulls A's moulding and merges its own new moulding into it, then pushes: a kill at any step of that (the disk
// saved as it stands at that step) leaves a state from which the next sync and the next push lose nothing on either
// computer or in the row. One case a step, so that each has its own time.
TEST_P(SyncKillAtAStepTest, leavesNothingLostAtTheNextSyncOrPush) {
    const KillPoint kill = GetParam();
    ASSERT_NO_FATAL_FAILURE(oakSharedThenWalnutOnA("Ash"));
    const QJsonObject rowBefore = rawRow();

    std::mutex lock;
    std::vector<std::pair<std::string, int>> told;
    bool rowWritten = false;
    std::optional<bool> rowWrittenAtTheKill;
    const QString saved = root() + QStringLiteral("/killed");
    {
        m_checkpoint = [&](std::string_view step) {
            std::lock_guard guard(lock);
            int time = 1;
            for (const auto& [earlier, _] : told) time += earlier == step ? 1 : 0;
            told.emplace_back(std::string(step), time);
            if (step == kill.step && time == kill.time) {
                saveDisk(m_b, saved);
                rowWrittenAtTheKill = rowWritten;
            }
            rowWritten = rowWritten || step == "row";
        };
        test::Computer& b2 = open(m_b);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        b2.store->flushPendingSave();
        m_checkpoint = nullptr;
    }
    const QJsonObject rowAfter = rawRow();
    std::unique_lock guard(lock);
    const bool rowWrittenBeforeTheKill = rowWrittenAtTheKill.value_or(false);
    ASSERT_TRUE(rowWrittenAtTheKill) << "the sync never reached the step";
    // A step the sync gained is a case of its own: the table lists every step told.
    std::vector<std::pair<std::string, int>> listed;
    for (const KillPoint& point : kKillPoints) listed.emplace_back(point.step, point.time);
    std::ranges::sort(told);
    std::ranges::sort(listed);
    EXPECT_EQ(told, listed);
    guard.unlock();

    // B's push wrote the row once: the restart finds the row as it stood at the kill.
    const QJsonObject& row = rowWrittenBeforeTheKill ? rowAfter : rowBefore;
    writeRawRow(row.value(QStringLiteral("data")).toObject(), row.value(QStringLiteral("updated_at")).toString());
    restoreDisk(m_b, saved);
    test::Computer& b3 = open(m_b);
    ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(rowFrameNames(), "Ash")) << "a sync that says it synced leaves B's moulding in the row";
    setVat(b3, 5.5);
    ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    for (const char* name : {"Oak", "Walnut", "Ash"}) {
        EXPECT_TRUE(has(rowFrameNames(), name)) << name;
        EXPECT_TRUE(has(b3.frameNames(), name)) << name;
    }
    test::Computer& a3 = open(m_a);
    ASSERT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    for (const char* name : {"Oak", "Walnut", "Ash"}) EXPECT_TRUE(has(a3.frameNames(), name)) << name;
}

INSTANTIATE_TEST_SUITE_P(EveryStep, SyncKillAtAStepTest, ::testing::ValuesIn(kKillPoints),
                         [](const ::testing::TestParamInfo<KillPoint>& info) {
                             std::string name = info.param.step;
                             std::ranges::replace(name, '-', '_');
                             return name + "_" + std::to_string(info.param.time);
                         });

// B's change reached "globals.json" and B was killed before the date that notes it did (the date is written
// behind the file it describes). At the next start the change is still one of B's own that the row lacks: B's
// first sync sends it and says "Synced" only then, and A takes it.
TEST_F(SyncKeepsWorkTest, aChangeWhoseDateAKillLostIsSentByTheNextSync) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    struct Case {
        const char* label;
        std::function<void(test::Computer&)> change;
        std::function<bool(test::Computer&)> holds;
    };
    const std::vector<Case> cases{
        {"a moulding added", [&](test::Computer& c) { addFrame(c, QStringLiteral("Ash")); },
         [&](test::Computer& c) { return has(c.frameNames(), "Ash"); }},
        {"the VAT changed", [](test::Computer& c) { setVat(c, 12.5); },
         [](test::Computer& c) { return c.catalogue().settings().vatRatePercent == 12.5; }},
        {"a moulding deleted",
         [&](test::Computer& c) {
             c.catalogue().deleteFrame(frameId(c, QStringLiteral("Oak")));
             c.store->performSave(true);
         },
         [&](test::Computer& c) { return !has(c.frameNames(), "Oak"); }},
    };
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString before = root() + QStringLiteral("/before-%1").arg(step);
        const QString killed = root() + QStringLiteral("/killed-%1").arg(step++);
        {
            test::Computer& b = open(m_b);
            b.prefs->sync();
            saveDisk(b, before);
            c.change(b);
            b.store->flushPendingSave();
            saveDisk(b, killed);
        }
        // The disk as the kill left it: the settings file with the change, the preferences without its date.
        QFile::remove(killed + QStringLiteral("/prefs.ini"));
        ASSERT_TRUE(QFile::copy(before + QStringLiteral("/prefs.ini"), killed + QStringLiteral("/prefs.ini")));
        restoreDisk(m_b, killed);
        test::Computer& b2 = open(m_b);
        ASSERT_TRUE(c.holds(b2));
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        test::Computer& a = open(m_a);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_TRUE(c.holds(a)) << "the row held the change once B's sync said it was synced";
    }
}

// A cancel while a sync runs stops it and the forced push and pull waiting behind it: the row is as it was.
TEST_F(SyncKeepsWorkTest, aCancelStopsEveryOperationWaiting) {
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    const QJsonObject rowBefore = rawRow();

    test::HeldClock held;
    m_wallClock = held.clock();
    test::Computer& a2 = open(m_a);
    const SyncStatus statusBefore = a2.sync->status();
    setVat(a2, 3.5);
    const QFuture<void> sync = a2.sync->syncNow();
    ASSERT_TRUE(held.waitUntilReached());
    const QFuture<void> pushed = a2.sync->forcePush();
    const QFuture<void> pulled = a2.sync->forcePull();
    a2.sync->cancel();
    held.released.release();
    EXPECT_TRUE(test::settle(sync));
    EXPECT_TRUE(test::settle(pushed));
    EXPECT_TRUE(test::settle(pulled));
    EXPECT_EQ(rawRow(), rowBefore);
    EXPECT_EQ(a2.sync->status(), statusBefore);
    EXPECT_EQ(a2.catalogue().settings().vatRatePercent, 3.5);
    m_wallClock = nullptr;
}

// A's push takes B's VAT over from the row and then fails to write the row. B then changes the VAT again. A's
// next push must not count the VAT it took from the row as its own edit and write it over B's newer one,
// also after a restart; also when B's newer VAT is the very one A held before its push took B's over, so
// that the row holds what A's failed write started from, though not what it sent.
TEST_F(SyncKeepsWorkTest, valuesTakenOverByAFailedPushAreNotPushedBackAsOwnEdits) {
    useProxy();
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    double slide = 6;
    for (const bool backToWhatAHeld : {false, true}) {
        SCOPED_TRACE(backToWhatAHeld ? "B sets the VAT A held before" : "B sets a new VAT");
        const double aHeld = open(m_a).catalogue().settings().vatRatePercent;
        const double first = aHeld + 1, second = backToWhatAHeld ? aHeld : aHeld + 2;
        test::Computer& b = open(m_b);
        setVat(b, first);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);

        test::Computer& a2 = open(m_a);
        setSlideDuration(a2, ++slide);
        m_proxy->answerNext("PATCH", "/rest/v1/velmoraviewer_settings",
                            test::httpAnswer(503, R"({"message":"upstream unavailable"})"));
        EXPECT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::error);
        EXPECT_EQ(a2.catalogue().settings().vatRatePercent, first) << "the push took the row's VAT over";

        test::Computer& b2 = open(m_b);
        setVat(b2, second);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);

        test::Computer& a3 = open(m_a);
        setSlideDuration(a3, ++slide);
        ASSERT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowVat(), second);
        EXPECT_EQ(a3.catalogue().settings().vatRatePercent, second);
        EXPECT_EQ(a3.catalogue().settings().slideDuration, slide);
    }
}

// Another computer writes the row while A's push is between reading and writing it: A merges the newer row
// before it writes, so the other computer's change stays.
TEST_F(SyncKeepsWorkTest, aRowWrittenWhileAPushRunsIsMergedBeforeTheWrite) {
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Oak"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);

    test::HeldClock held;
    m_wallClock = held.clock();
    test::Computer& a2 = open(m_a);
    setVat(a2, 4.5);
    const QFuture<void> sync = a2.sync->syncNow();
    ASSERT_TRUE(held.waitUntilReached()) << "the push read the row";
    // Meanwhile another computer renames the studio's currency label in the row.
    QJsonObject data = rawRow().value(QStringLiteral("data")).toObject();
    QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
    settings.insert(QStringLiteral("vatLabel"), QStringLiteral("GST"));
    data.insert(QStringLiteral("settings"), settings);
    writeRawRow(data, formatRowDate(QDateTime::currentMSecsSinceEpoch()));
    held.released.release();
    ASSERT_EQ(run(a2, sync).kind, SyncStatus::Kind::synced);
    m_wallClock = nullptr;

    const QJsonObject written =
        rawRow().value(QStringLiteral("data")).toObject().value(QStringLiteral("settings")).toObject();
    EXPECT_EQ(written.value(QStringLiteral("vatLabel")).toString(), QStringLiteral("GST"));
    EXPECT_EQ(written.value(QStringLiteral("vatRatePercent")).toDouble(), 4.5);
    EXPECT_EQ(a2.catalogue().settings().vatLabel, QStringLiteral("GST"));
}

// A price typed while B's sync receives the files (and then pushes B's own moulding) stays, and reaches the row
// with the next push: the row the sync writes carries the date of the copy it holds, not the price's, so B's
// next sync still sees the price as unsent.
TEST_F(SyncKeepsWorkTest, anEditMadeWhileASyncRunsIsKeptAndPushed) {
    ASSERT_NO_FATAL_FAILURE(oakSharedThenWalnutOnA("Ash"));
    test::HeldClock held;
    m_wallClock = held.clock();
    test::Computer& b2 = open(m_b);
    const QFuture<void> sync = b2.sync->syncNow();
    ASSERT_TRUE(held.waitUntilReached());
    setVat(b2, 12.5);
    held.released.release();
    ASSERT_EQ(run(b2, sync).kind, SyncStatus::Kind::synced);
    m_wallClock = nullptr;
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, 12.5);
    EXPECT_TRUE(has(b2.frameNames(), "Walnut"));
    EXPECT_TRUE(has(rowFrameNames(), "Ash")) << "the sync pushed B's moulding";

    test::Computer& b3 = open(m_b);
    EXPECT_EQ(b3.catalogue().settings().vatRatePercent, 12.5) << "the kept edit is on disk";
    ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowVat(), 12.5);
    test::Computer& a3 = open(m_a);
    ASSERT_EQ(run(a3, a3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(a3.catalogue().settings().vatRatePercent, 12.5);
}

// B's push writes its new moulding to the row and B is stopped before the base describing that write reaches
// the disk. After the restart B deletes the moulding: the deletion reaches the row and A, rather than the row's
// copy reading as an addition made there; also when A merged that row and wrote its own change over it before
// B started again.
TEST_F(SyncKeepsWorkTest, aKillBetweenTheRowWriteAndItsBaseLosesNoDeletion) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    for (const bool aWritesMeanwhile : {false, true}) {
        SCOPED_TRACE(aWritesMeanwhile ? "A wrote the row meanwhile" : "the row as B wrote it");
        const QString name = aWritesMeanwhile ? QStringLiteral("Elm") : QStringLiteral("Ash");
        const QString saved = root() + QStringLiteral("/killed-") + name;
        test::Computer& b = open(m_b);
        addFrame(b, name);
        bool savedOnce = false;
        m_checkpoint = [&](std::string_view step) {
            if (step != "row" || std::exchange(savedOnce, true)) return;
            saveDisk(m_b, saved);
        };
        test::Computer& b2 = open(m_b);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        m_checkpoint = nullptr;
        ASSERT_TRUE(savedOnce);
        ASSERT_TRUE(has(rowFrameNames(), name.toLatin1().constData()));

        restoreDisk(m_b, saved);
        if (aWritesMeanwhile) {
            test::Computer& a = open(m_a);
            setVat(a, 17.5);
            ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        }
        test::Computer& b3 = open(m_b);
        ASSERT_FALSE(frameId(b3, name).isNull());
        b3.catalogue().deleteFrame(frameId(b3, name));
        b3.store->flushPendingSave();
        b3.store->performSave(true);
        ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_FALSE(has(rowFrameNames(), name.toLatin1().constData()));
        EXPECT_FALSE(has(b3.frameNames(), name.toLatin1().constData()));
        test::Computer& a2 = open(m_a);
        ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_FALSE(has(a2.frameNames(), name.toLatin1().constData()));
        EXPECT_TRUE(has(a2.frameNames(), "Oak"));
        if (aWritesMeanwhile) {
            EXPECT_EQ(rowVat(), 17.5);
        }
    }
}

// B is stopped right after its sync wrote the pulled settings to "globals.json", before the base and the date
// that describe them. A then changes the VAT again. After B's restart, B's next push must not count the VAT it
// had pulled as its own edit and write it over A's newer one.
TEST_F(SyncKeepsWorkTest, aKillRightAfterThePulledSettingsAreWrittenLosesNothing) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    test::Computer& a = open(m_a);
    setVat(a, 23);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);

    const QString saved = root() + QStringLiteral("/killed");
    bool savedOnce = false;
    m_checkpoint = [&](std::string_view step) {
        if (step != "globals" || std::exchange(savedOnce, true)) return;
        saveDisk(m_b, saved);
    };
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    // The settings file is written on the save queue, which may still be at it when the sync has ended.
    b.store->flushPendingSave();
    m_checkpoint = nullptr;
    ASSERT_TRUE(savedOnce);

    test::Computer& a2 = open(m_a);
    setVat(a2, 31);
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);

    restoreDisk(m_b, saved);
    test::Computer& b2 = open(m_b);
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, 23) << "the pulled settings were written";
    setSlideDuration(b2, 8);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowVat(), 31);
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, 31);
    EXPECT_EQ(b2.catalogue().settings().slideDuration, 8);
}

// B's push merges A's new moulding from the row and writes its own; B is stopped after the row write, before
// its store took over what the push merged (its disk is as before the push, with only the record of the row
// write). After the restart B deletes its own moulding: A's moulding, never taken over by B, is not read as
// deleted on B, and B's deletion still goes through.
TEST_F(SyncKeepsWorkTest, aKillAfterARowWriteWhoseMergeNeverReachedTheStoreLosesNothing) {
    ASSERT_NO_FATAL_FAILURE(oakSharedThenWalnutOnA());
    test::Computer& b = open(m_b);
    addFrame(b, QStringLiteral("Ash"));
    b.sync.reset();
    b.store.reset();
    const QString before = root() + QStringLiteral("/before-push");
    saveDisk(m_b, before);
    bool recorded = false;
    m_checkpoint = [&](std::string_view step) {
        if (step != "row" || std::exchange(recorded, true)) return;
        QFile::copy(m_b.dataRoot + QStringLiteral("/syncRowWrite.json"),
                    before + QStringLiteral("/data/syncRowWrite.json"));
    };
    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    m_checkpoint = nullptr;
    ASSERT_TRUE(recorded);
    ASSERT_TRUE(has(rowFrameNames(), "Walnut"));
    ASSERT_TRUE(has(rowFrameNames(), "Ash"));

    restoreDisk(m_b, before);
    test::Computer& b3 = open(m_b);
    ASSERT_FALSE(has(b3.frameNames(), "Walnut")) << "the store never took the merge over";
    b3.catalogue().deleteFrame(frameId(b3, QStringLiteral("Ash")));
    b3.store->flushPendingSave();
    b3.store->performSave(true);
    ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(rowFrameNames(), "Walnut"));
    EXPECT_FALSE(has(rowFrameNames(), "Ash"));
    EXPECT_TRUE(has(b3.frameNames(), "Walnut"));
    test::Computer& a = open(m_a);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(a.frameNames(), "Walnut"));
    EXPECT_FALSE(has(a.frameNames(), "Ash"));
}

// B's push of a new VAT lands and B is stopped before the base describing it is written; A merges that row
// and writes its own changes over it. After the restart B changes the VAT again, and then A changes something
// else: B's next sync, a pull, must not let the VAT B wrote before the stop win over the one B set after it.
TEST_F(SyncKeepsWorkTest, aKillAfterARowWriteOfEditsKeepsTheEditsMadeAfterIt) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    setVat(m_b, 10);
    const QString saved = root() + QStringLiteral("/killed");
    bool savedOnce = false;
    m_checkpoint = [&](std::string_view step) {
        if (step != "row" || std::exchange(savedOnce, true)) return;
        saveDisk(m_b, saved);
    };
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    m_checkpoint = nullptr;
    ASSERT_TRUE(savedOnce);
    test::Computer& a = open(m_a);
    setSlideDuration(a, 7);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    ASSERT_EQ(rowVat(), 10);

    restoreDisk(m_b, saved);
    test::Computer& b2 = open(m_b);
    setVat(b2, 12);
    test::Computer& a2 = open(m_a);
    setSlideDuration(a2, 8);
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    test::Computer& b3 = open(m_b);
    ASSERT_EQ(run(b3, b3.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(b3.catalogue().settings().vatRatePercent, 12);
    EXPECT_EQ(b3.catalogue().settings().slideDuration, 8);
    EXPECT_EQ(rowVat(), 12);
}

// A price typed while B's sync takes A's moulding over falls due as a push while the store is still taking the
// sync's copy over (here: the main thread holds the adoption back until the push has read the row, or the
// operations wait for the adoption and can go no further without it). The push starts from the copy holding the
// price, once the store has taken the sync's: the row it writes holds the price, never a row without it under
// "Synced".
TEST_F(SyncKeepsWorkTest, aPushDueDuringAnAdoptionStartsFromTheCopyWithTheEdit) {
    ASSERT_NO_FATAL_FAILURE(oakSharedThenWalnutOnA());
    std::atomic<int> clockCalls{0};
    QSemaphore syncArchives, syncGoesOn, pushArchives, operationWaits;
    m_wallClock = [&] {
        const int call = ++clockCalls;
        if (call == 1) {
            syncArchives.release();
            syncGoesOn.acquire();
        } else if (call == 2) {
            pushArchives.release();
        }
        return QDateTime::currentDateTime();
    };
    const QString database = m_backendConfig.dataDir + QStringLiteral("/backend.sqlite3");
    std::mutex written;
    std::vector<double> vatWritten;
    m_waitsForAdoption = [&] { operationWaits.release(); };
    m_checkpoint = [&](std::string_view step) {
        if (step == "adopting") {
            EXPECT_TRUE(test::waitUntil([&] { return pushArchives.tryAcquire() || operationWaits.tryAcquire(); }))
                << "the operations neither went on nor waited for the adoption";
        } else if (step == "row") {
            auto db = backend::Database::open(database);
            if (!db) return;
            auto row = (*db)->query("SELECT body FROM rest_rows WHERE table_name = ? AND row_key = ?",
                                    QStringLiteral("velmoraviewer_settings"), m_rowID);
            if (!row->step()) return;
            const QJsonObject body = QJsonDocument::fromJson(row->text(0).toUtf8()).object();
            std::lock_guard lock(written);
            vatWritten.push_back(body.value(QStringLiteral("data"))
                                     .toObject()
                                     .value(QStringLiteral("settings"))
                                     .toObject()
                                     .value(QStringLiteral("vatRatePercent"))
                                     .toDouble());
        }
    };
    test::Computer& b2 = open(m_b, std::chrono::milliseconds(300));
    std::shared_ptr<jobs::Job> push;
    // B goes before what its callbacks name, a held sync let go first.
    const auto closeB = qScopeGuard([&] {
        syncGoesOn.release();
        m_b.sync.reset();
        m_b.store.reset();
    });
    QObject::connect(b2.sync.get(), &SettingsSync::jobStarted,
                     [&](const std::shared_ptr<jobs::Job>& job) { push = job; });
    const QFuture<void> sync = b2.sync->syncNow();
    ASSERT_TRUE(test::waitUntil([&] { return syncArchives.tryAcquire(); }));
    push.reset();
    setVat(b2, 12.5);
    ASSERT_TRUE(test::waitUntil([&] { return push != nullptr; })) << "the push fell due behind the sync";
    syncGoesOn.release();
    ASSERT_TRUE(test::settle(sync));
    // The push may still be under way as the sync ends (the status then says so): the end is when both are done.
    ASSERT_TRUE(test::waitUntil([&] { return push->isFinished(); }));
    QCoreApplication::processEvents();
    ASSERT_EQ(b2.sync->status().kind, SyncStatus::Kind::synced);
    m_checkpoint = nullptr;
    m_wallClock = nullptr;
    m_waitsForAdoption = nullptr;

    std::lock_guard lock(written);
    ASSERT_FALSE(vatWritten.empty());
    EXPECT_EQ(vatWritten.front(), 12.5) << "the push's row lacked the price";
    EXPECT_TRUE(has(rowFrameNames(), "Walnut"));
}
