#include "PhotoOpsFixture.h"

#include "jobs/Job.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "platform/Prompter.h"
#include "store/core/SaveQueue.h"
#include "store/core/StoreRecords.h"
#include "store/photos/JpegFiles.h"
#include "store/photos/PhotoFixtures.h"
#include "support/EventWaits.h"
#include "support/QuietStoreHooks.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <set>

namespace corvane::test {
namespace {

/// Counts what a job shows its progress sinks.
struct CountingSink : jobs::ProgressSink {
    void setRange(int, int) override { ++count; }
    void setValue(int) override { ++count; }
    void setStatus(const QString&) override { ++count; }
    bool isCanceled() const override { return false; }
    int count = 0;
};

class PhotoImportTest : public PhotoOpsTest {
protected:
    /// A folder of `count` JPEGs "img1.jpg" … (small unless `size` says otherwise) and returns its path.
    QString shoot(int count, const QString& name = QStringLiteral("shoot"), QSize size = {40, 30}) {
        const QString folder = root() + QLatin1Char('/') + name;
        QDir().mkpath(folder);
        for (int i = 1; i <= count; ++i)
            writeGradientJpeg(folder + QStringLiteral("/img%1.jpg").arg(i),
                              {.width = size.width(), .height = size.height()});
        return folder;
    }
    /// Makes photos that claim to come from `paths`.
    void holdOriginals(const QStringList& paths) {
        std::vector<ImageItem> items = store->photoLibrary().items();
        for (const QString& path : paths) {
            ImageItem photo;
            photo.originalPath = path;
            items.push_back(photo);
        }
        store->photoLibrary().setItems(items);
    }
    bool waitForImport() {
        return waitUntil([this] { return !store->photoLibrary().isImportRunning(); });
    }
};

TEST_F(PhotoImportTest, ImportsOnlyNewFilesInOrderWithProgress) {
    const QString folder = shoot(10);
    const QStringList all = collectJPEGFiles({folder});
    ASSERT_EQ(all.size(), 10);
    holdOriginals({all[0], all[4], all[9]});
    // Every report of the import's jobs (the walk, then the making of the photos) reaching a sink.
    const auto progress = std::make_shared<CountingSink>();
    QObject following;
    QObject::connect(&store->photoLibrary(), &store::PhotoLibrary::importJobChanged, &following, [&] {
        if (store->photoLibrary().importJob() && store->photoLibrary().importJob()->isRunning())
            store->photoLibrary().importJob()->addProgressSink(progress);
    });

    store->photoLibrary().importPhotos({folder});
    EXPECT_TRUE(store->photoLibrary().isImportRunning());
    ASSERT_TRUE(waitForImport());
    EXPECT_EQ(store->photoLibrary().importJob()->progress().maximum, 7);

    EXPECT_DOUBLE_EQ(store->photoLibrary().importJob()->progress().fraction(), 1.0);
    EXPECT_GE(progress->count, 2);
    ASSERT_EQ(store->photoLibrary().items().size(), 10u);
    QStringList imported;
    std::set<QUuid> seen;
    for (std::size_t i = 3; i < store->photoLibrary().items().size(); ++i) {
        const ImageItem& photo = store->photoLibrary().items()[i];
        imported.append(photo.originalPath);
        seen.insert(photo.id);
        EXPECT_EQ(photo.decision, Decision::yes);
        EXPECT_EQ(photo.pixelWidth, 40);
        EXPECT_TRUE(QFileInfo::exists(photo.displayPath));
    }
    EXPECT_EQ(imported, (QStringList{all[1], all[2], all[3], all[5], all[6], all[7], all[8]}));
    // The show order was empty: it now holds every photo, the older ones too.
    std::set<QUuid> ordered(store->photoLibrary().shuffledOrder().begin(), store->photoLibrary().shuffledOrder().end());
    EXPECT_EQ(ordered.size(), 10u);
    EXPECT_TRUE(store->isSavePending());
}

TEST_F(PhotoImportTest, ExtendsAnExistingShowOrderAtTheEnd) {
    addPhotos(2);
    const std::vector<QUuid> before = {ids()[1], ids()[0]};
    store->photoLibrary().setShuffledOrder(before);
    store->photoLibrary().importPhotos({shoot(3)});
    ASSERT_TRUE(waitForImport());
    ASSERT_EQ(store->photoLibrary().shuffledOrder().size(), 5u);
    EXPECT_EQ(std::vector<QUuid>(store->photoLibrary().shuffledOrder().begin(),
                                 store->photoLibrary().shuffledOrder().begin() + 2),
              before);
}

TEST_F(PhotoImportTest, SameFileTwiceAndUndecodableFile) {
    const QString folder = shoot(1);
    QFile bad(folder + QStringLiteral("/broken.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a jpeg");
    bad.close();
    store->photoLibrary().importPhotos({folder, folder + QStringLiteral("/img1.jpg")});
    ASSERT_TRUE(waitForImport());
    EXPECT_EQ(store->photoLibrary().importJob()->progress().maximum, 3);
    ASSERT_EQ(store->photoLibrary().items().size(), 2u);
    EXPECT_NE(store->photoLibrary().items()[0].id, store->photoLibrary().items()[1].id);
    EXPECT_DOUBLE_EQ(store->photoLibrary().importJob()->progress().fraction(), 1.0);
}

TEST_F(PhotoImportTest, NothingNewShowsTheAlert) {
    struct Row {
        int files;
        QString informative;
    };
    const std::vector<Row> rows = {
        {1,
         "All 1 chosen photo is already in this Folio. To re-import a changed photo, remove it from the Folio "
         "first."},
        {12,
         "All 12 chosen photos are already in this Folio. To re-import a changed photo, remove it from the "
         "Folio first."},
    };
    for (const Row& row : rows) {
        const QString folder = shoot(row.files, QStringLiteral("held%1").arg(row.files));
        store->photoLibrary().setItems({});
        holdOriginals(collectJPEGFiles({folder}));
        settleSave();
        platform::ScriptedPrompter prompter;
        store->photoLibrary().importPhotos({folder});
        ASSERT_TRUE(waitForImport());
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].message, QStringLiteral("Nothing new to import"));
        EXPECT_EQ(prompter.asked()[0].informativeText, row.informative);
        EXPECT_FALSE(store->photoLibrary().isImportRunning());
        EXPECT_EQ(store->photoLibrary().items().size(), std::size_t(row.files));
        EXPECT_FALSE(store->isSavePending());
    }
}

TEST_F(PhotoImportTest, NoJpegsDoesNothingSilently) {
    const QString folder = root() + QStringLiteral("/pngs");
    QDir().mkpath(folder);
    touch(folder + QStringLiteral("/a.png"));
    touch(folder + QStringLiteral("/b.jpeg.png"));
    platform::ScriptedPrompter prompter;
    store->photoLibrary().importPhotos({folder, root() + QStringLiteral("/missing")});
    ASSERT_TRUE(waitForImport());
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_FALSE(store->photoLibrary().isImportRunning());
    EXPECT_EQ(store->photoLibrary().importJob()->progress().maximum, 0);
}

TEST_F(PhotoImportTest, CancelStopsPublishing) {
    store->photoLibrary().cancelImports();  // nothing running: nothing happens
    EXPECT_FALSE(store->photoLibrary().isImportRunning());

    // Photos big enough that the import is still working when the test cancels it.
    const QString folder = shoot(40, QStringLiteral("shoot"), {800, 600});
    // Cancelled while the folders are walked: no import starts.
    store->photoLibrary().importPhotos({folder});
    EXPECT_TRUE(store->photoLibrary().isImportRunning());
    store->photoLibrary().cancelImports();
    EXPECT_FALSE(store->photoLibrary().isImportRunning());
    ASSERT_TRUE(jobs::Job::waitForAll(kPatienceMs));
    QCoreApplication::processEvents();  // what the walk posted before it ended
    EXPECT_EQ(store->photoLibrary().importJob()->progress().maximum, 0);
    EXPECT_FALSE(store->photoLibrary().isImportRunning());

    // Cancelled while the photos are made: what was published stays, nothing more comes.
    store->photoLibrary().importPhotos({folder});
    ASSERT_TRUE(waitUntil([&] { return store->photoLibrary().importJob()->progress().maximum == 40; }));
    store->photoLibrary().cancelImports();
    EXPECT_FALSE(store->photoLibrary().isImportRunning());
    EXPECT_DOUBLE_EQ(store->photoLibrary().importJob()->progress().fraction(), 0.0);
    EXPECT_EQ(store->photoLibrary().importJob()->progress().maximum, 40);
    const std::size_t published = store->photoLibrary().items().size();
    ASSERT_TRUE(jobs::Job::waitForAll(kPatienceMs));
    QCoreApplication::processEvents();  // the batches posted before the import ended
    EXPECT_EQ(store->photoLibrary().items().size(), published);
    EXPECT_LT(published, 40u);
    EXPECT_TRUE(store->photoLibrary().shuffledOrder().empty());
}

TEST_F(PhotoImportTest, TheEndReportsWhatWasSkippedAndWhyBeforeItSaysItIsDone) {
    const QString folder = shoot(2);
    writeFile(folder + QStringLiteral("/broken.jpg"), "not a jpeg");
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/album.jpg")));
    std::optional<ImportReport> seenAtEnd;
    // Watched for this test only (the fixture's tear-down cancels imports, which announces again): the
    // connection goes with `watching`, before the locals it writes.
    QObject watching;
    QObject::connect(&store->photoLibrary(), &store::PhotoLibrary::importJobChanged, &watching, [&] {
        if (!store->photoLibrary().isImportRunning()) seenAtEnd = store->photoLibrary().lastImport();
    });
    QSignalSpy reports(&store->photoLibrary(), &store::PhotoLibrary::lastImportChanged);

    store->photoLibrary().importPhotos({folder});
    ASSERT_TRUE(waitForImport());
    ImportReport expected;
    expected.imported = 2;
    // Named in the order of the file list, whatever order the workers finish in.
    expected.addSkip(PhotoError::notFile, QStringLiteral("album.jpg"));
    expected.addSkip(PhotoError::notImage, QStringLiteral("broken.jpg"));
    EXPECT_EQ(store->photoLibrary().lastImport(), expected);
    EXPECT_EQ(reports.count(), 1);
    ASSERT_TRUE(seenAtEnd);
    EXPECT_EQ(*seenAtEnd, expected);
}

TEST_F(PhotoImportTest, QuittingDuringAnImportKeepsThePhotosAlreadyShown) {
    settleSave();
    store->photoLibrary().importPhotos({shoot(40, QStringLiteral("shoot"), {800, 600})});
    ASSERT_TRUE(waitUntil([&] { return !store->photoLibrary().items().empty(); }));
    EXPECT_TRUE(store->folioDirty());
    // As quitting does: the pending save is written, then the store goes and its import stops with it.
    store->flushPendingSave();
    std::set<QUuid> shown;
    for (const ImageItem& photo : store->photoLibrary().items()) shown.insert(photo.id);
    store.reset();
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(kPatienceMs));

    // Photos reach the working file before they are shown, so the restart may also bring back some the
    // import had written but not yet shown; each comes whole.
    store = makeDocument();
    std::set<QUuid> restored;
    for (const ImageItem& photo : store->photoLibrary().items()) {
        restored.insert(photo.id);
        for (const QString& file : {photo.displayPath, photo.thumbnailPath})
            EXPECT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    }
    for (const QUuid& id : shown) EXPECT_TRUE(restored.contains(id)) << id.toString().toStdString();
}

TEST_F(PhotoImportTest, EveryPhotoShownIsInTheWorkingFileAlready) {
    settleSave();
    const QString folder = shoot(40, QStringLiteral("shoot"), {800, 600});
    // Whenever photos appear, the file a restart opens (after a kill, say) must hold every one of them.
    int looks = 0;
    std::size_t missing = 0;
    QObject watching;
    QObject::connect(&store->photoLibrary(), &store::PhotoLibrary::itemsChanged, &watching, [&] {
        ++looks;
        const auto onDisk = json::parse<store::FolioData>(readFile(platform::DataFolders::libraryFile()));
        std::set<QUuid> saved;
        if (onDisk)
            for (const ImageItem& photo : onDisk->items) saved.insert(photo.id);
        for (const ImageItem& photo : store->photoLibrary().items()) missing += saved.contains(photo.id) ? 0 : 1;
    });
    store->photoLibrary().importPhotos({folder});
    ASSERT_TRUE(waitForImport());
    EXPECT_EQ(store->photoLibrary().items().size(), 40u);
    EXPECT_GE(looks, 1);
    EXPECT_EQ(missing, 0u);
    EXPECT_EQ(store->photoLibrary().lastImport().imported, 40);
}

TEST_F(PhotoImportTest, PhotosWhoseWriteFailedWaitUntilAWriteHoldsThem) {
    settleSave();
    // A folder where "library.json" belongs: every write of it fails until the folder goes.
    const QString library = platform::DataFolders::libraryFile();
    QFile::remove(library);
    touch(library + QStringLiteral("/in-the-way"));
    store->photoLibrary().importPhotos({shoot(10)});
    ASSERT_TRUE(waitUntil([&] {
        return store->photoLibrary().importJob()->progress().maximum == 10 &&
               !store->photoLibrary().importJob()->isRunning();
    }));
    ASSERT_TRUE(waitUntil([&] { return store->workingFilesFailure().has_value(); }));
    runTimersDueWithin(std::chrono::milliseconds(600));  // a write tried again fails again
    EXPECT_TRUE(store->photoLibrary().items().empty());
    EXPECT_TRUE(store->photoLibrary().isImportRunning());

    ASSERT_TRUE(QDir(library).removeRecursively());
    ASSERT_TRUE(waitForImport());
    EXPECT_EQ(store->photoLibrary().items().size(), 10u);
    EXPECT_EQ(store->photoLibrary().lastImport().imported, 10);
    const auto onDisk = json::parse<store::FolioData>(readFile(library));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->items.size(), 10u);
}

TEST_F(PhotoImportTest, PhotosOfACancelledImportKeepTheirFilesWhileAWriteMayNameThem) {
    settleSave();
    // The save queue is held up, as by a slow disk, so the import's write still waits in it at the cancel.
    std::promise<void> holdUp;
    store->saveQueue().enqueue([going = holdUp.get_future().share()] { going.wait(); });
    store->photoLibrary().importPhotos({shoot(8)});
    ASSERT_TRUE(waitUntil([&] {
        return store->photoLibrary().importJob()->progress().maximum == 8 &&
               !store->photoLibrary().importJob()->isRunning();
    }));
    ASSERT_TRUE(store->photoLibrary().items().empty());
    // Right after the import's write, on the queue's thread: the working file as a run killed then leaves it, with
    // the photos it names whose files are missing.
    struct Seen {
        int named = 0;
        QStringList missing;
    };
    std::promise<Seen> afterImportWrite;
    store->saveQueue().enqueue([&afterImportWrite] {
        Seen seen;
        const auto written = json::parse<store::FolioData>(readFile(platform::DataFolders::libraryFile()));
        for (const ImageItem& photo : written ? written->items : std::vector<ImageItem>{}) {
            ++seen.named;
            for (const QString& file : {photo.displayPath, photo.thumbnailPath})
                if (!QFileInfo::exists(file)) seen.missing << file;
        }
        afterImportWrite.set_value(seen);
    });
    // As quitting does: the imports stop, then what is queued is written.
    store->photoLibrary().cancelImports();
    holdUp.set_value();
    store->flushPendingSave();
    const Seen seen = afterImportWrite.get_future().get();
    ASSERT_EQ(seen.named, 8) << "the import's write, queued before the cancel, names its photos";
    EXPECT_TRUE(seen.missing.isEmpty()) << seen.missing.join(u'\n').toStdString();
    store.reset();

    // The cancel's own write left them out, and their files went after it.
    store = makeDocument();
    EXPECT_TRUE(store->photoLibrary().items().empty());
    EXPECT_TRUE(QDir(platform::DataFolders::cacheFolder()).isEmpty(QDir::Files | QDir::Hidden));
}

TEST_F(PhotoImportTest, AStartRemovesCachedFilesNoPhotoNamesWhateverTheirNames) {
    store->photoLibrary().importPhotos({shoot(2)});
    ASSERT_TRUE(waitForImport());
    store->flushPendingSave();
    const QString cache = platform::DataFolders::cacheFolder();
    // What a killed import leaves (files of photos that never reached the working file, writes cut short under
    // any of the temporary names this application has used), and what a Folio opened earlier unpacked under
    // cleaned names that no photo names once another was opened.
    const QStringList left = {QStringLiteral("/0A1B2C3D-0000-4000-8000-00000000000A_display.jpg"),
                              QStringLiteral("/0a1b2c3d-0000-4000-8000-00000000000a_thumb.jpg"),
                              QStringLiteral("/.cv-3f9a0c1d2e4b5a6c.tmp"),
                              QStringLiteral("/.a_display.jpg.part-0b4c6f0e-2c1d-4e55-9a31-7d0e2f3a4b5c"),
                              QStringLiteral("/a b_display.jpg"),
                              QStringLiteral("/a b_display 2.jpg"),
                              QStringLiteral("/\u2024hidden_display.jpg"),
                              QStringLiteral("/photogpj.exe"),
                              QStringLiteral("/notes.txt")};
    for (const QString& name : left) touch(cache + name);
    // Not files of the cache folder: a folder, and a file outside it.
    ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("/0A1B2C3D-0000-4000-8000-00000000000B_display.jpg")));
    const QString outside = root() + QStringLiteral("/0A1B2C3D-0000-4000-8000-00000000000C_display.jpg");
    touch(outside);
    store.reset();

    store = makeDocument();
    ASSERT_EQ(store->photoLibrary().items().size(), 2u);
    for (const ImageItem& photo : store->photoLibrary().items()) {
        EXPECT_TRUE(QFileInfo::exists(photo.displayPath));
        EXPECT_TRUE(QFileInfo::exists(photo.thumbnailPath));
    }
    for (const QString& name : left) EXPECT_FALSE(QFileInfo::exists(cache + name)) << name.toStdString();
    EXPECT_TRUE(QFileInfo(cache + QStringLiteral("/0A1B2C3D-0000-4000-8000-00000000000B_display.jpg")).isDir());
    EXPECT_TRUE(QFileInfo::exists(outside));
}

// A thumbnail remade while the start still sweeps the cache could lose its file to the sweep: nothing writes
// into the cache before the start is done with it.
TEST_F(PhotoImportTest, AStartRemakesMissingThumbnailsOnlyOnceItHasSweptTheCache) {
    store->photoLibrary().importPhotos({shoot(2)});
    ASSERT_TRUE(waitForImport());
    store->flushPendingSave();
    const QString thumb = store->photoLibrary().items()[0].thumbnailPath;
    store.reset();
    ASSERT_TRUE(QFile::remove(thumb));

    // The starter content is seeded after the sweep: by then no thumbnail may have been written.
    prefs().setValue(QStringLiteral("vmv.didSeedStarterContent"), false);
    prefs().setValue(QStringLiteral("vmv.didSeedStandardFrame"), false);
    std::optional<bool> writtenBeforeSeeding;
    store::StoreHooks hooks = quietStoreHooks(prefs());
    hooks.starterAsset = [&](const QString&) -> std::optional<QByteArray> {
        if (!writtenBeforeSeeding) {
            EXPECT_TRUE(jobs::helperPool().waitForDone(kPatienceMs));
            writtenBeforeSeeding = QFileInfo::exists(thumb);
        }
        return std::nullopt;
    };
    store = std::make_unique<store::FolioDocument>(hooks);
    ASSERT_TRUE(writtenBeforeSeeding.has_value());
    EXPECT_FALSE(*writtenBeforeSeeding);
    ASSERT_TRUE(jobs::helperPool().waitForDone(kPatienceMs));
    EXPECT_TRUE(QFileInfo::exists(thumb));
}

TEST_F(PhotoImportTest, NoStartRemovesTheCachedFilesOfAWorkingFileItSetAside) {
    store->photoLibrary().importPhotos({shoot(3)});
    ASSERT_TRUE(waitForImport());
    store->flushPendingSave();
    const std::vector<ImageItem> photos = store->photoLibrary().items();
    ASSERT_EQ(photos.size(), 3u);
    store.reset();
    // Cut just after the last photo's id, before the paths of its files: the id still names them.
    const QByteArray whole = readFile(platform::DataFolders::libraryFile());
    const QByteArray lastID = json::uuidText(photos.back().id).toUtf8();
    const qsizetype cut = whole.indexOf(lastID);
    ASSERT_GT(cut, 0);
    ASSERT_LT(cut, whole.lastIndexOf(QFileInfo(photos.back().displayPath).fileName().toUtf8()));
    writeFile(platform::DataFolders::libraryFile(), whole.left(cut + lastID.size() + 1));

    // The first start moves the file aside for a person to look at; the ones after it read a new working copy,
    // and still keep every file the copy set aside names.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        store = makeDocument();
        store->flushPendingSave();
        EXPECT_TRUE(store->photoLibrary().items().empty());
        for (const ImageItem& photo : photos) {
            EXPECT_TRUE(QFileInfo::exists(photo.displayPath)) << photo.displayPath.toStdString();
            EXPECT_TRUE(QFileInfo::exists(photo.thumbnailPath)) << photo.thumbnailPath.toStdString();
        }
        store.reset();
    }
}

TEST_F(PhotoImportTest, HealsMissingThumbnailsInsideTheCacheOnly) {
    store->photoLibrary().importPhotos({shoot(2)});
    ASSERT_TRUE(waitForImport());
    const QString thumb = store->photoLibrary().items()[0].thumbnailPath;
    ASSERT_TRUE(QFile::remove(thumb));
    std::vector<ImageItem> items = store->photoLibrary().items();
    const QString outside = root() + QStringLiteral("/outside_thumb.jpg");
    items[1].thumbnailPath = outside;
    store->photoLibrary().setItems(items);

    store->photoLibrary().healMissingThumbnails();
    ASSERT_TRUE(jobs::helperPool().waitForDone(kPatienceMs));
    EXPECT_EQ(storedSize(thumb), QSize(40, 30));
    EXPECT_FALSE(QFileInfo::exists(outside));
}

}  // namespace
}  // namespace corvane::test
