// A sync whose files cannot be written here says that it did not finish, and leaves this computer as its disk
// holds it: a pull whose journal cannot be written is not taken, a row write that cannot be recorded is not
// sent, a base that cannot be read is set aside rather than taken for none, and a pull onto a full disk is never
// "Synced", not even for a moment. None of them makes a value another computer set come back later as this
// computer's own edit.
#include "TwoComputers.h"
#include "model/Json.h"
#include "store/core/SaveQueue.h"
#include "store/core/StoreRecords.h"
#include "support/DiskFaults.h"

#include <QDir>
#include <QSemaphore>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

using namespace corvane;
using namespace corvane::services::sync;

namespace {

class SyncWriteFailuresTest : public test::TwoComputersTest {
protected:
    /// Makes `name` in `c`'s data folder a folder, which no file write can replace; `false`: a file again.
    static void block(const test::Computer& c, const char* name, bool blocked = true) {
        const QString path = c.dataRoot + QLatin1Char('/') + QLatin1String(name);
        if (!blocked) return (void)QDir(path).removeRecursively();
        QFile::remove(path);
        ASSERT_TRUE(QDir().mkpath(path));
    }
    /// The status once every write the operation queued has run and told the client how it went.
    static SyncStatus settledStatus(test::Computer& c) {
        c.store->saveQueue().drain();
        QCoreApplication::processEvents();
        return c.sync->status();
    }
    /// The VAT rate `c`'s settings file holds.
    static double vatOnDisk(const test::Computer& c) {
        const auto globals = json::parse<store::Globals>(readFile(c.dataRoot + QStringLiteral("/globals.json")));
        return globals ? globals->settings.vatRatePercent : -1;
    }
    /// B, which has synced, pushes the VAT `percent` while its base cannot be written: the row takes it, the sync
    /// says the base could not be saved, and the base goes aside. Its file can be written again afterwards.
    void pushWithoutBase(test::Computer& b, double percent) {
        ASSERT_NO_FATAL_FAILURE(block(m_b, "syncBase.json"));
        setVat(b, percent);
        run(b, b.sync->syncNow());
        const SyncStatus status = settledStatus(b);
        EXPECT_EQ(status.kind, SyncStatus::Kind::error);
        EXPECT_EQ(status.message,
                  QStringLiteral("The sync did not finish: cannot save syncBase.json (Is a directory)."));
        ASSERT_EQ(rowVat(), percent);
        ASSERT_NO_FATAL_FAILURE(block(m_b, "syncBase.json", false));
    }
    /// Changes the row as another computer's write would: its slide duration (or the setting `key`) becomes
    /// `seconds`, its date one millisecond later; the rest (the mark of a forced upload among it) stays.
    void anotherComputerWrites(double seconds, const QString& key = QStringLiteral("slideDuration")) {
        QJsonObject row = rawRow();
        QJsonObject data = row.value(QStringLiteral("data")).toObject();
        QJsonObject settings = data.value(QStringLiteral("settings")).toObject();
        settings.insert(key, seconds);
        data.insert(QStringLiteral("settings"), settings);
        row.insert(QStringLiteral("data"), data);
        const qint64 date = parseRowDate(row.value(QStringLiteral("updated_at")).toString()).value_or(0);
        row.insert(QStringLiteral("updated_at"), formatRowDate(date + 1));
        ASSERT_NO_FATAL_FAILURE(putRow(row));
    }
    /// Another computer sets the VAT to `vat` + 10 while B's person sets the slide duration to `vat` / 4; B's sync
    /// must send the duration and take the VAT, whatever B came to hold before.
    void bsEditMeetsTheStudiosNewerVat(test::Computer& b, double vat) {
        ASSERT_NO_FATAL_FAILURE(anotherComputerWrites(vat + 10, QStringLiteral("vatRatePercent")));
        setSlideDuration(b, vat / 4);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowVat(), vat + 10);
        EXPECT_EQ(b.catalogue().settings().vatRatePercent, vat + 10);
        EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), vat / 4);
        EXPECT_EQ(b.catalogue().settings().slideDuration, vat / 4);
    }
    /// Whether `c`'s data folder holds a base, or the mark that sets one aside.
    static bool baseOrMarkOnDisk(const test::Computer& c) {
        return QFileInfo::exists(c.dataRoot + QStringLiteral("/syncBase.json")) ||
               QFileInfo::exists(c.dataRoot + QStringLiteral("/syncBaseSetAside.json"));
    }
    /// A and B hold the same settings, B's data folder on `disk`, which the test fills where it needs.
    void bothHoldWithBOn(const test::FullDisk& disk) {
        ASSERT_TRUE(disk.ready());
        m_b.dataRoot = disk.path() + QStringLiteral("/computer-b");
        ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    }
    /// A sets the VAT to `percent` and syncs.
    void vatSetOnA(double percent) {
        test::Computer& a = open(m_a);
        setVat(a, percent);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    }
    /// How the disk refuses the base a sync is to write.
    enum class BaseCut { noRoomAtAll, roomForTheMarkOnly, baseAlone };
    /// The next computer opened has the base its sync writes refused as `cut` says: the disk fills as the settings
    /// file is written, with no room left for the base or its mark (where no old base gives its room) or with room
    /// for the mark alone, or the base alone cannot be written. The flag says whether the refusal is still to come;
    /// the client keeps its own copy of the hook, which the flag outlives.
    std::shared_ptr<std::atomic<bool>> refuseTheNextBase(test::FullDisk& disk, BaseCut cut) {
        auto armed = std::make_shared<std::atomic<bool>>(true);
        m_checkpoint = [this, &disk, cut, armed](std::string_view step) {
            if (cut != BaseCut::baseAlone && step == "globals" && armed->exchange(false)) {
                EXPECT_TRUE(disk.fill(cut == BaseCut::roomForTheMarkOnly ? 4096 : 0));
            }
            if (cut == BaseCut::baseAlone && step == "archived" && armed->exchange(false)) block(m_b, "syncBase.json");
        };
        return armed;
    }
    /// A sets the VAT to `vat`; B, made a new computer (its `n`th data folder on `disk`), takes it with its first
    /// sync, but the base describing it is refused as `cut` says. Then the disk has room again. `b` is B.
    void newBTakesTheVatWithItsFirstBaseRefused(test::FullDisk& disk, double vat, BaseCut cut, int n,
                                                test::Computer*& b) {
        ASSERT_NO_FATAL_FAILURE(vatSetOnA(vat));
        m_b.sync.reset();
        m_b.store.reset();
        m_b.dataRoot = disk.path() + QStringLiteral("/new-computer-b-%1").arg(n);
        m_b.prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/new-b-prefs-%1.ini").arg(n));
        m_b.prefs->setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
        const auto armed = refuseTheNextBase(disk, cut);
        test::Computer& opened = open(m_b);
        m_checkpoint = nullptr;
        ASSERT_NE(opened.catalogue().settings().vatRatePercent, vat) << "B starts from built-in values";
        run(opened, opened.sync->syncNow());
        (void)settledStatus(opened);
        ASSERT_FALSE(*armed);
        ASSERT_EQ(opened.catalogue().settings().vatRatePercent, vat);
        ASSERT_EQ(vatOnDisk(m_b), vat);
        disk.release();
        if (cut == BaseCut::baseAlone) {
            ASSERT_NO_FATAL_FAILURE(block(m_b, "syncBase.json", false));
        }
        b = &opened;
    }
    /// A sets the VAT to `percent`; B, opened anew, pulls it, but its base cannot be written from the pull on, so
    /// the sync ends saying so with the VAT taken over. Then B's base can be written again. `b` is B.
    void vatPulledByBWhoseBaseIsRefused(double percent, test::Computer*& b) {
        ASSERT_NO_FATAL_FAILURE(vatSetOnA(percent));
        // The base is read as the sync starts; it cannot be written from the pull on. The client keeps the
        // checkpoint, so what it reads lives as long as the test.
        m_refuseBaseAtPull = true;
        m_checkpoint = [this](std::string_view step) {
            if (step == "archived" && m_refuseBaseAtPull.exchange(false)) block(m_b, "syncBase.json");
            std::lock_guard lock(m_laterStepsLock);
            if (m_laterSteps) m_laterSteps(step);
        };
        b = &open(m_b);
        m_checkpoint = nullptr;
        run(*b, b->sync->syncNow());
        ASSERT_EQ(settledStatus(*b).message,
                  QStringLiteral("The sync did not finish: cannot save syncBase.json (Is a directory)."));
        ASSERT_EQ(b->catalogue().settings().vatRatePercent, percent);
        ASSERT_NO_FATAL_FAILURE(block(m_b, "syncBase.json", false));
    }
    /// What B, opened by `vatPulledByBWhoseBaseIsRefused`, does at each later step it tells; none: nothing.
    void setLaterSteps(std::function<void(std::string_view)> steps) {
        std::lock_guard lock(m_laterStepsLock);
        m_laterSteps = std::move(steps);
    }
    std::atomic<bool> m_refuseBaseAtPull{false};
    std::mutex m_laterStepsLock;
    std::function<void(std::string_view)> m_laterSteps;
};

}  // namespace

// The settings file B's pull writes is refused only once the sync has asked for all it needs: the sync ends saying
// that it did not finish, never "Synced" first.
TEST_F(SyncWriteFailuresTest, aPullWhoseSettingsFileIsRefusedLateIsNeverSynced) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    ASSERT_NO_FATAL_FAILURE(vatSetOnA(23));
    // The settings file is written only once the operation has made its last download pass, after which it says
    // how it ended: a client that said "Synced" without waiting for its writes would say it before the refusal.
    std::mutex passes;
    std::condition_variable passed;
    int received = 0;
    // Made true only where the write waits: a write that never came to wait proves nothing.
    bool lastPassMade = false;
    m_checkpoint = [&](std::string_view step) {
        std::unique_lock lock(passes);
        if (step == "received") {
            ++received;
            passed.notify_all();
        }
        // A pull's own pass comes before what it gives is written; its closing pass may come at any time after.
        if (step == "journal")
            lastPassMade = passed.wait_for(lock, std::chrono::seconds(60), [&] { return received >= 2; });
    };
    test::Computer& b = open(m_b);
    ASSERT_NO_FATAL_FAILURE(block(m_b, "globals.json"));
    std::vector<SyncStatus::Kind> told;
    QObject::connect(b.sync.get(), &SettingsSync::statusChanged, [&] { told.push_back(b.sync->status().kind); });
    EXPECT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::error);
    EXPECT_EQ(settledStatus(b).message,
              QStringLiteral("The sync did not finish: cannot save globals.json (Is a directory)."));
    EXPECT_TRUE(lastPassMade) << "the settings file was written before the sync's last pass, or never";
    ASSERT_FALSE(told.empty()) << "no status was told";
    EXPECT_EQ(std::ranges::count(told, SyncStatus::Kind::synced), 0);

    ASSERT_NO_FATAL_FAILURE(block(m_b, "globals.json", false));
    m_checkpoint = nullptr;
    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, 23);
}

// B's push cannot record its row write before sending it: the row is not written, and the status says so.
// Once the record can be written, the next sync sends B's moulding.
TEST_F(SyncWriteFailuresTest, aRowWriteThatCannotBeRecordedIsNotSent) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    const QJsonObject rowBefore = rawRow();
    addFrame(open(m_b), QStringLiteral("Ash"));
    ASSERT_NO_FATAL_FAILURE(block(m_b, "syncRowWrite.json"));
    test::Computer& b = open(m_b);
    run(b, b.sync->syncNow());
    const SyncStatus status = settledStatus(b);
    EXPECT_EQ(status.kind, SyncStatus::Kind::error);
    EXPECT_EQ(status.message,
              QStringLiteral("The sync did not finish: cannot save syncRowWrite.json (Is a directory)."));
    EXPECT_EQ(rawRow(), rowBefore);

    ASSERT_NO_FATAL_FAILURE(block(m_b, "syncRowWrite.json", false));
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(rowFrameNames(), "Ash"));
}

// B's push lands, but the base describing it cannot be written: the status says so, and the old base, which no
// longer describes B's settings, is set aside. After A changes the VAT again, B's next push does not write its
// own older VAT over it.
TEST_F(SyncWriteFailuresTest, aBaseThatCannotBeWrittenIsSetAside) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    test::Computer& b = open(m_b);
    // The base is read as a sync starts, and kept.
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    ASSERT_NO_FATAL_FAILURE(pushWithoutBase(b, 12));

    ASSERT_NO_FATAL_FAILURE(vatSetOnA(15));
    test::Computer& b2 = open(m_b);
    setSlideDuration(b2, 8);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowVat(), 15);
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, 15);
}

// B's push lands but the base describing it cannot be written (a full disk). What B's person changes next is B's own
// edit, not a difference from the row to give way to: the next sync sends it, whether B kept running or was started
// again, and whether or not another computer wrote the row meanwhile.
TEST_F(SyncWriteFailuresTest, anEditAfterABaseThatCouldNotBeWrittenIsSent) {
    enum class Then { bRuns, anotherWrites, bRestarts, anotherWritesAndBRestarts, bSyncsAnotherWritesBRestarts };
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    double vat = 10;
    for (const Then then : {Then::bRuns, Then::anotherWrites, Then::bRestarts, Then::anotherWritesAndBRestarts,
                            Then::bSyncsAnotherWritesBRestarts}) {
        SCOPED_TRACE(int(then));
        ASSERT_NO_FATAL_FAILURE(pushWithoutBase(b, vat += 11));
        // A sync with nothing to send writes the base again.
        if (then == Then::bSyncsAnotherWritesBRestarts) {
            ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        }
        const bool another = then != Then::bRuns && then != Then::bRestarts;
        if (another) {
            ASSERT_NO_FATAL_FAILURE(anotherComputerWrites(vat / 10));
        }
        if (then != Then::bRuns && then != Then::anotherWrites) open(m_b);
        setVat(b, vat + 1);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowVat(), vat + 1);
        EXPECT_EQ(b.catalogue().settings().vatRatePercent, vat + 1);
        if (another) {
            EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), vat / 10);
            EXPECT_EQ(b.catalogue().settings().slideDuration, vat / 10);
        }
    }
    test::Computer& a = open(m_a);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(a.catalogue().settings().vatRatePercent, vat + 1);
}

// B's base cannot be written after its push, B's person adds a moulding, and B is started again while A writes the
// row: the moulding is B's addition, and B's next sync sends it.
TEST_F(SyncWriteFailuresTest, aMouldingAddedAfterABaseThatCouldNotBeWrittenOutlivesARestart) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    ASSERT_NO_FATAL_FAILURE(pushWithoutBase(b, 12));
    addFrame(b, QStringLiteral("Ash"));
    ASSERT_NO_FATAL_FAILURE(vatSetOnA(15));
    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(b2.frameNames(), "Ash"));
    EXPECT_TRUE(has(rowFrameNames(), "Ash"));
    EXPECT_EQ(rowVat(), 15);
}

// B's base cannot be read. Taken for none, every field B holds would win over the row at B's next push; set
// aside, B takes the shared settings first, and A's VAT stays.
TEST_F(SyncWriteFailuresTest, anUnreadableBaseIsSetAside) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    ASSERT_NO_FATAL_FAILURE(vatSetOnA(23));
    writeFile(m_b.dataRoot + QStringLiteral("/syncBase.json"), R"({"settings":{"vatRate)");
    test::Computer& b = open(m_b);
    setSlideDuration(b, 8);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowVat(), 23);
    EXPECT_EQ(b.catalogue().settings().vatRatePercent, 23);
    EXPECT_EQ(QDir(m_b.dataRoot).entryList({QStringLiteral("syncBase.set-aside-*.json")}, QDir::Files).size(), 1)
        << "the unreadable base is kept aside";
    EXPECT_TRUE(has(rowFrameNames(), "Oak"));
}

// B's data folder is on a disk that is full when B pulls A's VAT: the pull says it did not finish, and B keeps
// its own VAT, on disk as in memory. With room again, the next sync takes A's VAT.
TEST_F(SyncWriteFailuresTest, aPullOntoAFullDiskIsNotSynced) {
    test::FullDisk disk(8 * 1024 * 1024);
    ASSERT_NO_FATAL_FAILURE(bothHoldWithBOn(disk));
    ASSERT_NO_FATAL_FAILURE(vatSetOnA(23));
    test::Computer& b = open(m_b);
    const double vatBefore = b.catalogue().settings().vatRatePercent;
    ASSERT_TRUE(disk.fill());
    run(b, b.sync->syncNow());
    const SyncStatus status = settledStatus(b);
    EXPECT_EQ(status.kind, SyncStatus::Kind::error);
    EXPECT_EQ(status.message, QStringLiteral("The sync did not finish: the disk is full. The next sync tries again."));
    EXPECT_EQ(b.catalogue().settings().vatRatePercent, vatBefore);
    EXPECT_EQ(vatOnDisk(m_b), vatBefore);

    disk.release();
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(b.catalogue().settings().vatRatePercent, 23);
    b.store->flushPendingSave();
    EXPECT_EQ(vatOnDisk(m_b), 23);
    b.sync.reset();
    b.store.reset();
}

// B's push lands, and B's disk fills before the base describing it is written: neither that base nor the mark that
// would set the old one aside can be written, and the new base, larger than the old one, does not fit in the room the
// old one gives up either. The old base becomes the mark, so that a start finds base or mark: the VAT B's person sets
// next, before B is started again, is B's edit, and the next sync sends it.
TEST_F(SyncWriteFailuresTest, aBaseWhoseMarkCannotBeWrittenGivesItsRoomToTheMark) {
    test::FullDisk disk(8 * 1024 * 1024);
    ASSERT_NO_FATAL_FAILURE(bothHoldWithBOn(disk));
    std::atomic<bool> fillAtRow{true};
    m_checkpoint = [&](std::string_view step) {
        if (step == "row" && fillAtRow.exchange(false)) {
            EXPECT_TRUE(disk.fill());
        }
    };
    test::Computer& b = open(m_b);
    b.catalogue().editSettings([](AppSettings& s) { s.orderFooterText = QString(3 * 4096, u'F'); });
    setVat(b, 12);
    run(b, b.sync->syncNow());
    const SyncStatus status = settledStatus(b);
    EXPECT_EQ(status.message, QStringLiteral("The sync did not finish: the disk is full. The next sync tries again."));
    ASSERT_EQ(rowVat(), 12);
    EXPECT_TRUE(baseOrMarkOnDisk(m_b));
    EXPECT_TRUE(QFileInfo::exists(m_b.dataRoot + QStringLiteral("/syncBaseSetAside.json")));

    disk.release();
    m_checkpoint = nullptr;
    setVat(b, 13);
    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowVat(), 13);
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, 13);
    b2.sync.reset();
    b2.store.reset();
}

// In a studio that used "Upload this computer", B's push lands but its base cannot be written, another computer writes
// the row, and B is started again: the base B takes back from the record of its write keeps the upload's mark, so the
// rows the studio writes afterwards are merged, not taken as they stand, and B's edits are sent, also after a restart.
TEST_F(SyncWriteFailuresTest, aBaseTakenBackFromTheRecordOfARowWriteKeepsTheUploadsMark) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    test::Computer& a = open(m_a);
    ASSERT_EQ(run(a, a.sync->forcePush()).kind, SyncStatus::Kind::synced);
    test::Computer& b = open(m_b);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    ASSERT_NO_FATAL_FAILURE(pushWithoutBase(b, 12));
    ASSERT_NO_FATAL_FAILURE(anotherComputerWrites(7));
    for (const double vat : {13.0, 14.0}) {
        SCOPED_TRACE(vat);
        test::Computer& b2 = open(m_b);
        setVat(b2, vat);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowVat(), vat);
        EXPECT_EQ(b2.catalogue().settings().vatRatePercent, vat);
        EXPECT_EQ(b2.catalogue().settings().slideDuration, 7);
    }
}

// B's pull takes A's VAT, but the base describing it cannot be written. As after a push, that base still describes
// B's settings file: the slide duration B's person sets next is B's edit, and the next sync sends it, whether B kept
// running or was started again.
TEST_F(SyncWriteFailuresTest, aPullWhoseBaseCannotBeWrittenKeepsItAsAPushDoes) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    double vat = 20;
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart);
        test::Computer* pulled = nullptr;
        ASSERT_NO_FATAL_FAILURE(vatPulledByBWhoseBaseIsRefused(vat += 1, pulled));
        test::Computer& b = *pulled;
        setSlideDuration(b, vat / 4);
        test::Computer& b2 = restart ? open(m_b) : b;
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), vat / 4);
        EXPECT_EQ(b2.catalogue().settings().slideDuration, vat / 4);
        EXPECT_EQ(rowVat(), vat);
    }
}

// B's push merges A's new moulding into its copy, and the main thread does not take that copy over before the row is to
// be written: the row is not written without the record of the write (a stop before the base would leave nothing that
// says what the row got from B). The next sync sends B's VAT and keeps A's moulding.
TEST_F(SyncWriteFailuresTest, aPushWhoseCopyWasNotTakenInTimeWritesNoRowWithoutItsRecord) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    test::Computer& a = open(m_a);
    addFrame(a, QStringLiteral("Ash"));
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    // The backend answers from a program of its own, reached directly, while the main thread is held.
    useBackendProgram();
    m_port = m_programPort;
    const QString record = m_b.dataRoot + QStringLiteral("/syncRowWrite.json");
    // The main thread is held where it takes the copy over until the push has decided about the row (a push that
    // never comes to it lets it go after the suite's patience, and the test says so below).
    QSemaphore decided;
    std::atomic<bool> holding{true}, decidedAboutRow{false}, writtenWithoutRecord{false};
    m_checkpoint = [&](std::string_view step) {
        if (step == "adopting" && holding.exchange(false)) (void)decided.tryAcquire(1, test::kPatienceMs);
        if (step == "row" || step == "not-sent") {
            decidedAboutRow = true;
            if (step == "row" && !QFileInfo::exists(record)) writtenWithoutRecord = true;
            if (decided.available() == 0) decided.release();
        }
    };
    m_adoptionWait = std::chrono::milliseconds(1);
    test::Computer& b = open(m_b);
    setVat(b, 33);
    run(b, b.sync->syncNow());
    (void)settledStatus(b);
    EXPECT_FALSE(holding) << "the main thread never came to take the copy over";
    EXPECT_TRUE(decidedAboutRow) << "the push never came to the row";
    EXPECT_FALSE(writtenWithoutRecord);

    m_checkpoint = nullptr;
    m_adoptionWait = std::chrono::milliseconds(10'000);
    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_TRUE(has(b2.frameNames(), "Ash"));
    test::Computer& a2 = open(m_a);
    ASSERT_EQ(run(a2, a2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(a2.catalogue().settings().vatRatePercent, 33);
    EXPECT_TRUE(has(a2.frameNames(), "Ash"));
}

// Something befalls B's files in a sync, and B is started again: whatever B's disk then holds of its common ground
// with the studio, the edit B's person makes next is sent, and the value the studio changed since is taken. What
// befalls them: B cannot write the journal of what its pull takes over, so the pull is taken back and B's settings
// file, base and date stay as they were; or a base B could not write left its mark on the disk while B's next
// operation already ran, before the client learnt of the failure (the two run on different threads; the mark is
// planted here), and that operation's base, a push's or a pull's, reaches the disk and spends the mark, and the power
// fails right after: the mark must not come back beside the base, which it would hide from the start.
TEST_F(SyncWriteFailuresTest, theNextEditOutlivesWhatBefellTheFilesOfASync) {
    enum class Befalls { aPullsJournalIsRefused, aPushSpendsAMarkThenThePowerFails, aPullSpendsAMarkThenThePowerFails };
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    double vat = 20;
    for (const Befalls befalls : {Befalls::aPullsJournalIsRefused, Befalls::aPushSpendsAMarkThenThePowerFails,
                                  Befalls::aPullSpendsAMarkThenThePowerFails}) {
        SCOPED_TRACE(int(befalls));
        test::Computer& b = open(m_b);
        vat += 5;
        if (befalls == Befalls::aPullsJournalIsRefused) {
            ASSERT_NO_FATAL_FAILURE(anotherComputerWrites(vat, QStringLiteral("vatRatePercent")));
            ASSERT_NO_FATAL_FAILURE(block(m_b, "globals.after.json"));
            const double vatBefore = b.catalogue().settings().vatRatePercent;
            ASSERT_NE(vatBefore, vat);
            run(b, b.sync->syncNow());
            const SyncStatus status = settledStatus(b);
            EXPECT_EQ(status.kind, SyncStatus::Kind::error);
            EXPECT_EQ(status.message,
                      QStringLiteral("The sync did not finish: cannot save globals.after.json (Is a directory)."));
            EXPECT_EQ(b.catalogue().settings().vatRatePercent, vatBefore) << "the pull is taken back";
            b.store->flushPendingSave();
            EXPECT_EQ(vatOnDisk(m_b), vatBefore);
            ASSERT_NO_FATAL_FAILURE(block(m_b, "globals.after.json", false));
        } else {
            // The base is read as a sync starts, and kept.
            ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
            const qint64 rowDate = parseRowDate(rawRow().value(QStringLiteral("updated_at")).toString()).value_or(0);
            writeFile(
                m_b.dataRoot + QStringLiteral("/syncBaseSetAside.json"),
                QStringLiteral(R"({"why":"syncBase.json could not be written","settingsMadeAnew":false,"rowDate":%1})")
                    .arg(rowDate)
                    .toUtf8());
            test::PowerCut powerCut(m_b.dataRoot);
            if (befalls == Befalls::aPushSpendsAMarkThenThePowerFails) {
                setVat(b, vat);
            } else {
                ASSERT_NO_FATAL_FAILURE(anotherComputerWrites(vat, QStringLiteral("vatRatePercent")));
            }
            ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
            b.store->saveQueue().drain();
            ASSERT_EQ(rowVat(), vat);
            ASSERT_EQ(b.catalogue().settings().vatRatePercent, vat);
            EXPECT_EQ(powerCut.cut().join(u',').toStdString(), "") << "no removal came undone";
        }
        ASSERT_NO_FATAL_FAILURE(bsEditMeetsTheStudiosNewerVat(open(m_b), vat));
    }
}

// B's pull takes A's VAT, but its settings file cannot be written, and the main thread takes the pull back while the
// operation is about to hold the row in common with B (held there until then): the operation holds no base after it
// failed. Else the row would become B's base while B's settings went back to their older VAT, which B's next push
// would then send over A's as an edit of its own.
TEST_F(SyncWriteFailuresTest, anOperationWhosePullWasTakenBackHoldsNoBase) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    ASSERT_NO_FATAL_FAILURE(vatSetOnA(23));
    QSemaphore takenBack;
    std::atomic<bool> armed{true}, heldUntilTakenBack{false};
    m_holdsInCommon = [&] {
        if (armed.exchange(false)) heldUntilTakenBack = takenBack.tryAcquire(1, test::kPatienceMs);
    };
    test::Computer& b = open(m_b);
    m_holdsInCommon = nullptr;
    QObject::connect(b.sync.get(), &SettingsSync::statusChanged, [&] {
        if (b.sync->status().kind == SyncStatus::Kind::error) takenBack.release();
    });
    ASSERT_NO_FATAL_FAILURE(block(m_b, "globals.json"));
    run(b, b.sync->syncNow());
    EXPECT_EQ(settledStatus(b).message,
              QStringLiteral("The sync did not finish: cannot save globals.json (Is a directory)."));
    EXPECT_TRUE(heldUntilTakenBack) << "the operation held the row in common before the pull was taken back, or never";
    ASSERT_NE(b.catalogue().settings().vatRatePercent, 23);

    ASSERT_NO_FATAL_FAILURE(block(m_b, "globals.json", false));
    setSlideDuration(b, 8);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowVat(), 23);
    EXPECT_EQ(b.catalogue().settings().vatRatePercent, 23);
    EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), 8);
}

// B's pull takes A's VAT, but the base describing it does not reach the disk at first: the disk fills as the settings
// file is written (neither the base nor the mark that would set the old one aside fits, or the mark alone does), or
// the base alone cannot be written. Then B's next sync, which finds another change of the row, cannot write what it
// takes either, or B is started again. Whatever B's disk holds of its common ground with the studio, when A sets a
// newer VAT and B's person changes the slide duration, B's sync sends the duration and keeps A's VAT: the VAT B pulled
// never passes for B's own edit, written back over A's, and B's edit never gives way to the row.
TEST_F(SyncWriteFailuresTest, aValuePulledBeforeAFailureNeverComesBackAsThisComputersEdit) {
    enum class Then { nextSyncFails, bRestarts };
    struct Case {
        BaseCut cut;
        Then then;
    };
    test::FullDisk disk(8 * 1024 * 1024);
    ASSERT_NO_FATAL_FAILURE(bothHoldWithBOn(disk));
    // A base of several pages, where one page holds the mark.
    test::Computer& a = open(m_a);
    a.catalogue().editSettings([](AppSettings& s) { s.orderFooterText = QString(3 * 4096, u'F'); });
    a.store->performSave(true);
    ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
    double vat = 20;
    for (const auto [cut, then] :
         {Case{BaseCut::noRoomAtAll, Then::nextSyncFails}, Case{BaseCut::baseAlone, Then::nextSyncFails},
          Case{BaseCut::noRoomAtAll, Then::bRestarts}, Case{BaseCut::roomForTheMarkOnly, Then::bRestarts}}) {
        SCOPED_TRACE(testing::Message() << int(cut) << ' ' << int(then));
        ASSERT_NO_FATAL_FAILURE(vatSetOnA(vat += 1));
        (void)refuseTheNextBase(disk, cut);
        test::Computer& b = open(m_b);
        run(b, b.sync->syncNow());
        (void)settledStatus(b);
        ASSERT_EQ(b.catalogue().settings().vatRatePercent, vat);

        if (then == Then::nextSyncFails) {
            ASSERT_NO_FATAL_FAILURE(anotherComputerWrites(7));
            if (cut == BaseCut::baseAlone) {
                ASSERT_NO_FATAL_FAILURE(block(m_b, "globals.after.json"));
            }
            const double slideBefore = b.catalogue().settings().slideDuration;
            run(b, b.sync->syncNow());
            ASSERT_EQ(settledStatus(b).kind, SyncStatus::Kind::error);
            ASSERT_EQ(b.catalogue().settings().slideDuration, slideBefore) << "the second sync takes nothing";
        }
        disk.release();
        if (cut == BaseCut::baseAlone) {
            ASSERT_NO_FATAL_FAILURE(block(m_b, "globals.after.json", false));
            ASSERT_NO_FATAL_FAILURE(block(m_b, "syncBase.json", false));
        }
        if (then == Then::bRestarts) open(m_b);

        ASSERT_NO_FATAL_FAILURE(bsEditMeetsTheStudiosNewerVat(b, vat));
    }
    m_checkpoint = nullptr;
    m_b.sync.reset();
    m_b.store.reset();
}

// B is a new computer: its first sync takes the studio's settings (A's VAT), but the base describing them does not
// reach the disk at first: the disk fills as the settings file is written, where there is no old base to give its
// room, or the base alone cannot be written. B syncs on, or (after the full disk) is started again. Either way, when
// A sets a newer VAT and B's person changes the slide duration, B's sync sends the duration and keeps A's VAT: the VAT
// B took from the studio never reads as B's own edit against the built-in values it started from.
TEST_F(SyncWriteFailuresTest, aNewComputersFirstPullIsItsCommonGroundWhateverTheDiskRefused) {
    struct Case {
        BaseCut cut;
        bool bRestarts;
    };
    test::FullDisk disk(8 * 1024 * 1024);
    ASSERT_TRUE(disk.ready());
    double vat = 20;
    int n = 0;
    for (const auto [cut, bRestarts] :
         {Case{BaseCut::noRoomAtAll, false}, Case{BaseCut::baseAlone, false}, Case{BaseCut::noRoomAtAll, true}}) {
        SCOPED_TRACE(testing::Message() << int(cut) << ' ' << bRestarts);
        test::Computer* taken = nullptr;
        ASSERT_NO_FATAL_FAILURE(newBTakesTheVatWithItsFirstBaseRefused(disk, vat += 1, cut, ++n, taken));
        test::Computer& b = *taken;
        if (bRestarts) open(m_b);

        ASSERT_NO_FATAL_FAILURE(bsEditMeetsTheStudiosNewerVat(b, vat));
    }
    m_checkpoint = nullptr;
    m_b.sync.reset();
    m_b.store.reset();
}

// B's push of its own edit merges A's VAT into its copy, but the settings file holding it is refused, and a sync is
// asked for behind the push. The sync starts once the push has stopped, while the main thread has not yet taken back
// the copy the store could not keep (held busy here until the sync is under way, or a while has passed): the sync
// starts from the copy the disk holds, never from the one taken back. Else it would send that copy and keep it as
// its base while B's store went back to its own older VAT, which would later pass for B's edit and go out over A's.
TEST_F(SyncWriteFailuresTest, anOperationNeverStartsFromACopyItsDiskRefused) {
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    ASSERT_NO_FATAL_FAILURE(vatSetOnA(31));
    test::HeldClock pushArchives;
    m_wallClock = pushArchives.clock();
    std::atomic<bool> armed{true}, adopted{false};
    QSemaphore syncUnderWay;
    QByteArray settingsFile;
    m_checkpoint = [&](std::string_view step) {
        if (step == "adopting" && armed.exchange(false)) {
            settingsFile = readFile(m_b.dataRoot + QStringLiteral("/globals.json"));
            block(m_b, "globals.json");
            adopted = true;
            // Runs on the main thread once the adoption's writes are queued, before it hears of their failure.
            QMetaObject::invokeMethod(
                qApp, [&] { (void)syncUnderWay.tryAcquire(1, 3000); }, Qt::QueuedConnection);
        }
        if (step == "archived" && adopted) syncUnderWay.release();
    };
    test::Computer& b = open(m_b, std::chrono::milliseconds(0));
    ASSERT_NE(b.catalogue().settings().vatRatePercent, 31);
    setSlideDuration(b, 6);
    ASSERT_TRUE(pushArchives.waitUntilReached()) << "no push fell due";
    const QFuture<void> sync = b.sync->syncNow();
    pushArchives.released.release();
    ASSERT_TRUE(test::settle(sync));
    (void)settledStatus(b);
    EXPECT_FALSE(armed) << "the push took nothing over";
    m_checkpoint = nullptr;
    m_wallClock = nullptr;
    ASSERT_NO_FATAL_FAILURE(block(m_b, "globals.json", false));
    writeFile(m_b.dataRoot + QStringLiteral("/globals.json"), settingsFile);

    test::Computer& b2 = open(m_b);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowVat(), 31);
    EXPECT_EQ(b2.catalogue().settings().vatRatePercent, 31);
    EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), 6);
    EXPECT_EQ(b2.catalogue().settings().slideDuration, 6);
}

// B's pull takes A's VAT, but the base describing it cannot be written, and B is stopped before any base reaches the
// disk. Meanwhile another computer writes the row again (a newer slide duration), so the row no longer holds the copy
// B pulled. What B's person changed and saved, before the stop or after the start, is B's edit all the same: B's
// next sync sends it and takes the newer duration, and gives up none of B's values for the row's older ones. So too
// where an earlier version stopped B, which kept that base under the name of the journal itself.
TEST_F(SyncWriteFailuresTest, anEditSavedAfterAPulledBaseWasRefusedOutlivesAStopAndANewerRow) {
    enum class Edit { beforeTheStop, afterTheStart, beforeAnEarlierVersionsStop };
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    double vat = 20;
    for (const Edit edit : {Edit::beforeTheStop, Edit::afterTheStart, Edit::beforeAnEarlierVersionsStop}) {
        SCOPED_TRACE(int(edit));
        test::Computer* pulled = nullptr;
        ASSERT_NO_FATAL_FAILURE(vatPulledByBWhoseBaseIsRefused(vat += 1, pulled));
        test::Computer& b = *pulled;
        if (edit != Edit::afterTheStart) setVat(b, vat + 0.5);
        ASSERT_NO_FATAL_FAILURE(anotherComputerWrites(vat / 4));
        if (edit == Edit::beforeAnEarlierVersionsStop) {
            b.sync.reset();
            b.store.reset();
            ASSERT_TRUE(QFile::rename(m_b.dataRoot + QStringLiteral("/globals.after.kept.json"),
                                      m_b.dataRoot + QStringLiteral("/globals.after.json")));
        }
        test::Computer& b2 = open(m_b);
        if (edit == Edit::afterTheStart) setVat(b2, vat + 0.5);
        b2.catalogue().editSettings([](AppSettings& s) { s.musicVolume = 0.25; });
        b2.store->performSave(true);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowVat(), vat + 0.5);
        EXPECT_EQ(b2.catalogue().settings().vatRatePercent, vat + 0.5);
        EXPECT_EQ(rowSettings().value(QStringLiteral("musicVolume")).toDouble(), 0.25);
        EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), vat / 4);
        EXPECT_EQ(b2.catalogue().settings().slideDuration, vat / 4);
    }
}

// B's pull takes A's VAT, but the base describing it cannot be written, and B's person sets a VAT of their own. B's
// next sync, in the same run, meets a newer row, and what it takes does not land: the disk fills once its journal is
// written, or once its held file is, or B is killed there; or B is killed once its settings file is written, before
// the base describing it. None of that loses B's common ground with the studio: once B is started again, its sync
// sends the VAT and the volume its person set, and takes the newer slide duration.
TEST_F(SyncWriteFailuresTest, aKeptBaseOutlivesALaterAdoptionThatDoesNotLand) {
    enum class Stop {
        diskFullAfterItsJournal,
        diskFullAfterItsHeldFile,
        killedAfterItsJournal,
        killedAfterItsSettingsFile
    };
    test::FullDisk disk(8 * 1024 * 1024);
    ASSERT_NO_FATAL_FAILURE(bothHoldWithBOn(disk));
    double vat = 20;
    for (const Stop stop : {Stop::diskFullAfterItsJournal, Stop::diskFullAfterItsHeldFile, Stop::killedAfterItsJournal,
                            Stop::killedAfterItsSettingsFile}) {
        SCOPED_TRACE(int(stop));
        test::Computer* pulled = nullptr;
        ASSERT_NO_FATAL_FAILURE(vatPulledByBWhoseBaseIsRefused(vat += 1, pulled));
        test::Computer& b = *pulled;
        setVat(b, vat + 0.5);
        ASSERT_NO_FATAL_FAILURE(anotherComputerWrites(vat / 4));
        const QJsonObject rowBefore = rawRow();
        const QString killed = root() + QStringLiteral("/killed-%1").arg(int(stop));
        std::atomic<bool> armed{true};
        const bool kill = stop == Stop::killedAfterItsJournal || stop == Stop::killedAfterItsSettingsFile;
        const std::string_view at = stop == Stop::diskFullAfterItsHeldFile     ? "held"
                                    : stop == Stop::killedAfterItsSettingsFile ? "globals"
                                                                               : "journal";
        setLaterSteps([&](std::string_view step) {
            if (step != at || !armed.exchange(false)) return;
            if (kill)
                saveDisk(m_b, killed);
            else
                EXPECT_TRUE(disk.fill());
        });
        run(b, b.sync->syncNow());
        (void)settledStatus(b);
        setLaterSteps(nullptr);
        ASSERT_FALSE(armed) << "the second sync took nothing over";
        disk.release();
        if (kill) {
            writeRawRow(rowBefore.value(QStringLiteral("data")).toObject(),
                        rowBefore.value(QStringLiteral("updated_at")).toString());
            restoreDisk(m_b, killed);
        }

        test::Computer& b2 = open(m_b);
        ASSERT_EQ(b2.catalogue().settings().vatRatePercent, vat + 0.5);
        const double volume = 0.25 + 0.125 * int(stop);
        b2.catalogue().editSettings([volume](AppSettings& s) { s.musicVolume = volume; });
        b2.store->performSave(true);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowVat(), vat + 0.5);
        EXPECT_EQ(b2.catalogue().settings().vatRatePercent, vat + 0.5);
        EXPECT_EQ(rowSettings().value(QStringLiteral("musicVolume")).toDouble(), volume);
        EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), vat / 4);
        EXPECT_EQ(b2.catalogue().settings().slideDuration, vat / 4);
    }
    m_b.sync.reset();
    m_b.store.reset();
}

// B's pull takes A's VAT, but the base describing it cannot be written, and no base has reached B's disk since. B's
// person sets the slide duration, and B's push sends it, but the disk is full by the time the base describing that push
// is to be written: neither it nor the mark naming its row fits. The base kept for the pull, which that push replaced,
// gives its room instead, so that a start never takes it back: when another computer then sets a newer slide duration
// and B's person changes the volume after a start, B's sync takes the newer duration rather than sending B's older one
// over it as an edit.
TEST_F(SyncWriteFailuresTest, aPushsBaseWithNoRoomLeavesNoOlderBaseToTakeBack) {
    test::FullDisk disk(8 * 1024 * 1024);
    ASSERT_NO_FATAL_FAILURE(bothHoldWithBOn(disk));
    test::Computer* pulled = nullptr;
    ASSERT_NO_FATAL_FAILURE(vatPulledByBWhoseBaseIsRefused(21, pulled));
    test::Computer& b = *pulled;
    setSlideDuration(b, 3);
    std::atomic<bool> armed{true};
    setLaterSteps([&](std::string_view step) {
        if (step == "row" && armed.exchange(false)) {
            EXPECT_TRUE(disk.fill());
        }
    });
    run(b, b.sync->syncNow());
    (void)settledStatus(b);
    setLaterSteps(nullptr);
    ASSERT_FALSE(armed) << "the push wrote no row";
    ASSERT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), 3);
    disk.release();
    ASSERT_NO_FATAL_FAILURE(anotherComputerWrites(7));

    test::Computer& b2 = open(m_b);
    b2.catalogue().editSettings([](AppSettings& s) { s.musicVolume = 0.25; });
    b2.store->performSave(true);
    ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), 7);
    EXPECT_EQ(b2.catalogue().settings().slideDuration, 7);
    EXPECT_EQ(rowSettings().value(QStringLiteral("musicVolume")).toDouble(), 0.25);
    EXPECT_EQ(rowVat(), 21);
    m_b.sync.reset();
    m_b.store.reset();
}

// B is a new computer: its first sync takes the studio's settings (A's VAT), but the base describing them does not
// reach the disk: the disk fills as the settings file is written, with no room left for the base or its mark (where
// there is no old base to give its room), or with room for the mark alone, or the base alone cannot be written. B's
// person sets the slide duration before B is stopped, another computer sets a newer VAT, and after a start B's person
// sets the volume: B's sync sends both and takes the newer VAT, giving up nothing B's person saved.
TEST_F(SyncWriteFailuresTest, aNewComputersEditsOutliveAFirstBaseTheDiskRefused) {
    test::FullDisk disk(8 * 1024 * 1024);
    ASSERT_TRUE(disk.ready());
    double vat = 20;
    int n = 0;
    for (const BaseCut cut : {BaseCut::noRoomAtAll, BaseCut::roomForTheMarkOnly, BaseCut::baseAlone}) {
        SCOPED_TRACE(int(cut));
        test::Computer* taken = nullptr;
        ASSERT_NO_FATAL_FAILURE(newBTakesTheVatWithItsFirstBaseRefused(disk, vat += 1, cut, ++n, taken));
        test::Computer& b = *taken;
        setSlideDuration(b, vat / 4);
        ASSERT_NO_FATAL_FAILURE(anotherComputerWrites(vat + 10, QStringLiteral("vatRatePercent")));

        test::Computer& b2 = open(m_b);
        const double volume = 0.25 + 0.125 * int(cut);
        b2.catalogue().editSettings([volume](AppSettings& s) { s.musicVolume = volume; });
        b2.store->performSave(true);
        ASSERT_EQ(run(b2, b2.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(rowSettings().value(QStringLiteral("slideDuration")).toDouble(), vat / 4);
        EXPECT_EQ(b2.catalogue().settings().slideDuration, vat / 4);
        EXPECT_EQ(rowSettings().value(QStringLiteral("musicVolume")).toDouble(), volume);
        EXPECT_EQ(rowVat(), vat + 10);
        EXPECT_EQ(b2.catalogue().settings().vatRatePercent, vat + 10);
    }
    m_b.sync.reset();
    m_b.store.reset();
}
