// Autosave of the current Folio file, timed and immediate backups with pruning, and the order of writes to
// one Folio file when a background write and an explicit save meet.
#include "FolioFixture.h"

#include "jobs/Job.h"
#include "platform/DataFolders.h"
#include "store/folio/Backups.h"
#include "store/folio/FolioWriteJob.h"
#include "store/folio/FolioWriter.h"
#include "support/EventWaits.h"

#include <QDir>

#include <thread>

namespace corvane::test {
namespace {

using platform::DataFolders;
using store::FolioData;

// Drives the store's autosave and backups on a clock the tests set by hand, then reads the written
// files back. The fixture's clock returns `now`, so a test moves time by assigning to it and calls
// autosaveIfDue or backupIfDue, or lets the timer tick. A started write is reported as in flight
// until its result arrives through the event loop; tests use that gap to change the Folio, then
// wait and compare. The last test needs no store and checks backup names alone.
const QDateTime kStart(QDate(2026, 3, 4), QTime(5, 6, 7));

// The clock handed to the store captures the fixture and reads `now` at each call, so later
// assignments take effect at once. A test that replaces `store` has to install the clock again on
// the new document.
class AutosaveTest : public FolioTest {
protected:
    void SetUp() override {
        FolioTest::SetUp();
        store->setFolioClockForTesting([this] { return now; });
    }

    /// A Folio saved to its file, with culling begun and an unsaved change since.
    void startCulledFolio() {
        // The file is saved with one photo and the second is added only in memory, so a count of 1
        // or 2 in the file tells whether a later write took place.
        store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
        ASSERT_TRUE(store->saveFolio(folioPath()));
        store->photoLibrary().setItems({store->photoLibrary().items()[0], makePhoto(QStringLiteral("two.jpg"))});
        store->setBucketingStarted(true);
        store->setFolioDirty(true);
    }
    // Reads through a separate document, leaving the state of `store` alone. A package that does
    // not open gives 0, the same as one without photos.
    std::size_t photosInFile(const QString& path) {
        auto opened = makeDocument();
        return opened->openFolioPackage(path) ? opened->photoLibrary().items().size() : 0;
    }
    // Hidden files are not listed, because the filter lacks QDir::Hidden; tests that plant one
    // have to check for it by path.
    QStringList backups() const {
        return QDir(DataFolders::backupsFolder()).entryList({QStringLiteral("*.cvf")}, QDir::Files, QDir::Name);
    }
    // Waits for both kinds of write, and returns at once if none is in flight. A timeout is
    // recorded as a failure but does not stop the test.
    void waitForBackgroundWrites() {
        EXPECT_TRUE(waitUntil([&] { return !store->isAutosaving() && !store->isBackingUp(); }));
    }

    QDateTime now = kStart;
};

TEST_F(AutosaveTest, theTimerRewritesTheCurrentFileOnceTheIntervalHasPassed) {
    startCulledFolio();
    store->catalogue().editSettings([](AppSettings& s) { s.autosaveMinutes = 2; });
    // Starts the interval at kStart: two minutes are 120 s, so the tick at 119 s must write
    // nothing and one at 120 s must.
    store->setLastAutosave(Date::fromDateTime(now));
    store->setAutosaveTickForTesting(10);
    store->startAutosaveTimer();

    now = kStart.addSecs(119);
    runTimersDueWithin(std::chrono::milliseconds(10));  // a tick at 119 s
    EXPECT_TRUE(store->folioDirty()) << "not due before two minutes";
    EXPECT_EQ(photosInFile(folioPath()), 1u);

    now = kStart.addSecs(120);
    // Both conditions are needed: the dirty flag is cleared when the write starts, so on its own
    // it would let the file be read too early.
    ASSERT_TRUE(waitUntil([&] { return !store->folioDirty() && !store->isAutosaving(); }));
    EXPECT_EQ(photosInFile(folioPath()), 2u);
    EXPECT_EQ(store->lastSavedAt(), Date::fromDateTime(now));
    EXPECT_EQ(store->lastAutosave(), Date::fromDateTime(now));
    EXPECT_EQ(store->currentFolioURL(), folioPath());
}

// Each row starts from a Folio whose autosave is due and takes away one condition, so a row that
// still writes points to the check that does not hold.
TEST_F(AutosaveTest, nothingIsAutosavedUnlessEverythingAllowsIt) {
    struct Row {
        const char* name;
        std::function<void(store::FolioDocument&)> change;
    };
    const Row rows[] = {
        {"autosave off",
         [](store::FolioDocument& s) { s.catalogue().editSettings([](AppSettings& a) { a.autosaveMinutes = 0; }); }},
        {"no Folio file", [](store::FolioDocument& s) { s.setCurrentFolioURL(std::nullopt); }},
        {"nothing unsaved", [](store::FolioDocument& s) { s.setFolioDirty(false); }},
        {"culling not begun", [](store::FolioDocument& s) { s.setBucketingStarted(false); }},
        {"interval not over",
         [this](store::FolioDocument& s) { s.setLastAutosave(Date::fromDateTime(now.addSecs(-60))); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = makeDocument();
        store->setFolioClockForTesting([this] { return now; });
        startCulledFolio();
        // An hour ago puts the interval well behind, so it cannot be what holds the autosave back,
        // except in the row that sets its own date 60 s ago.
        store->setLastAutosave(Date::fromDateTime(now.addSecs(-3600)));
        row.change(*store);
        // Taken after the row's change, since some rows alter these very values; the comparison is
        // to show only what autosaveIfDue did.
        const bool dirty = store->folioDirty();
        const auto lastAutosave = store->lastAutosave();
        store->autosaveIfDue();
        EXPECT_FALSE(store->isAutosaving());
        EXPECT_EQ(store->folioDirty(), dirty);
        EXPECT_EQ(store->lastAutosave(), lastAutosave);
    }
}

TEST_F(AutosaveTest, aFailedAutosaveLeavesTheFolioDirtyAndWaitsAnotherInterval) {
    startCulledFolio();
    const QString blocked = folioPath(QStringLiteral("Blocked.cvf"));
    // A folder at the target's path makes the write fail, as a file cannot take its place.
    QDir().mkpath(blocked);
    store->setCurrentFolioURL(blocked);
    store->setLastAutosave(Date::fromDateTime(now.addSecs(-600)));
    store->autosaveIfDue();
    EXPECT_TRUE(store->isAutosaving());
    EXPECT_FALSE(store->folioDirty()) << "cleared when the write starts";
    waitForBackgroundWrites();
    EXPECT_TRUE(store->folioDirty());
    EXPECT_EQ(store->lastAutosave(), Date::fromDateTime(now));
    // The failed attempt has already moved the last autosave to `now`. The clock has not advanced
    // since, so no time has passed and a second call starts nothing, although the Folio is dirty
    // again.
    store->autosaveIfDue();
    EXPECT_FALSE(store->isAutosaving());
}

TEST_F(AutosaveTest, anAutosaveEndingAfterTheFolioMovedOnLeavesTheNewFolioAlone) {
    // The write's result comes back through the event loop, so whatever the store does before events are
    // processed again happens while the write is still, as far as the store knows, in flight.
    struct Row {
        const char* name;
        bool blocked;  ///< the autosave target cannot be written
        std::function<void(store::FolioDocument&)> moveOn;
        // What must hold once the late result has come in: the file the user moved to, or none for
        // a new Folio.
        std::optional<QString> currentFile;
        bool savedTimeSet;
    };
    const QString saveAs = folioPath(QStringLiteral("Save As.cvf"));
    const Row rows[] = {
        {"new Folio after a successful autosave", false, [](store::FolioDocument& s) { s.newFolio(); }, std::nullopt,
         false},
        {"save-as elsewhere while a failing autosave ran", true,
         [&](store::FolioDocument& s) { ASSERT_TRUE(s.saveFolio(saveAs)); }, saveAs, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store = makeDocument();
        // The row before left the clock 30 s ahead, so it is set back before the new document is
        // filled.
        now = kStart;
        store->setFolioClockForTesting([this] { return now; });
        startCulledFolio();
        if (row.blocked) {
            const QString blocked = folioPath(QStringLiteral("Blocked.cvf"));
            QDir().mkpath(blocked);
            store->setCurrentFolioURL(blocked);
        }
        store->setLastAutosave(Date::fromDateTime(now.addSecs(-600)));
        store->autosaveIfDue();
        ASSERT_TRUE(store->isAutosaving());
        now = kStart.addSecs(30);
        row.moveOn(*store);
        // Recorded after moving on and before any events run. A late success that set the saved
        // time, or a late failure that marked the Folio dirty again, would differ from these
        // values.
        const bool dirty = store->folioDirty();
        const auto savedAt = store->lastSavedAt();
        waitForBackgroundWrites();
        EXPECT_EQ(store->currentFolioURL(), row.currentFile);
        EXPECT_EQ(store->lastSavedAt(), savedAt);
        EXPECT_EQ(store->lastSavedAt().has_value(), row.savedTimeSet);
        EXPECT_EQ(store->folioDirty(), dirty);
    }
}

TEST_F(AutosaveTest, anExplicitSaveIsNeverOverwrittenByAnOlderBackgroundWrite) {
    // Directly: a job made from an older snapshot does not replace a newer one already written.
    store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
    // The snapshot's age is settled when the job is made, not when it is written: `older` is made
    // first but written last, and has to come back as superseded.
    const store::FolioWriteJob older = store->makeFolioWriteJob(folioPath());
    store->photoLibrary().setItems({store->photoLibrary().items()[0], makePhoto(QStringLiteral("two.jpg"))});
    const store::FolioWriteJob newer = store->makeFolioWriteJob(folioPath());
    ASSERT_EQ(store::writeFolioPackage(newer).outcome, store::FolioWriteOutcome::written);
    EXPECT_EQ(store::writeFolioPackage(older).outcome, store::FolioWriteOutcome::superseded);
    EXPECT_EQ(photosInFile(folioPath()), 2u);

    // Through the store: a slow autosave is in flight when the user saves a newer state.
    std::vector<ImageItem> many;
    // Forty files of 1 << 20 bytes, 1,048,576 each, give the background write enough work to
    // overlap the explicit save. The fill letter starts again at 'a' after 26 files.
    for (int i = 0; i < 40; ++i) {
        ImageItem item = makePhoto(QStringLiteral("big%1.jpg").arg(i));
        writeFile(item.displayPath, QByteArray(1 << 20, char('a' + i % 26)));
        many.push_back(item);
    }
    store->photoLibrary().setItems(many);
    ASSERT_TRUE(store->saveFolio(folioPath()));
    store->setBucketingStarted(true);
    store->setFolioDirty(true);
    store->setLastAutosave(Date::fromDateTime(now.addSecs(-3600)));
    store->autosaveIfDue();
    ASSERT_TRUE(store->isAutosaving());
    // The autosave's snapshot holds 40 photos and the explicit save 39, so the count in the file
    // shows which of them stands at the end.
    many.pop_back();
    store->photoLibrary().setItems(many);
    ASSERT_TRUE(store->saveFolio(folioPath()));
    waitForBackgroundWrites();
    EXPECT_EQ(photosInFile(folioPath()), 39u);
    EXPECT_FALSE(store->folioDirty());
}

// With culling begun and no earlier backup the first is due at once. The next is due 600 s after
// it: 599 s starts nothing, 600 s does. Its name then carries 05-16-07 instead of 05-06-07, so it
// stands beside the first as a second file.
TEST_F(AutosaveTest, timedBackupsComeAtOnceThenEveryTenMinutes) {
    store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
    store->backupIfDue();
    EXPECT_FALSE(store->isBackingUp()) << "not before culling has begun";

    store->setBucketingStarted(true);
    store->backupIfDue();
    EXPECT_TRUE(store->isBackingUp());
    waitForBackgroundWrites();
    EXPECT_EQ(backups(), QStringList{QStringLiteral("Untitled 2026-03-04 05-06-07.cvf")});

    now = kStart.addSecs(599);
    store->backupIfDue();
    EXPECT_FALSE(store->isBackingUp());
    now = kStart.addSecs(600);
    store->backupIfDue();
    waitForBackgroundWrites();
    EXPECT_EQ(backups().size(), 2);
}

TEST_F(AutosaveTest, backupsNeedPhotosOrALineInTheRightCart) {
    struct Row {
        const char* name;
        bool photo;
        bool lineInActive;
        bool lineInOther;
        int timed;
        int immediate;
    };
    // The last row tells the two kinds apart: the timed backup looks at the active cart alone,
    // while the immediate one accepts a line in any customer's cart.
    const Row rows[] = {
        {"nothing", false, false, false, 0, 0},
        {"a photo", true, false, false, 1, 1},
        {"a line in the active cart", false, true, false, 1, 1},
        {"a line in another customer's cart only", false, false, true, 0, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QDir(DataFolders::backupsFolder()).removeRecursively();
        QDir().mkpath(DataFolders::backupsFolder());
        // A fresh document has no earlier backup, so the interval since the previous row's cannot
        // hold the timed one back.
        store = makeDocument();
        store->setFolioClockForTesting([this] { return now; });
        store->setBucketingStarted(true);
        if (row.photo) store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
        CustomerOrder active;
        CustomerOrder other;
        if (row.lineInActive) active.cart = {makeCartLine(QStringLiteral("Print"))};
        if (row.lineInOther) other.cart = {makeCartLine(QStringLiteral("Print"))};
        store->orderBook().setOrders({active, other});
        store->orderBook().setActiveOrderID(active.id);

        store->backupIfDue();
        waitForBackgroundWrites();
        EXPECT_EQ(backups().size(), row.timed);
        // Emptied between the two kinds because the clock stands still: both would use the same
        // name, and one file could not tell which of them wrote it.
        QDir(DataFolders::backupsFolder()).removeRecursively();
        QDir().mkpath(DataFolders::backupsFolder());
        store->writeBackup();
        // Counted without waiting: writeBackup has to have its file in place when it returns.
        EXPECT_EQ(backups().size(), row.immediate);
    }
}

TEST_F(AutosaveTest, theImmediateBackupKeepsTheNewestFilesOnly) {
    struct Row {
        const char* name;
        std::optional<QVariant> keep;
        int expected;
    };
    // The number kept is held between 1 and 10, so 0 gives 1 and 25 gives 10. A missing value, a
    // text that is no number and a fraction all fall back to 5.
    const Row rows[] = {
        {"missing: five", std::nullopt, 5},
        {"three", 3, 3},
        {"zero: one", 0, 1},
        {"25: ten", 25, 10},
        {"text: five", QStringLiteral("many"), 5},
        {"fraction: five", 2.5, 5},
    };
    store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
    CustomerOrder order;
    order.customerName = QStringLiteral("Dee");
    store->orderBook().setOrders({order});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString folder = DataFolders::backupsFolder();
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (int i = 0; i < 12; ++i) {
            const QString old = folder + QStringLiteral("/Old %1.cvf").arg(i, 2, 10, QLatin1Char('0'));
            writeFile(old, "old");
            QFile file(old);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // Old 00 is dated 30 days back and Old 11 19 days back, by the real clock, so they are
            // older than a file written now whatever `now` says. With ten kept of thirteen, the
            // new backup and Old 03 to Old 11 remain.
            ASSERT_TRUE(
                file.setFileTime(QDateTime::currentDateTime().addDays(-30 + i), QFileDevice::FileModificationTime));
        }
        // Neither file may be removed by pruning, nor does the count below include them.
        writeFile(folder + QStringLiteral("/notes.txt"), "not a backup");
        writeFile(folder + QStringLiteral("/.hidden.cvf"), "hidden");
        if (row.keep)
            prefs().setValue(QStringLiteral("vmv.backupKeep"), *row.keep);
        else
            prefs().remove(QStringLiteral("vmv.backupKeep"));

        store->writeBackup();
        const QStringList left = backups();
        ASSERT_EQ(left.size(), row.expected);
        EXPECT_TRUE(left.contains(QStringLiteral("Dee 2026-03-04 05-06-07.cvf"))) << "the new backup is the newest";
        // When one file is kept, the new backup takes the only place and even Old 11 goes.
        if (row.expected > 1) {
            EXPECT_TRUE(left.contains(QStringLiteral("Old 11.cvf")));
        }
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/notes.txt")));
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/.hidden.cvf")));
    }
}

TEST_F(AutosaveTest, theBackupJobPrunesOlderBackupsItselfBeforeItsCompletionRuns) {
    // Removing the files of a large Folio takes long enough to hold the window, so it is the job's work.
    store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
    const QString folder = DataFolders::backupsFolder();
    for (int i = 0; i < 3; ++i) {
        const QString old = folder + QStringLiteral("/Old %1.cvf").arg(i);
        writeFile(old, "old");
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-3 + i), QFileDevice::FileModificationTime));
    }
    prefs().setValue(QStringLiteral("vmv.backupKeep"), 1);
    const auto job = store->startBackup();
    ASSERT_TRUE(job);
    // Waiting for the job's work does not deliver its completion, as the next check confirms, so
    // the folder read here shows what the job did by itself.
    ASSERT_TRUE(job->waitForDone(kPatienceMs));
    EXPECT_FALSE(job->isDelivered());
    const QStringList left = backups();
    ASSERT_EQ(left.size(), 1) << "pruned by the job, not by its completion";
    EXPECT_FALSE(left[0].startsWith(QStringLiteral("Old"))) << "the new backup is kept";
    job->finish();
}

// The clock does not move between the calls, so both backups are named Untitled 2026-03-04
// 05-06-07.cvf. The later one replaces the earlier, which the two photos read back prove.
TEST_F(AutosaveTest, twoBackupsInOneSecondShareTheirName) {
    store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
    store->writeBackup();
    store->photoLibrary().setItems({store->photoLibrary().items()[0], makePhoto(QStringLiteral("two.jpg"))});
    store->writeBackup();
    ASSERT_EQ(backups().size(), 1);
    EXPECT_EQ(photosInFile(DataFolders::backupsFolder() + QLatin1Char('/') + backups()[0]), 2u);
    EXPECT_EQ(store->lastBackup(), Date::fromDateTime(now));
    EXPECT_FALSE(store->currentFolioURL().has_value()) << "a backup is not the current file";
}

TEST(BackupNames, customerPartAndTime) {
    const QDateTime when(QDate(2026, 12, 31), QTime(23, 59, 58));
    struct Row {
        QString customer;
        QString expected;
    };
    // The same letter spelled two ways: one code point of 2 bytes in UTF-8, or a plain e with a
    // combining accent, 3 bytes together.
    const QString e = QStringLiteral("\u00e9");
    const QString combined = QStringLiteral("e\u0301");
    // Characters not allowed in file names become spaces and the ends are trimmed, so "/x/" gives
    // "x"; a name left empty becomes Untitled. Control and direction marks inside a name are
    // dropped, and a leading dot is swapped for a look-alike, which keeps the file from being
    // hidden on Unix. The customer part is cut at 180 bytes of UTF-8 without splitting a letter
    // from its accent: 90 × 2 and 60 × 3.
    const Row rows[] = {
        {QStringLiteral("Jane Doe"), QStringLiteral("Jane Doe")},
        {QStringLiteral("  \tAnn\t "), QStringLiteral("Ann")},
        {QString(), QStringLiteral("Untitled")},
        {QStringLiteral(" \t "), QStringLiteral("Untitled")},
        {QStringLiteral("A/B"), QStringLiteral("A B")},
        {QStringLiteral("a:b*c?d\"e<f>g|h\\i"), QStringLiteral("a b c d e f g h i")},
        {QStringLiteral("\n"), QStringLiteral("Untitled")},
        {QStringLiteral("/x/"), QStringLiteral("x")},
        {QStringLiteral("Waffle\u0001 & S\u00f6hne\v"), QStringLiteral("Waffle & S\u00f6hne")},
        {QStringLiteral(".NET Studio"), QStringLiteral("\u2024NET Studio")},
        {QStringLiteral("Eve\u202eevc.live\u202c"), QStringLiteral("Eveevc.live")},
        {e.repeated(100), e.repeated(90)},
        {combined.repeated(100), combined.repeated(60)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.customer.toStdString());
        EXPECT_EQ(store::folio::backupFileName(row.customer, when),
                  row.expected + QStringLiteral(" 2026-12-31 23-59-58.cvf"));
    }
}

}  // namespace
}  // namespace corvane::test
