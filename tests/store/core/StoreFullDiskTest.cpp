// The store's files on a data folder whose file system is full (12 MB, as a small volume would be): a save
// and a start leave every file as it was last written whole, say why in the log and the error report, and
// the next start after room comes back reads them all; an album's stored photo is written whole or not at all.
#include "StoreFixture.h"
#include "model/Json.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/core/StoreRecords.h"
#include "store/folio/FolioArchive.h"
#include "store/proselect/AlbumDatabase.h"
#include "store/proselect/AlbumFixtures.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <map>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

const QString kNoSpace = QStringLiteral("No space left on device");

class StoreFullDiskTest : public test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        m_disk = std::make_unique<test::FullDisk>(12 * 1024 * 1024);
        ASSERT_TRUE(m_disk->ready());
        qputenv("CORVANE_DATA_ROOT", (m_disk->path() + QStringLiteral("/data")).toUtf8());
        DataFolders::resetForTesting();
        skipStarterContent();
    }
    void TearDown() override {
        StoreTest::TearDown();
        m_disk.reset();
    }

    test::FullDisk& disk() { return *m_disk; }

    /// Every file under the data folder (hidden ones too) with its bytes, by its path inside the folder.
    static std::map<QString, QByteArray> dataFiles() {
        std::map<QString, QByteArray> files;
        const QDir root(DataFolders::dataRoot());
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[root.relativeFilePath(path)] = readFile(path);
        }
        return files;
    }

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
    store->orderBook().addOrder();
    store->catalogue().editSettings([](AppSettings& s) { s.slideDuration = 9; });
    store->performSave(true);
    EXPECT_EQ(dataFiles(), before);
    for (const auto& [operation, file] : {std::pair{"saveGlobals", "globals.json"}, {"saveLibrary", "library.json"}})
        EXPECT_TRUE(log.contains(QStringLiteral("Corvane: %1 failed: Could not write “%2”: %3")
                                     .arg(QLatin1String(operation), QLatin1String(file), kNoSpace)))
            << file << "\n"
            << log.lines().join(u'\n').toStdString();
    EXPECT_EQ(reports,
              (QStringList{QStringLiteral("error|saveGlobals failed"), QStringLiteral("error|saveLibrary failed")}));
    for (const QString& context : reportContexts) EXPECT_TRUE(context.endsWith(kNoSpace)) << context.toStdString();

    disk().release();
    store->performSave(true);
    const auto folio = json::parse<FolioData>(readFile(DataFolders::libraryFile()));
    ASSERT_TRUE(folio);
    EXPECT_EQ(folio->orders->size(), 2u);
    EXPECT_EQ(json::parse<Globals>(readFile(DataFolders::globalsFile()))->settings.slideDuration, 9);
}

TEST_F(StoreFullDiskTest, aStartChangesNoFileAndTheNextStartReadsThemAll) {
    {
        auto store = makeDocument();
        nameFirstClient(*store, QStringLiteral("Ada Byron"));
        store->catalogue().editSettings([](AppSettings& s) { s.slideDuration = 7; });
        store->performSave(true);
    }
    const auto before = dataFiles();
    ASSERT_TRUE(disk().fill());
    {
        platform::LogCapture log;
        auto store = makeDocument();
        store->flushPendingSave();
        EXPECT_EQ(store->orderBook().orders()[0].customerName, QStringLiteral("Ada Byron"));
        EXPECT_TRUE(
            log.contains(QStringLiteral("Corvane: saveGlobals failed: Could not write “globals.json”: ") + kNoSpace))
            << log.lines().join(u'\n').toStdString();
    }
    EXPECT_EQ(dataFiles(), before);

    disk().release();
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
    const QString albumPath = root() + QStringLiteral("/albums/album.psa");
    ASSERT_TRUE(album.write(albumPath));
    const auto database = ProSelectImporter::AlbumDatabase::open(albumPath);
    ASSERT_TRUE(database);
    const QString folder = DataFolders::dataRoot() + QStringLiteral("/ProSelect/ALBUM");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(disk().fill());

    EXPECT_FALSE(database->extractImage(1, folder + QStringLiteral("/a.jpg")));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList()) << "no empty photo to skip later";
    disk().release();
    EXPECT_TRUE(database->extractImage(1, folder + QStringLiteral("/a.jpg")));
    EXPECT_EQ(readFile(folder + QStringLiteral("/a.jpg")), photo);
}

TEST_F(StoreFullDiskTest, aFolioFileThatDoesNotFitLeavesTheLastSavedOneAndSaysWhy) {
    const QString photo = root() + QStringLiteral("/photo.jpg");
    writeFile(photo, QByteArray(64 * 1024, 'p'));
    const QString target = disk().path() + QStringLiteral("/Smith.cvf");
    ASSERT_TRUE(folio::writeFolioArchive("{\"first\":true}", {photo}, target));
    const QByteArray saved = readFile(target);
    for (const qint64 room : {qint64(0), qint64(16 * 1024)}) {
        SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
        ASSERT_TRUE(disk().fill(room));
        const auto written = folio::writeFolioArchive("{\"second\":true}", {photo}, target);
        disk().release();
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().detail, kNoSpace);
        EXPECT_EQ(readFile(target), saved);
        EXPECT_EQ(QDir(disk().path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Smith.cvf")});
    }
}

}  // namespace
