// Saving a Folio file and opening it again: on this computer and another, older plain-JSON files, photos
// whose display copies are missing, and a new empty Folio.
#include "FolioFixture.h"
#include "model/Json.h"

#include "jobs/Job.h"
#include "jobs/ProgressSink.h"
#include "platform/AtomicWrite.h"
#include "store/KilledChild.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/folio/FolioArchive.h"
#include "store/folio/FolioWriteJob.h"
#include "store/folio/FolioWriter.h"
#include "support/EventWaits.h"
#include "support/FileSizeCap.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <utility>

#include <sys/stat.h>

namespace corvane::test {
namespace {

using platform::DataFolders;
using store::FolioData;

class FolioFileTest : public FolioTest {
protected:
    /// A Folio with something in every part: decisions, tags, a crop, two customers with cart lines and
    /// payments (the second active), a nickname and a saved design.
    void fillFolio() {
        TagDef tag;
        tag.name = QStringLiteral("Parents");
        ImageItem a = makePhoto(QStringLiteral("IMG_0001.jpg"), Decision::yes);
        a.isFavorite = true;
        a.tagIDs = {tag.id};
        a.crop = CropRect{0.1, 0.2, 0.5, 0.6};
        ImageItem b = makePhoto(QStringLiteral("IMG_0002.jpg"), Decision::maybe);
        b.blackAndWhite = true;
        ImageItem c = makePhoto(QStringLiteral("IMG_0003.jpg"), Decision::no);
        store->photoLibrary().setItems({a, b, c});
        store->photoLibrary().setShuffledOrder({c.id, a.id, b.id});
        store->photoLibrary().setFolioTags({tag});

        CustomerOrder first;
        first.customerName = QStringLiteral("Ann Smith");
        first.customerEmail = QStringLiteral("ann@example.com");
        first.cart = {makeCartLine(QStringLiteral("Framed 20x16"))};
        first.payments = {Payment{QUuid::createUuid(), 50, QStringLiteral("Card")}};
        first.orderNotes = QStringLiteral("Collect Friday");
        first.priceAdjustment = -10;
        CustomerOrder second;
        second.customerName = QStringLiteral("Bob Smith");
        second.cart = {makeCartLine(QStringLiteral("Album")), makeCartLine(QStringLiteral("Canvas"))};
        store->orderBook().setOrders({first, second});
        store->orderBook().setActiveOrderID(second.id);
        store->orderBook().setCustomerNickname(QStringLiteral("The Smiths"));
        store->orderBook().setSavedDesigns({makeDesign(QStringLiteral("Wall of three"))});
    }

    /// `folio` as it must read after opening on a computer whose data folder is `dataFolder`.
    static FolioData relinkedTo(FolioData folio, const QString& dataFolder) {
        const auto moved = [&](const QString& path, const char* folder) {
            return dataFolder + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') +
                   QFileInfo(path).fileName();
        };
        for (auto& item : folio.items) {
            item.displayPath = moved(item.displayPath, "cache");
            item.thumbnailPath = moved(item.thumbnailPath, "cache");
        }
        for (auto& line : *folio.cart) line.thumbnailPath = moved(line.thumbnailPath, "cart");
        for (auto& order : *folio.orders)
            for (auto& line : order.cart) line.thumbnailPath = moved(line.thumbnailPath, "cart");
        return folio;
    }
};

TEST_F(FolioFileTest, aSavedFolioOpensOnAnotherComputerWithEverythingInIt) {
    fillFolio();
    store->setFolioDirty(true);
    const FolioData saved = store->folioSnapshot();
    const QString path = folioPath();
    QDir().mkpath(QFileInfo(path).absolutePath());

    ASSERT_TRUE(store->saveFolio(path));
    EXPECT_EQ(store->currentFolioURL(), path);
    EXPECT_EQ(prefs().stringValue(QStringLiteral("vmv.currentFolioPath")), path);
    EXPECT_FALSE(store->folioDirty());
    ASSERT_TRUE(store->lastSavedAt().has_value());
    EXPECT_EQ(store->lastAutosave(), *store->lastSavedAt());
    store.reset();

    const QString other = moveToAnotherComputer();
    prefs().remove(QStringLiteral("vmv.currentFolioPath"));
    store = makeDocument();
    ASSERT_TRUE(store->openFolioPackage(path));

    FolioData expected = relinkedTo(saved, other);
    // This computer's working copy goes on with its own revision and knows the one the file was written at.
    expected.revision = store->revision();
    expected.folioFileRevision = saved.revision;
    EXPECT_EQ(folioJson(store->folioSnapshot()), folioJson(expected));
    EXPECT_EQ(store->photoLibrary().items().size(), 3u);
    EXPECT_EQ(store->orderBook().activeOrder().customerName, QStringLiteral("Bob Smith"));
    EXPECT_EQ(store->orderBook().savedDesigns(), *saved.savedDesigns);
    // Every carried file is now in this computer's data folder, byte for byte.
    for (std::size_t i = 0; i < saved.items.size(); ++i) {
        EXPECT_EQ(readFile(store->photoLibrary().items()[i].displayPath), readFile(saved.items[i].displayPath));
        EXPECT_EQ(readFile(store->photoLibrary().items()[i].thumbnailPath), readFile(saved.items[i].thumbnailPath));
        EXPECT_TRUE(store->photoLibrary().items()[i].displayPath.startsWith(other + QStringLiteral("/cache/")));
    }
    EXPECT_EQ(readFile(store->orderBook().orders()[1].cart[1].thumbnailPath),
              readFile((*saved.orders)[1].cart[1].thumbnailPath));
    const QString designFile = (*saved.savedDesigns)[0].imageFile;
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/designs/") + designFile));
    // Original paths stay as written, and the working Folio is on disk and belongs to the file.
    EXPECT_EQ(store->photoLibrary().items()[0].originalPath, saved.items[0].originalPath);
    EXPECT_EQ(readFile(DataFolders::libraryFile()), folioJson(store->folioSnapshot()));
    EXPECT_EQ(store->currentFolioURL(), path);
    EXPECT_FALSE(store->folioDirty());
    EXPECT_EQ(*store->lastSavedAt(), Date::fromDateTime(QFileInfo(path).lastModified()));
}

TEST_F(FolioFileTest, aRelaunchKnowsWhenItsFolioFileWasLastWritten) {
    fillFolio();
    const QString path = folioPath();
    ASSERT_TRUE(store->saveFolio(path));
    // Written again behind the store's back (an autosave of another run, a copy put back): its own time counts.
    const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(written, QFileDevice::FileModificationTime));
    }
    store.reset();

    store = makeDocument();
    ASSERT_EQ(store->currentFolioURL(), path);
    ASSERT_TRUE(store->lastSavedAt().has_value()) << "a reopened Folio is not one never saved";
    EXPECT_EQ(*store->lastSavedAt(), Date::fromDateTime(QFileInfo(path).lastModified()));
    EXPECT_LT(std::abs(store->lastSavedAt()->toDateTime().secsTo(written)), 2);

    // Its file gone, the working Folio belongs to no file and has never been saved.
    store.reset();
    ASSERT_TRUE(QFile::remove(path));
    store = makeDocument();
    EXPECT_FALSE(store->currentFolioURL().has_value());
    EXPECT_FALSE(store->lastSavedAt().has_value());
}

TEST_F(FolioFileTest, aStandardZipToolUnpacksPayloadWithManifestAndAssets) {
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (unzip.isEmpty()) GTEST_SKIP() << "no unzip on this machine";
    // Two photos whose display copies have the same name in different folders: only the first is carried.
    ImageItem a = makePhoto(QStringLiteral("a.jpg"));
    ImageItem b = makePhoto(QStringLiteral("b.jpg"));
    b.displayPath = root() + QStringLiteral("/elsewhere/") + QFileInfo(a.displayPath).fileName();
    writeFile(b.displayPath, "another file of the same name");
    store->photoLibrary().setItems({a, b});
    ASSERT_TRUE(store->saveFolio(folioPath()));

    const QString out = root() + QStringLiteral("/unpacked");
    ASSERT_EQ(QProcess::execute(unzip, {QStringLiteral("-q"), folioPath(), QStringLiteral("-d"), out}), 0);
    const auto manifest = json::parse<FolioData>(readFile(out + QStringLiteral("/payload/manifest.json")));
    ASSERT_TRUE(manifest);
    EXPECT_EQ(folioJson(*manifest), folioJson(store->folioSnapshot()));
    const QStringList assets = QDir(out + QStringLiteral("/payload/assets")).entryList(QDir::Files, QDir::Name);
    QStringList expected = {QFileInfo(a.displayPath).fileName(), QFileInfo(a.thumbnailPath).fileName(),
                            QFileInfo(b.thumbnailPath).fileName()};
    expected.sort();
    EXPECT_EQ(assets, expected);
    EXPECT_EQ(readFile(out + QStringLiteral("/payload/assets/") + QFileInfo(a.displayPath).fileName()),
              readFile(a.displayPath));

    // An empty Folio still has its "assets" folder.
    store->photoLibrary().setItems({});
    ASSERT_TRUE(store->saveFolio(folioPath(QStringLiteral("Empty.cvf"))));
    ASSERT_EQ(QProcess::execute(unzip, {QStringLiteral("-q"), folioPath(QStringLiteral("Empty.cvf")),
                                        QStringLiteral("-d"), out + QStringLiteral("-empty")}),
              0);
    EXPECT_TRUE(QFileInfo(out + QStringLiteral("-empty/payload/assets")).isDir());
}

TEST_F(FolioFileTest, photosWithoutADisplayCopyAreKeptAndUndecidedOnesBecomeYes) {
    ImageItem kept = makePhoto(QStringLiteral("kept.jpg"), Decision::undecided);
    ImageItem gone = makePhoto(QStringLiteral("gone.jpg"));
    ImageItem local = makePhoto(QStringLiteral("local.jpg"), Decision::no);
    store->photoLibrary().setItems({kept, gone, local});
    // Neither display copy is carried; only one of them is still in this computer's cache when opening.
    QFile::remove(gone.displayPath);
    const QByteArray localBytes = readFile(local.displayPath);
    QFile::remove(local.displayPath);
    ASSERT_TRUE(store->saveFolio(folioPath()));
    writeFile(local.displayPath, localBytes);
    store.reset();

    store = makeDocument();
    ASSERT_TRUE(store->openFolioPackage(folioPath()));
    // The one whose display copy is nowhere, and whose original is not on this computer, stays as listed.
    ASSERT_EQ(store->photoLibrary().items().size(), 3u);
    EXPECT_EQ(store->photoLibrary().items()[0].id, kept.id);
    EXPECT_EQ(store->photoLibrary().items()[0].decision, Decision::yes);
    EXPECT_EQ(store->photoLibrary().items()[1].id, gone.id);
    EXPECT_EQ(store->photoLibrary().items()[1].displayPath, gone.displayPath);
    EXPECT_FALSE(QFileInfo::exists(gone.displayPath));
    EXPECT_EQ(store->photoLibrary().items()[2].id, local.id);
    EXPECT_EQ(store->photoLibrary().items()[2].decision, Decision::no);
    EXPECT_EQ(readFile(store->photoLibrary().items()[2].displayPath), localBytes);
}

TEST_F(FolioFileTest, olderPlainJsonFoliosOpenAsWritten) {
    const ImageItem photo = makePhoto(QStringLiteral("old.jpg"), Decision::undecided);
    CustomerOrder a;
    a.customerName = QStringLiteral("First");
    CustomerOrder b;
    b.customerName = QStringLiteral("Second");
    const QUuid stray = QUuid::createUuid();
    struct Row {
        const char* name;
        std::optional<std::vector<CustomerOrder>> orders;
        std::optional<QUuid> activeOrderID;
        QString expectedActive;
    };
    const Row rows[] = {
        {"no orders: one order from the single-customer keys", std::nullopt, std::nullopt,
         QStringLiteral("Legacy Customer")},
        {"empty orders: the same", std::vector<CustomerOrder>{}, stray, QStringLiteral("Legacy Customer")},
        {"active order named", std::vector{a, b}, b.id, QStringLiteral("Second")},
        {"active order names none: the first", std::vector{a, b}, stray, QStringLiteral("First")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        FolioData folio;
        folio.items = {photo};
        folio.shuffledOrder = {photo.id};
        folio.customerName = QStringLiteral("Legacy Customer");
        folio.cart = std::vector{CartItem{}};
        folio.payments = std::vector{Payment{QUuid::createUuid(), 20, QStringLiteral("Cash")}};
        folio.orders = row.orders;
        folio.activeOrderID = row.activeOrderID;
        const QString path = folioPath(QStringLiteral("old.cvf"));
        writeFile(path, folioJson(folio));
        const QDateTime modified = QDateTime::currentDateTime().addDays(-3);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        file.close();

        ASSERT_TRUE(store->openFolioPackage(path));
        ASSERT_EQ(store->photoLibrary().items().size(), 1u);
        EXPECT_EQ(store->photoLibrary().items()[0].displayPath, photo.displayPath) << "paths stay as written";
        EXPECT_EQ(store->photoLibrary().items()[0].decision, Decision::yes);
        EXPECT_EQ(store->orderBook().activeOrder().customerName, row.expectedActive);
        if (!row.orders || row.orders->empty()) {
            ASSERT_EQ(store->orderBook().orders().size(), 1u);
            EXPECT_EQ(store->orderBook().activeOrderID(), store->orderBook().orders()[0].id);
            EXPECT_EQ(store->orderBook().orders()[0].payments.size(), 1u);
        }
        EXPECT_EQ(store->currentFolioURL(), path);
        EXPECT_NEAR(store->lastSavedAt()->unixSeconds(), modified.toMSecsSinceEpoch() / 1000.0, 0.002)
            << "the file's date, not now";
        EXPECT_EQ(json::parse<FolioData>(readFile(DataFolders::libraryFile()))->items.size(), 1u);
    }
}

TEST_F(FolioFileTest, filesOutsideTheDataFolderAreNeverCarriedIntoTheArchive) {
    // A hand-written plain-JSON Folio naming a private file elsewhere on the computer as a display copy.
    const QString secret = root() + QStringLiteral("/elsewhere/private.jpg");
    writeFile(secret, "not for the archive");
    ImageItem own = makePhoto(QStringLiteral("own.jpg"));
    ImageItem stranger = makePhoto(QStringLiteral("stranger.jpg"));
    stranger.displayPath = secret;
    stranger.thumbnailPath = secret;
    FolioData folio;
    folio.items = {own, stranger};
    folio.shuffledOrder = {own.id, stranger.id};
    const QString plain = folioPath(QStringLiteral("Handmade.cvf"));
    writeFile(plain, folioJson(folio));
    ASSERT_TRUE(store->openFolioPackage(plain));

    const QString saved = folioPath(QStringLiteral("Saved.cvf"));
    ASSERT_TRUE(store->saveFolio(saved));
    const auto archive = store::folio::FolioArchiveReader::open(saved);
    ASSERT_TRUE(archive.has_value());
    EXPECT_TRUE((*archive)->hasAsset(QFileInfo(own.displayPath).fileName()));
    EXPECT_FALSE((*archive)->hasAsset(QStringLiteral("private.jpg")));
}

TEST_F(FolioFileTest, aFailedSaveKeepsThePreviousFileAndState) {
    store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
    ASSERT_TRUE(store->saveFolio(folioPath()));
    const QByteArray before = readFile(folioPath());
    const auto savedAt = store->lastSavedAt();
    store->photoLibrary().setItems({});
    store->setFolioDirty(true);

    // A folder where the file should go: the new archive cannot replace it.
    const QString blocked = folioPath(QStringLiteral("Blocked.cvf"));
    QDir().mkpath(blocked);
    platform::LogCapture log;
    EXPECT_FALSE(store->saveFolio(blocked));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: writeFolio failed: ")));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
    EXPECT_EQ(QDir(QFileInfo(blocked).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no temporary file is left behind";
    EXPECT_EQ(store->currentFolioURL(), folioPath());
    EXPECT_TRUE(store->folioDirty());
    EXPECT_EQ(store->lastSavedAt(), savedAt);
    EXPECT_EQ(readFile(folioPath()), before);
}

TEST_F(FolioFileTest, aSaveOrOpenThatTheDiskRefusesSaysWhatTheSystemReported) {
    // A disk that takes no file past 64 KiB, as a full one takes no more: the system's own words reach the
    // user, for a save and for the pictures an open unpacks.
    ImageItem photo = makePhoto(QStringLiteral("large.jpg"));
    writeFile(photo.displayPath, QByteArray(200 << 10, 'p'));
    store->photoLibrary().setItems({photo});
    const auto reasonOf = [](const std::shared_ptr<jobs::Job>& job, const std::optional<QString>& reason) {
        job->finish();
        return reason.value_or(QStringLiteral("(it worked)"));
    };
    std::optional<QString> saveFailure;
    {
        const FileSizeCap cap(64 << 10);
        const auto job = store->startSaveFolio(folioPath(), [&](const store::FolioFileResult& saved) {
            if (!saved) saveFailure = saved.error().reason;
        });
        EXPECT_EQ(reasonOf(job, saveFailure), QStringLiteral("The system reported: File too large."));
    }
    ASSERT_TRUE(store->saveFolio(folioPath()));

    moveToAnotherComputer();
    auto opened = makeDocument();
    std::optional<QString> openFailure;
    const FileSizeCap cap(64 << 10);
    const auto job = opened->startOpenFolio(folioPath(), [&](const store::FolioFileResult& result) {
        if (!result) openFailure = result.error().reason;
    });
    EXPECT_EQ(reasonOf(job, openFailure),
              QStringLiteral("Its pictures could not be unpacked on this computer: File too large."));
}

TEST_F(FolioFileTest, aChangeWhileTheFileIsWrittenStaysUnsaved) {
    store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
    store->setFolioDirty(true);
    const auto job = store->startSaveFolio(folioPath());
    // An import's photo arriving while the save runs: the file does not hold it.
    store->photoLibrary().setItems({store->photoLibrary().items()[0], makePhoto(QStringLiteral("two.jpg"))});
    store->setFolioDirty(true);
    job->finish();
    EXPECT_EQ(store->currentFolioURL(), folioPath());
    EXPECT_TRUE(store->folioDirty());
    auto opened = makeDocument();
    ASSERT_TRUE(opened->openFolioPackage(folioPath()));
    EXPECT_EQ(opened->photoLibrary().items().size(), 1u);
}

TEST_F(FolioFileTest, aNewFolioBacksUpTheOpenOneThenStartsEmpty) {
    store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
    CustomerOrder order = store->orderBook().orders()[0];
    order.customerName = QStringLiteral("Carol");
    const CartItem own = makeCartLine(QStringLiteral("Print"));
    CartItem digital;
    digital.kind = CartLineKind::digital;
    digital.thumbnailPath = store->photoLibrary().items()[0].thumbnailPath;  // a photo's thumbnail, not the line's own
    order.cart = {own, digital};
    store->orderBook().setOrders({order, CustomerOrder{}});
    store->orderBook().setCustomerNickname(QStringLiteral("Caz"));
    ASSERT_TRUE(store->saveFolio(folioPath()));
    store->setBucketingStarted(true);
    int designsReplaced = 0;
    QObject::connect(&store->orderBook(), &store::OrderBook::savedDesignsChanged, [&] { ++designsReplaced; });

    store->newFolio();
    // The backup is written off the main thread; the new Folio is there at once, its save asked for (looked
    // at now: the debounced save may well be written while the backup is waited for).
    EXPECT_TRUE(store->photoLibrary().items().empty());
    EXPECT_TRUE(store->isSavePending());
    ASSERT_TRUE(waitUntil([&] { return store->pendingFolioJobs().empty(); }));

    const QStringList backups = QDir(DataFolders::backupsFolder()).entryList({QStringLiteral("*.cvf")}, QDir::Files);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_TRUE(backups[0].startsWith(QStringLiteral("Carol ")));
    const auto backup = store::folio::FolioArchiveReader::open(DataFolders::backupsFolder() + u'/' + backups[0]);
    ASSERT_TRUE(backup.has_value());
    EXPECT_TRUE((*backup)->hasAsset(QFileInfo(own.thumbnailPath).fileName()))
        << "the line's picture is carried before it is deleted";
    EXPECT_TRUE(store->photoLibrary().items().empty());
    EXPECT_TRUE(store->photoLibrary().shuffledOrder().empty());
    ASSERT_EQ(store->orderBook().orders().size(), 1u);
    EXPECT_EQ(store->orderBook().activeOrderID(), store->orderBook().orders()[0].id);
    EXPECT_TRUE(store->orderBook().orders()[0].cart.empty());
    EXPECT_TRUE(store->orderBook().orders()[0].customerName.isEmpty());
    EXPECT_TRUE(store->orderBook().customerNickname().isEmpty());
    EXPECT_FALSE(store->currentFolioURL().has_value());
    EXPECT_FALSE(prefs().contains(QStringLiteral("vmv.currentFolioPath")));
    EXPECT_FALSE(store->lastSavedAt().has_value());
    EXPECT_FALSE(store->bucketingStarted());
    EXPECT_EQ(designsReplaced, 1) << "the designs are replaced once, so that Buy shows the new Folio's";
    EXPECT_TRUE(store->orderBook().savedDesigns().empty());
    EXPECT_FALSE(QFileInfo::exists(own.thumbnailPath)) << "the line's own picture in the cart folder goes";
    EXPECT_TRUE(QFileInfo::exists(digital.thumbnailPath)) << "a photo's thumbnail is not the line's to delete";
    EXPECT_TRUE(QFileInfo::exists(folioPath())) << "the Folio file itself stays";
}

// The child side of the crash test: saves the same Folio file over and over until it is killed.
TEST(FolioCrashChild, saveForever) {
    if (qEnvironmentVariableIsEmpty("CORVANE_FOLIO_CRASH_CHILD")) GTEST_SKIP() << "runs only as the crash test's child";
    qputenv("CORVANE_DATA_ROOT", qgetenv("CORVANE_CHILD_DATA_ROOT"));
    platform::DataFolders::resetForTesting();
    platform::Preferences prefs(qEnvironmentVariable("CORVANE_DATA_ROOT") + QStringLiteral("/prefs.ini"));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    store::StoreHooks hooks;
    hooks.preferences = &prefs;
    store::FolioDocument store(hooks);
    // Enough data that every save takes a while, so the kill lands inside one.
    const QByteArray picture(512 * 1024, 'x');
    std::vector<ImageItem> items(60);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i].displayPath = DataFolders::cacheFolder() + QStringLiteral("/%1_display.jpg").arg(i);
        QFile file(items[i].displayPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size()) FAIL();
    }
    store.photoLibrary().setItems(items);
    const QString target = qEnvironmentVariable("CORVANE_CHILD_TARGET");
    for (;;) store.saveFolio(target);
}

TEST_F(FolioFileTest, killingTheProcessMidSaveLeavesThePreviousFolioIntact) {
    store.reset();
    const QString target = folioPath();
    QDir().mkpath(QFileInfo(target).absolutePath());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVANE_FOLIO_CRASH_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("CORVANE_CHILD_DATA_ROOT"), dataRoot());
    env.insert(QStringLiteral("CORVANE_CHILD_TARGET"), target);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FolioCrashChild.saveForever")});
    ASSERT_TRUE(child.waitForStarted(kPatienceMs));
    // Each save puts a new file in the old one's place: its inode or its change time differs.
    const auto placed = [&]() -> std::optional<std::pair<ino_t, std::int64_t>> {
        struct stat status {};
        if (::stat(QFile::encodeName(target).constData(), &status) != 0) return std::nullopt;
        return std::pair{status.st_ino, std::int64_t{status.st_ctim.tv_sec} * 1'000'000'000 + status.st_ctim.tv_nsec};
    };
    ASSERT_TRUE(waitUntil([&] { return placed().has_value(); })) << "the child never finished a save";
    // Killed once it has replaced its first save, so that the kill lands in a save over a whole Folio.
    const auto first = placed();
    ASSERT_TRUE(waitUntil([&] { return placed() != first; })) << "the child never saved a second time";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    child.waitForFinished();

    store = makeDocument();
    ASSERT_TRUE(store->openFolioPackage(target));
    EXPECT_EQ(store->photoLibrary().items().size(), 60u);
}

/// The progress of a Folio write that is killed as it carries its third picture.
class KillAtThirdPicture : public jobs::ProgressSink {
public:
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setStatus(const QString&) override {}
    bool isCanceled() const override {
        if (++m_asked == 3) killThisProcess();
        return false;
    }

private:
    mutable std::atomic<int> m_asked{0};
};

// The child side of the killed Save As: writes a Folio of the pictures it is given and is killed mid-write.
TEST(KilledSaveAsChild, writesUntilKilled) {
    if (!takeKilledChildDataRoot()) GTEST_SKIP() << "runs only as the child of a killed write's test";
    std::vector<QString> pictures;
    for (const QString& path : qEnvironmentVariable("CORVANE_CHILD_PICTURES").split(u'\n')) pictures.push_back(path);
    QObject context;
    jobs::JobOptions options;
    options.progress = std::make_shared<KillAtThirdPicture>();
    auto job = jobs::start(
        &context,
        [&pictures](jobs::Job& job) {
            return store::folio::writeFolioArchive("{}", pictures, qEnvironmentVariable("CORVANE_CHILD_TARGET"), &job)
                .has_value();
        },
        [](bool) {}, options);
    job->finish();
    FAIL() << "the write ended before the kill";
}

// A Save As killed mid-write leaves its temporary file beside the Folio, in a folder the person chose: the next start
// removes it, and keeps the Folio it was replacing and every file of the person's that looks alike.
TEST_F(FolioFileTest, aStartClearsWhatAKilledSaveAsLeftBesideTheFolioAndNothingElse) {
    store.reset();
    const QString target = folioPath();
    const QString folder = QFileInfo(target).path();
    writeFile(target, "the Folio as it was last saved");
    QStringList pictures;
    for (int i = 0; i < 6; ++i) {
        pictures << root() + QStringLiteral("/pictures/%1.jpg").arg(i);
        writeFile(pictures.back(), QByteArray(200'000, char('a' + i)));
    }
    const QString besideIt = platform::temporaryPathBeside(folioPath(QStringLiteral("Other.cvf")));
    const QString inAnotherFolder = platform::temporaryPathBeside(root() + QStringLiteral("/elsewhere/Viewing.cvf"));
    for (const QString& path : {besideIt, inAnotherFolder}) writeFile(path, "the person's");
    const auto hidden = [&folder] { return QDir(folder).entryList(QDir::Files | QDir::Hidden); };

    ASSERT_TRUE(runKilledChild(QStringLiteral("KilledSaveAsChild.writesUntilKilled"), dataRoot(),
                               {{QStringLiteral("CORVANE_CHILD_TARGET"), target},
                                {QStringLiteral("CORVANE_CHILD_PICTURES"), pictures.join(u'\n')}}));
    ASSERT_EQ(hidden().size(), 3) << "the Folio, the look-alike and what the kill left";

    store = makeDocument();  // the next start
    EXPECT_EQ(hidden(), (QStringList{QFileInfo(besideIt).fileName(), QFileInfo(target).fileName()}));
    EXPECT_EQ(readFile(target), "the Folio as it was last saved");
    EXPECT_EQ(readFile(inAnotherFolder), "the person's");
}

}  // namespace
}  // namespace corvane::test
