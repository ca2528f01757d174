// The store's files on a data folder whose file system is full (12 MB, as a small volume would be): a save
// and a start leave every file as it was last written whole, say why in the log and the error report, and
// the next start after room comes back reads them all; an album's stored photo is written whole or not at all.
// A save that fails is published until one writes both files, and the settings reach sync only once written; a
// change whose save failed is saved, once there is room, by the retry or by the flush before a quit; a run killed
// while its working files could not be written starts again from its newer Folio file. A cart line's picture
// the disk refused is kept and lands on its line once there is room, by the same retry and flush, unless its
// line goes first.
#include "StoreFixture.h"
#include "model/Json.h"

#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/core/SaveQueue.h"
#include "store/core/StoreRecords.h"
#include "store/folio/FolioArchive.h"
#include "store/folio/FolioReader.h"
#include "store/proselect/AlbumDatabase.h"
#include "store/proselect/AlbumFixtures.h"
#include "support/DiskFaults.h"
#include "support/EventWaits.h"
#include "support/ManualClock.h"
#include "support/PngBytes.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>
#include <optional>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

// The system's own text for a full file system, which ends the store's messages and log lines
// about a failed write.
const QString kNoSpace = QStringLiteral("No space left on device");

// Puts the data folder on a small volume of its own, which a test fills and releases. Whatever a
// test keeps under root(), such as the preferences, stays on a disk with room.
class StoreFullDiskTest : public test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_disk = std::make_unique<test::FullDisk>(12 * 1024 * 1024);
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // volume.
        ASSERT_TRUE(m_disk->ready());
        // The variable is set before the reset, so that the folders looked up afterwards lie on
        // the small volume. The base SetUp has already placed the preferences under root().
        qputenv("CORVANE_DATA_ROOT", (m_disk->path() + QStringLiteral("/data")).toUtf8());
        DataFolders::resetForTesting();
        skipStarterContent();
    }
    // The volume goes last, after the base class has finished with the data folder that lies on
    // it.
    void TearDown() override {
        StoreTest::TearDown();
        m_disk.reset();
    }

    test::FullDisk& disk() { return *m_disk; }

    /// Every file under the data folder (hidden ones too) with its bytes, by its path inside the folder.
    static std::map<QString, QByteArray> dataFiles() {
        // Hidden files count too, so comparing two of these maps also shows a temporary file left
        // behind by a failed write, not just changed bytes.
        std::map<QString, QByteArray> files;
        const QDir root(DataFolders::dataRoot());
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[root.relativeFilePath(path)] = readFile(path);
        }
        return files;
    }

    // Edits a copy of the orders and sets the whole list, which marks it as changed. The store
    // must have at least one order.
    static void nameFirstClient(FolioDocument& store, const QString& name) {
        auto orders = store.orderBook().orders();
        orders[0].customerName = name;
        orders[0].orderNotes = QStringLiteral("Two framed prints");
        store.orderBook().setOrders(orders);
    }

private:
    std::unique_ptr<test::FullDisk> m_disk;
};

TEST_F(StoreFullDiskTest, aSaveKeepsTheWorkingFilesAndSaysWhy) {
    auto store = makeDocument();
    nameFirstClient(*store, QStringLiteral("Ada Byron"));
    store->performSave(true);
    const auto before = dataFiles();
    ASSERT_TRUE(before.contains(QStringLiteral("library.json")));
    ASSERT_TRUE(disk().fill());

    platform::LogCapture log;
    // The new order belongs to library.json and the slide duration to globals.json, so the save
    // has something to write to both files and fails on both.
    store->orderBook().addOrder();
    store->catalogue().editSettings([](AppSettings& s) { s.slideDuration = 9; });
    store->performSave(true);
    // Same names and same bytes: the failed writes neither cut a file short nor left a new one
    // beside it.
    EXPECT_EQ(dataFiles(), before);
    for (const auto& [operation, file] : {std::pair{"saveGlobals", "globals.json"}, {"saveLibrary", "library.json"}})
        EXPECT_TRUE(log.contains(QStringLiteral("Corvane: %1 failed: Could not write “%2”: %3")
                                     .arg(QLatin1String(operation), QLatin1String(file), kNoSpace)))
            << file << "\n"
            << log.lines().join(u'\n').toStdString();
    // The settings are written first and the Folio second, and the failure of the first does not
    // keep the second from being tried.
    EXPECT_EQ(reports,
              (QStringList{QStringLiteral("error|saveGlobals failed"), QStringLiteral("error|saveLibrary failed")}));
    for (const QString& context : reportContexts) EXPECT_TRUE(context.endsWith(kNoSpace)) << context.toStdString();

    disk().release();
    // The changes were still in memory, so a plain save after room comes back writes them without
    // their being made again.
    store->performSave(true);
    const auto folio = json::parse<FolioData>(readFile(DataFolders::libraryFile()));
    ASSERT_TRUE(folio);
    // The store's first order and the one added while the disk was full.
    EXPECT_EQ(folio->orders->size(), 2u);
    EXPECT_EQ(json::parse<Globals>(readFile(DataFolders::globalsFile()))->settings.slideDuration, 9);
}

TEST_F(StoreFullDiskTest, aFailedSaveIsShownUntilASaveWritesBothFilesAndOnlySavedSettingsReachSync) {
    auto store = makeDocument();
    store->performSave(true);
    int syncHeard = 0;
    // Counts how often the settings are handed on to sync, which should happen after a write that
    // succeeded and not after one that failed.
    store->catalogue().setOnGlobalsSaved([&syncHeard] { ++syncHeard; });
    ASSERT_FALSE(store->workingFilesFailure());
    ASSERT_TRUE(disk().fill());

    int published = 0;
    QObject::connect(store.get(), &FolioDocument::workingFilesFailureChanged, [&published] { ++published; });
    store->catalogue().editSettings([](AppSettings& s) { s.slideDuration = 9; });
    store->orderBook().addOrder();
    // With false the save goes on after the call returns, so the test waits for the failure to
    // appear before it checks anything.
    store->performSave(false);
    ASSERT_TRUE(test::waitUntil([&] { return store->workingFilesFailure().has_value(); }));
    // The Folio's own file is the one named: it is the work kept nowhere else.
    EXPECT_EQ(*store->workingFilesFailure(), QStringLiteral("Could not write “library.json”: ") + kNoSpace);
    EXPECT_TRUE(store->catalogue().globalsDirty()) << "the settings are not in their file";
    EXPECT_EQ(syncHeard, 0) << "sync must not take settings that are not saved for saved ones";
    store->performSave(true);
    EXPECT_EQ(published, 1) << "a second failure is the same state, not a new one";
    EXPECT_EQ(syncHeard, 0);

    disk().release();
    store->performSave(false);
    ASSERT_TRUE(test::waitUntil([&] { return !store->workingFilesFailure().has_value(); }));
    // One signal for the failure appearing and one for it clearing; the second failed save in
    // between added none.
    EXPECT_EQ(published, 2);
    EXPECT_EQ(syncHeard, 1);
    EXPECT_FALSE(store->catalogue().globalsDirty());
    EXPECT_EQ(json::parse<Globals>(readFile(DataFolders::globalsFile()))->settings.slideDuration, 9);
}

TEST_F(StoreFullDiskTest, aChangeWhoseSaveFailedIsSavedOnceThereIsRoomWithoutAnotherChange) {
    test::ManualClock clock;
    // Set before a store is made, since the hooks take the clock at that moment. The clock is
    // declared ahead of the stores and so outlives them.
    storeClock = &clock;
    RoomScene room;
    room.name = QStringLiteral("Nursery");
    room.filename = QStringLiteral("nursery.jpg");
    writeFile(DataFolders::roomsFolder() + QStringLiteral("/nursery.jpg"), test::jpegBytes(40, 30));
    {
        // This first store just puts the room on the disk and is gone before the ways below begin,
        // each of which starts a store from the files.
        auto store = makeDocument();
        store->catalogue().editSettings([&](AppSettings& s) { s.roomScenes.push_back(room); });
        store->performSave(true);
    }
    // Gives the room's name when there is exactly one, and a text with the count otherwise, so a
    // lost or doubled room fails the comparison instead of reading past the list.
    const auto roomName = [](const FolioDocument& store) {
        const auto& rooms = store.catalogue().settings().roomScenes;
        return rooms.size() == 1 ? rooms[0].name : QStringLiteral("(%1 rooms)").arg(rooms.size());
    };
    // What brings the change to the disk once there is room, no other change made.
    struct Way {
        const char* name;
        QString renamed;
        std::function<void(FolioDocument&)> run;
    };
    // Moves the clock on by the wait between tries, lets the save queue finish, then runs the
    // posted events that bring the result back to the store. Without the last step the store would
    // not know yet how the save ended.
    const auto retry = [&clock](FolioDocument& store) {
        clock.advance(FolioDocument::kSaveRetryMs);
        store.saveQueue().drain();
        test::runPostedEvents();
    };
    // The two ways use different names, so the second cannot pass on what the first left in the
    // files.
    const Way ways[] = {
        {"the retry while the failure stands", QStringLiteral("Nursery B"), retry},
        {"the flush before a quit", QStringLiteral("Nursery C"),
         [](FolioDocument& store) { store.flushPendingSave(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        {
            auto store = makeDocument();
            int syncHeard = 0;
            store->catalogue().setOnGlobalsSaved([&syncHeard] { ++syncHeard; });
            ASSERT_TRUE(disk().fill());
            // Forgets reports from earlier stores and from this start, so the count of two below
            // stands for the two files of the failed save.
            reports.clear();
            // Taken from the store rather than made anew, so that the update finds the room it
            // belongs to.
            room = store->catalogue().settings().roomScenes.at(0);
            room.name = way.renamed;
            // The room goes to the settings file and the nickname to the Folio's, so both files
            // have a change to lose.
            store->catalogue().updateRoomScene(room);
            store->orderBook().setCustomerNickname(way.renamed);
            store->performSave(true);
            ASSERT_TRUE(store->globalsWriteFailure());
            ASSERT_TRUE(store->libraryWriteFailure());
            ASSERT_EQ(reports.size(), 2);

            // Tried again while the disk is still full: the failure stands, and is not told again.
            retry(*store);
            EXPECT_TRUE(store->workingFilesFailure());
            EXPECT_EQ(reports.size(), 2);

            disk().release();
            way.run(*store);
            EXPECT_FALSE(store->workingFilesFailure());
            EXPECT_EQ(syncHeard, 1) << "the settings reach sync once they are saved";
        }
        // A second store reads the files afresh, which shows that the change reached the disk and
        // was not just kept in memory.
        auto store = makeDocument();
        EXPECT_EQ(roomName(*store), way.renamed);
        EXPECT_EQ(store->orderBook().customerNickname(), way.renamed);
    }
}

namespace {

/// A cart line's picture as the Buy screens write one: a new file of the cart folder, its bytes kept when the
/// write fails.
CartPictureFile writeDrawnPicture(const QByteArray& png) {
    // A new UUID for each picture, so a picture never lands on the file of another line.
    const QString path =
        QDir(DataFolders::cartFolder()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + ".png");
    // On failure the bytes and the error go back with the path, which gives the store what it
    // needs to write the picture later. On success the path alone is enough.
    if (auto written = platform::writeFileAtomically(path, png); !written) return {path, png, written.error()};
    return {path};
}

/// The pictures the working copy `library` (the bytes of "library.json") names for the first order's lines.
QStringList picturesIn(const QByteArray& library) {
    // A copy that does not parse or has no orders gives an empty list. Where there are orders, the
    // list must not be empty, as the first is read unchecked; a line without a picture adds an
    // empty text.
    QStringList pictures;
    const auto folio = json::parse<FolioData>(library);
    if (folio && folio->orders)
        for (const CartItem& line : folio->orders->front().cart) pictures << line.thumbnailPath;
    return pictures;
}

}  // namespace

TEST_F(StoreFullDiskTest, aCartLinesPictureTheDiskRefusedLandsOnItsLineOnceThereIsRoomWithoutAnotherChange) {
    test::ManualClock clock;
    storeClock = &clock;
    const QByteArray png = test::pngBytes(QSize(40, 30), Qt::darkCyan);
    const QString title = QStringLiteral("16×20 Framed Print");
    const auto retry = [&clock](FolioDocument& store) {
        clock.advance(FolioDocument::kSaveRetryMs);
        store.saveQueue().drain();
        test::runPostedEvents();
    };
    struct Way {
        const char* name;
        std::function<void(FolioDocument&)> run;
    };
    const Way ways[] = {
        {"the retry while the failure stands", retry},
        {"the flush before a quit", [](FolioDocument& store) { store.flushPendingSave(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        auto store = makeDocument();
        OrderBook& orders = store->orderBook();
        // The store starts from the files the way before saved, so its line would still be first
        // in the cart and at(0) would read the wrong one.
        orders.clearCart();  // the line of the way before
        // Refuses writes in the cart folder alone, so the picture fails while the working files
        // are still written. It is held in an optional so that the test can end the refusal midway
        // with reset().
        std::optional<test::ReadOnlyFolder> refusing(std::in_place, DataFolders::cartFolder());
        ASSERT_TRUE(refusing->ready());
        CartItem line;
        line.title = title;
        // The picture comes from a function the order book calls itself, so the line can be in the
        // cart before its file exists. The function holds its own copy of the bytes.
        orders.addCartLineWithPicture(line, [png] { return writeDrawnPicture(png); });
        store->flushPendingSave();
        // The line itself is kept; its path stays empty rather than naming a file that was not
        // written.
        ASSERT_TRUE(orders.activeOrder().cart.at(0).thumbnailPath.isEmpty());
        // The working files were written: the picture alone is what the disk refused, and it is shown as such.
        EXPECT_FALSE(store->libraryWriteFailure());
        ASSERT_TRUE(store->workingFilesFailure());
        EXPECT_TRUE(store->workingFilesFailure()->startsWith(QStringLiteral("Could not write “")));
        // The waiting picture is told by its line's title, which is what a person can recognise in
        // the cart.
        EXPECT_EQ(orders.linesOfUnwrittenPictures(), QStringList{title});

        // Tried again while the folder still refuses: the picture still waits.
        retry(*store);
        EXPECT_TRUE(store->workingFilesFailure());
        EXPECT_TRUE(orders.activeOrder().cart.at(0).thumbnailPath.isEmpty());

        // Ends the refusal; from here the way under test is the only thing that brings the picture
        // to the disk.
        refusing.reset();
        way.run(*store);
        const QString placed = orders.activeOrder().cart.at(0).thumbnailPath;
        ASSERT_FALSE(placed.isEmpty());
        EXPECT_EQ(readFile(placed), png) << "byte for byte the drawing";
        EXPECT_FALSE(store->workingFilesFailure());
        EXPECT_TRUE(orders.linesOfUnwrittenPictures().isEmpty());
        // The path was placed on the line after the last save of library.json, so another flush is
        // made before reading which picture the working copy names.
        store->flushPendingSave();
        EXPECT_EQ(picturesIn(readFile(DataFolders::libraryFile())), QStringList{placed});
        QFile::remove(placed);
    }
}

TEST_F(StoreFullDiskTest, aCartLinesPictureTheDiskRefusedGoesWithItsLine) {
    test::ManualClock clock;
    storeClock = &clock;
    auto store = makeDocument();
    OrderBook& orders = store->orderBook();
    {
        test::ReadOnlyFolder refusing(DataFolders::cartFolder());
        ASSERT_TRUE(refusing.ready());
        orders.addCartLineWithPicture(CartItem{}, [] { return writeDrawnPicture(test::pngBytes({8, 8}, Qt::red)); });
        // Waits for the picture's write to be tried, so that its failure is known before the line
        // is removed.
        orders.finishPictures();
        ASSERT_TRUE(store->workingFilesFailure());
        orders.removeCartLine(orders.activeOrder().cart.at(0).id);
        EXPECT_FALSE(store->workingFilesFailure()) << "nothing is left to lose";
    }
    // The folder takes files again here. Passing the retry's moment and flushing would write the
    // picture if it were still waiting.
    clock.advance(FolioDocument::kSaveRetryMs);
    store->flushPendingSave();
    test::runPostedEvents();
    EXPECT_TRUE(QDir(DataFolders::cartFolder()).isEmpty()) << "no picture is written for a line that is gone";
}

TEST_F(StoreFullDiskTest, aRunKilledWhileItsWorkingFilesCouldNotBeWrittenStartsFromItsNewerFolioFile) {
    // The Folio file lives on another disk, which has room.
    const QString folioFile = root() + QStringLiteral("/usb/Smith.cvf");
    QDir().mkpath(QFileInfo(folioFile).absolutePath());
    const auto line = [](const QString& title, double price) {
        CartItem item;
        item.title = title;
        item.price = price;
        return item;
    };
    {
        auto store = makeDocument();
        store->orderBook().setActiveCustomerName(QStringLiteral("Ann Smith"));
        store->orderBook().addCartLines({line(QStringLiteral("Canvas 30x20"), 240),
                                         line(QStringLiteral("Print 10x8"), 35), line(QStringLiteral("Print 7x5"), 25),
                                         line(QStringLiteral("Album"), 600)});
        store->flushPendingSave();
        // From here library.json and the Folio file agree: one order with four lines.
        ASSERT_TRUE(store->saveFolio(folioFile));
        ASSERT_TRUE(disk().fill());

        store->orderBook().addCustomLine();
        // The custom line was added at the end of the cart, so back() gives its id.
        store->orderBook().setCartLineTitle(QStringLiteral("Retouching"),
                                            store->orderBook().activeOrder().cart.back().id);
        store->orderBook().setActiveOrderNotes(QStringLiteral("Frame the canvas in oak"));
        store->orderBook().addOrder();
        store->orderBook().setActiveCustomerName(QStringLiteral("Ben Jones"));
        store->flushPendingSave();
        ASSERT_TRUE(store->workingFilesFailure());
        // The Folio file now holds two orders, five lines in the first, while library.json still
        // has one order of four lines. That difference tells which file the next start read.
        ASSERT_TRUE(store->saveFolio(folioFile));
        // Killed: nothing more reaches the full disk.
    }
    // Released after the store is gone; with room any earlier, the old store could still have
    // written its working files.
    disk().release();

    auto store = makeDocument();
    const auto& orders = store->orderBook().orders();
    // Two orders and five lines can only come from the Folio file, as the working copy stopped at
    // one order and four lines.
    ASSERT_EQ(orders.size(), 2u);
    ASSERT_EQ(orders[0].cart.size(), 5u);
    EXPECT_EQ(orders[0].cart[4].title, QStringLiteral("Retouching"));
    EXPECT_EQ(orders[0].orderNotes, QStringLiteral("Frame the canvas in oak"));
    EXPECT_EQ(orders[1].customerName, QStringLiteral("Ben Jones"));
    // The store matches the file it was opened from, so nothing counts as unsaved, and the last
    // save is the time of that file.
    EXPECT_FALSE(store->folioDirty());
    EXPECT_EQ(store->lastSavedAt(), Date::fromDateTime(QFileInfo(folioFile).lastModified()));
    // The person is told that the work came from the Folio file and not from the usual working
    // copy.
    const auto note = store->takeStartNote();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->message, QStringLiteral("Opened from “\u2068Smith.cvf\u2069”"));
    // The working copy holds it now, and the next save writes it to the file again.
    EXPECT_EQ(json::parse<FolioData>(readFile(DataFolders::libraryFile()))->orders->size(), 2u);
    ASSERT_TRUE(store->saveFolio(folioFile));
    const auto saved = readFolioPackage(folioFile, 2560);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->folio.orders->size(), 2u);
    EXPECT_EQ((*saved->folio.orders)[0].cart.size(), 5u);
}

TEST_F(StoreFullDiskTest, aStartChangesNoFileAndTheNextStartReadsThemAll) {
    {
        auto store = makeDocument();
        nameFirstClient(*store, QStringLiteral("Ada Byron"));
        store->catalogue().editSettings([](AppSettings& s) { s.slideDuration = 7; });
        store->performSave(true);
    }
    // Taken after the first store is gone, so the comparison below covers just what the start on
    // the full disk does.
    const auto before = dataFiles();
    ASSERT_TRUE(disk().fill());
    {
        platform::LogCapture log;
        auto store = makeDocument();
        // Brings out whatever the start wanted to save, so that its failed write happens while the
        // log is being captured.
        store->flushPendingSave();
        EXPECT_EQ(store->orderBook().orders()[0].customerName, QStringLiteral("Ada Byron"));
        EXPECT_TRUE(
            log.contains(QStringLiteral("Corvane: saveGlobals failed: Could not write “globals.json”: ") + kNoSpace))
            << log.lines().join(u'\n').toStdString();
    }
    EXPECT_EQ(dataFiles(), before);

    disk().release();
    // A fresh capture, so the last check looks at the messages of this start alone.
    platform::LogCapture log;
    auto store = makeDocument();
    EXPECT_EQ(store->orderBook().orders()[0].customerName, QStringLiteral("Ada Byron"));
    EXPECT_EQ(store->orderBook().orders()[0].orderNotes, QStringLiteral("Two framed prints"));
    EXPECT_EQ(store->catalogue().settings().slideDuration, 7);
    EXPECT_TRUE(log.lines().filter(QStringLiteral("could not be read")).isEmpty()) << "nothing moved aside";
}

TEST_F(StoreFullDiskTest, anAlbumsStoredPhotoIsWrittenWholeOrNotAtAll) {
    test::AlbumFile album;
    const QByteArray photo = test::jpegBytes(40, 30);
    album.images = {{1, photo}};
    // The album lies under root(), off the small volume, so it can be written and read whatever
    // the volume holds.
    const QString albumPath = root() + QStringLiteral("/albums/album.psa");
    ASSERT_TRUE(album.write(albumPath));
    const auto database = ProSelectImporter::AlbumDatabase::open(albumPath);
    ASSERT_TRUE(database);
    const QString folder = DataFolders::dataRoot() + QStringLiteral("/ProSelect/ALBUM");
    // The folder is made before the volume is filled, so that the photo's own write is what fails.
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(disk().fill());

    EXPECT_FALSE(database->extractImage(1, folder + QStringLiteral("/a.jpg")));
    // Hidden files are listed as well, so neither a cut photo nor a temporary file may remain.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no empty photo to skip later";
    disk().release();
    EXPECT_TRUE(database->extractImage(1, folder + QStringLiteral("/a.jpg")));
    EXPECT_EQ(readFile(folder + QStringLiteral("/a.jpg")), photo);
}

TEST_F(StoreFullDiskTest, aFolioFileThatDoesNotFitLeavesTheLastSavedOneAndSaysWhy) {
    const QString photo = root() + QStringLiteral("/photo.jpg");
    writeFile(photo, QByteArray(64 * 1024, 'p'));
    // The target lies on the small volume itself, beside the data folder, and its first version is
    // saved while there is room.
    const QString target = disk().path() + QStringLiteral("/Smith.cvf");
    ASSERT_TRUE(folio::writeFolioArchive("{\"first\":true}", {photo}, target));
    const QByteArray saved = readFile(target);
    // With no room the write has nowhere to begin; with 16 KiB it can begin, but the 64 KiB photo
    // does not fit. Both must leave the saved file as it was.
    for (const qint64 room : {qint64(0), qint64(16 * 1024)}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        ASSERT_TRUE(disk().fill(room));
        const auto written = folio::writeFolioArchive("{\"second\":true}", {photo}, target);
        // Released before the checks, so that the next round starts with room again and fills the
        // volume to its own measure.
        disk().release();
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().detail, kNoSpace);
        EXPECT_EQ(readFile(target), saved);
        // The data folder is a folder and so not listed; the saved Folio file has to be the one
        // file at the top of the volume, with no part of the new one beside it.
        EXPECT_EQ(QDir(disk().path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Smith.cvf")});
    }
}

}  // namespace
