/*
 * Checks when the store writes its two working files, globals and library, and what they hold
 * afterwards. A test edits the document, moves the manual clock or saves directly, and then parses
 * a file back from disk. The fixture's hook notes the clock time of a save that stored settings,
 * so tests can count saves and measure the wait. Since notices of finished writes arrive later, a
 * test settles or flushes before it counts. Two tests form a pair: one saves without end in a
 * child process, the other starts that child and kills it.
 */
#include "StoreFixture.h"
#include "model/Json.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/core/SaveQueue.h"
#include "store/core/StoreRecords.h"
#include "support/EventWaits.h"
#include "support/ManualClock.h"

#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

class StoreSaveTest : public test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        storeClock = &clock;
        store = makeDocument();
        store->performSave(true);  // start-up leaves the globals dirty; start from a clean state
        // Attached only after the save above, so that savesWithGlobals starts empty and the tests
        // count from zero.
        store->catalogue().setOnGlobalsSaved([this] { savesWithGlobals.push_back(clock.nowMs()); });
    }
    void editSetting(double value) {
        store->catalogue().editSettings([value](AppSettings& s) { s.slideDuration = value; });
        store->scheduleSave();
    }
    /// Lets every save started so far write its files and tell of them: sync hears of saved settings only
    /// once they are written.
    void settle() {
        // The drain comes first: the notice of a finished write is a posted event, so events run
        // earlier could miss it.
        store->saveQueue().drain();
        test::runPostedEvents();
    }

    test::ManualClock clock;
    std::unique_ptr<FolioDocument> store;
    std::vector<qint64> savesWithGlobals;  ///< when each save that found the globals dirty ran (ms)
};

TEST_F(StoreSaveTest, aBurstOfEditsGivesOneSaveAfterTheLastEdit) {
    for (int i = 0; i < 5; ++i) {
        editSetting(3 + i);
        clock.advance(300);
    }
    settle();
    EXPECT_TRUE(savesWithGlobals.empty()) << "each edit restarts the wait";
    // The loop moves the clock 300 ms past its last edit. With a start at 0, the edits fall at 0,
    // 300, 600, 900 and 1200 and the clock stands at 1500; 99 ms more make 399 since the last
    // edit, one short of the 400 ms wait.
    const qint64 lastEdit = clock.nowMs() - 300;
    clock.advance(99);
    settle();
    EXPECT_TRUE(savesWithGlobals.empty());
    EXPECT_TRUE(store->isSavePending());
    clock.advance(1);
    settle();
    ASSERT_EQ(savesWithGlobals.size(), 1u);
    EXPECT_EQ(savesWithGlobals[0] - lastEdit, 400);
    EXPECT_FALSE(store->isSavePending());
    store->flushPendingSave();
    EXPECT_EQ(json::parse<Globals>(readFile(DataFolders::globalsFile()))->settings.slideDuration, 7);

    // Edits further apart than the debounce give a save each.
    editSetting(1);
    clock.advance(400);
    editSetting(2);
    clock.advance(400);
    settle();
    EXPECT_EQ(savesWithGlobals.size(), 3u);
    store->flushPendingSave();
    EXPECT_EQ(json::parse<Globals>(readFile(DataFolders::globalsFile()))->settings.slideDuration, 2);
}

TEST_F(StoreSaveTest, folioOnlyChangesDoNotCallTheSyncHook) {
    store->orderBook().setCustomerNickname(QStringLiteral("Jo"));
    // Only the Folio is marked changed. The flush below would deliver a settings notice by itself,
    // as flushWritesAPendingSaveAtOnce shows, so an empty list means that none was sent.
    store->setFolioDirty(true);
    store->scheduleSave();
    store->flushPendingSave();
    EXPECT_TRUE(savesWithGlobals.empty());
    EXPECT_FALSE(store->isSavePending());
    EXPECT_EQ(json::parse<FolioData>(readFile(DataFolders::libraryFile()))->customerNickname, QStringLiteral("Jo"));
}

TEST_F(StoreSaveTest, flushWritesAPendingSaveAtOnce) {
    editSetting(11);
    store->flushPendingSave();
    EXPECT_FALSE(store->isSavePending());
    EXPECT_EQ(json::parse<Globals>(readFile(DataFolders::globalsFile()))->settings.slideDuration, 11);
    EXPECT_EQ(savesWithGlobals.size(), 1u);
    EXPECT_FALSE(store->catalogue().globalsDirty());
}

TEST_F(StoreSaveTest, libraryCarriesTheFirstOrderInTheSingleCustomerKeys) {
    store->orderBook().addOrder();
    auto orders = store->orderBook().orders();
    orders[0].customerName = QStringLiteral("First");
    orders[1].customerName = QStringLiteral("Second");
    store->orderBook().setOrders(orders);
    // With the second order selected, the check on customerName shows that the key follows the
    // first place in the list, not the selection.
    store->orderBook().selectOrder(orders[1].id);
    store->flushPendingSave();
    const auto folio = json::parse<FolioData>(readFile(DataFolders::libraryFile()));
    ASSERT_TRUE(folio);
    EXPECT_EQ(folio->customerName, QStringLiteral("First"));
    EXPECT_EQ(folio->orders->size(), 2u);
    EXPECT_EQ(folio->activeOrderID, orders[1].id);

    store->orderBook().setActiveOrderID(std::nullopt);
    store->performSave(true);
    const QByteArray text = readFile(DataFolders::libraryFile());
    EXPECT_FALSE(text.contains("activeOrderID"));
    // Apart from the orders, none of these was ever filled here, yet each key must still be
    // written.
    for (const char* key : {"\"cart\":", "\"orderNotes\":", "\"payments\":", "\"customerEmail\":", "\"orders\":"})
        EXPECT_TRUE(text.contains(key)) << key;
}

TEST_F(StoreSaveTest, anUnwritableSettingStillLetsTheFolioBeSaved) {
    store->orderBook().setCustomerNickname(QStringLiteral("Kept"));
    // JSON has no form for NaN, so encoding the globals fails without any fault of the disk.
    store->catalogue().editSettings([](AppSettings& s) { s.slideDuration = std::nan(""); });
    platform::LogCapture log;
    store->performSave(true);
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: saveGlobals failed: ")));
    EXPECT_TRUE(reports.contains(QStringLiteral("error|saveGlobals failed")));
    EXPECT_EQ(json::parse<FolioData>(readFile(DataFolders::libraryFile()))->customerNickname, QStringLiteral("Kept"));
    // Settings that are not in their file are not saved: sync is not told, and the next save tries again.
    EXPECT_TRUE(store->catalogue().globalsDirty());
    EXPECT_TRUE(savesWithGlobals.empty());
    ASSERT_TRUE(store->workingFilesFailure());
    EXPECT_TRUE(store->workingFilesFailure()->startsWith(QStringLiteral("Could not write “globals.json”: ")))
        << store->workingFilesFailure()->toStdString();
}

TEST_F(StoreSaveTest, writesQueuedEarlierNeverLandAfterALaterOne) {
    // A slow job ahead in the queue: the direct write of "globals.json" waits for it instead of racing it.
    std::atomic<bool> slowDone = false;
    store->saveQueue().enqueue([&] {
        QThread::msleep(200);
        slowDone = true;
    });
    store->catalogue().editSettings([](AppSettings& s) { s.slideDuration = 9; });
    // Returns only once the 200 ms job ahead has ended; a write that skipped the queue would get
    // here with slowDone still false.
    store->saveGlobals();
    EXPECT_TRUE(slowDone);
    EXPECT_EQ(json::parse<Globals>(readFile(DataFolders::globalsFile()))->settings.slideDuration, 9);
}

// The child side of the crash test: saves as fast as it can until it is killed.
TEST(StoreCrashChild, saveForever) {
    // Without the variable, an ordinary run of all tests would enter the endless loop below.
    if (qEnvironmentVariableIsEmpty("CORVANE_CRASH_CHILD")) GTEST_SKIP() << "runs only as the crash test's child";
    // The test main gave this process a private data folder; write where the parent looks instead.
    qputenv("CORVANE_DATA_ROOT", qgetenv("CORVANE_CHILD_DATA_ROOT"));
    platform::DataFolders::resetForTesting();
    platform::Preferences prefs(qEnvironmentVariable("CORVANE_DATA_ROOT") + QStringLiteral("/prefs.ini"));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    StoreHooks hooks;
    hooks.preferences = &prefs;
    FolioDocument store(hooks);
    std::vector<ImageItem> items(300);
    for (int round = 0;; ++round) {
        for (auto& item : items) item.filename = QStringLiteral("photo-%1.jpg").arg(round);
        store.photoLibrary().setItems(items);
        // Stays within 1 to 50: round 49 gives 50, round 50 gives 1. The value changes from round
        // to round, so there are new settings to save each time.
        store.catalogue().editSettings([round](AppSettings& s) { s.slideDuration = round % 50 + 1; });
        store.performSave(false);
        if (round % 20 == 0) store.flushPendingSave();
    }
}

TEST_F(StoreSaveTest, killingTheProcessMidSaveLeavesBothFilesReadable) {
    // This process must not write into the folder while the child does; with both files removed,
    // whatever is read later comes from the child.
    store.reset();
    QFile::remove(DataFolders::globalsFile());
    QFile::remove(DataFolders::libraryFile());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_CRASH_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("CORVANE_CHILD_DATA_ROOT"), dataRoot());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=StoreCrashChild.saveForever")});
    ASSERT_TRUE(child.waitForStarted());
    // Let it write many times (its photos' names carry the round), then kill it without warning.
    const auto roundSaved = [] {
        // For "photo-40.jpg" the first section leaves "40.jpg" and the second "40". A file not
        // there yet, or one without photos, counts as -1, so the wait goes on.
        const auto folio = json::parse<FolioData>(readFile(DataFolders::libraryFile()));
        if (!folio || folio->items.empty()) return -1;
        return folio->items.front().filename.section(u'-', 1).section(u'.', 0, 0).toInt();
    };
    ASSERT_TRUE(test::waitUntil([&] { return roundSaved() >= 40; }));
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    // SIGKILL cannot be caught, so the child ends without a flush or a destructor; the files are
    // read only after it is gone.
    child.waitForFinished();

    auto globals = json::parse<Globals>(readFile(DataFolders::globalsFile()));
    auto folio = json::parse<FolioData>(readFile(DataFolders::libraryFile()));
    ASSERT_TRUE(globals) << globals.error().text().toStdString();
    ASSERT_TRUE(folio) << folio.error().text().toStdString();
    EXPECT_EQ(folio->items.size(), 300u);
}
