/*
 * Starts a document over data folders prepared in different ways and checks what it loads,
 * migrates, sets aside and deletes. A test typically puts JSON records, preferences or stray files
 * in place, builds the document with makeDocument, and then looks at the document, the disk or the
 * preference flags. A second start within a test shows what the first one left for good, such as a
 * flag that stops a migration or a note that is not told again. Whatever a start is to find must
 * be written before makeDocument, and a document is released before the files under it are
 * prepared for the next start.
 */
#include "StoreFixture.h"
#include "model/Json.h"

#include "support/DiskFaults.h"

#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/core/AtomicFile.h"
#include "store/core/StoreRecords.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

// Takes raw bytes and checks nothing, so a test can also put damaged JSON in place.
void writeJsonFile(const QString& path, const QByteArray& bytes) { test::IsolatedTest::writeFile(path, bytes); }

template <class T>
QByteArray encoded(const T& value) {
    auto bytes = json::serialize(value);
    // ASSERT_TRUE cannot stand in a function that returns a value, so a failed encoding marks the
    // test failed and goes on with empty bytes.
    EXPECT_TRUE(bytes) << bytes.error().text().toStdString();
    return bytes.value_or(QByteArray());
}

/// A photo whose display copy exists in the cache folder.
ImageItem photoOnDisk(const QString& name, Decision decision = Decision::yes) {
    ImageItem item;
    item.filename = name;
    // The file is named by the item's id, not by its filename, so two photos of one name do not
    // share a copy. No thumbnail is made; tests that need one set thumbnailPath themselves.
    item.displayPath = DataFolders::cacheFolder() + QLatin1Char('/') + json::uuidText(item.id) + QStringLiteral("_display.jpg");
    item.decision = decision;
    test::IsolatedTest::writeFile(item.displayPath, "jpeg");
    return item;
}

/// Dates the file at `path` a minute from now: written after anything this test set aside.
void dateLater(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // A full minute makes the order of the times certain even where a file system stores them
    // coarsely. A failed ASSERT leaves only this helper, not the calling test.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
}

}  // namespace

class StoreStartupTest : public test::StoreTest {};

TEST_F(StoreStartupTest, firstRunSeedsStarterContentAndWritesGlobalsOnly) {
    auto store = makeDocument();
    ASSERT_EQ(store->orderBook().orders().size(), 1u);
    // A new store holds one order but selects none; the index then falls back to 0.
    EXPECT_FALSE(store->orderBook().activeOrderID());
    EXPECT_EQ(store->orderBook().activeOrderIndex(), 0);
    EXPECT_TRUE(store->photoLibrary().items().empty());
    EXPECT_FALSE(store->currentFolioURL());

    ASSERT_EQ(store->catalogue().frames().size(), 8u);
    EXPECT_EQ(store->catalogue().frames()[0].name, QStringLiteral("(01)Brushed_Black"));
    // 42 mm over 25.4 mm to the inch, about 1.654 inches; a quotient like this is compared with a
    // tolerance.
    EXPECT_NEAR(store->catalogue().frames()[0].widthInchesParsed, 42 / 25.4, 1e-12);
    EXPECT_EQ(store->catalogue().settings().defaultFrameID, store->catalogue().frames()[0].id);
    EXPECT_TRUE(QFileInfo::exists(DataFolders::framesFolder() + QStringLiteral("/(13)Black_Wood_Square_22mm.jpg")));
    ASSERT_EQ(store->catalogue().settings().musicTracks.size(), 1u);
    EXPECT_EQ(store->catalogue().settings().musicTracks[0].filename, QStringLiteral("Snapshot in Time.mp3"));
    EXPECT_EQ(store->catalogue().settings().musicTracks[0].duration, 42.0);
    ASSERT_EQ(store->catalogue().settings().welcomeSlides.size(), 2u);
    EXPECT_EQ(store->catalogue().settings().welcomeSlides[0].kind, WelcomeSlide::Kind::customerName);
    EXPECT_EQ(store->catalogue().settings().welcomeSlides[1].kind, WelcomeSlide::Kind::notice);
    EXPECT_TRUE(store->catalogue().settings().showWelcomeSlides);
    EXPECT_EQ(store->catalogue().settings().welcomeMusicPath, QStringLiteral("welcome-starter.mp3"));
    EXPECT_TRUE(store->catalogue().settings().autoSlideshow);
    EXPECT_EQ(store->catalogue().settings().dissolveDuration, 1.0);
    ASSERT_EQ(store->catalogue().settings().roomScenes.size(), 6u);
    EXPECT_EQ(store->catalogue().settings().roomScenes[4].name, QStringLiteral("Kitchen 1"));
    // Compared for exact equality, so any rounding of the scale on its way into the settings fails
    // here.
    EXPECT_EQ(store->catalogue().settings().roomScenes[4].pixelsPerInch, 7.902075981101811);

    EXPECT_TRUE(QFileInfo::exists(DataFolders::globalsFile()));
    // Seeding fills the catalogue only, so the start writes globals at once and leaves the library
    // file unwritten.
    EXPECT_FALSE(QFileInfo::exists(DataFolders::libraryFile()));
    auto globals = json::parse<Globals>(readFile(DataFolders::globalsFile()));
    ASSERT_TRUE(globals);
    EXPECT_EQ(globals->frames->size(), 8u);
}

TEST_F(StoreStartupTest, starterContentIsSeededOnceEvenWhenAssetsAreMissing) {
    starterAssetsAvailable = false;
    auto store = makeDocument();
    EXPECT_TRUE(store->catalogue().frames().empty());
    EXPECT_TRUE(store->catalogue().settings().musicTracks.empty());
    EXPECT_EQ(store->catalogue().settings().welcomeSlides.size(), 2u);  // slides need no asset
    // Set although no frame or track was found: the flag records that seeding was tried, not that
    // it succeeded.
    EXPECT_TRUE(prefs().boolValue(QStringLiteral("vmv.didSeedStarterContent")));
    store.reset();
    // With the assets back, empty frames after the second start can only come from the flag.
    starterAssetsAvailable = true;
    auto again = makeDocument();
    EXPECT_TRUE(again->catalogue().frames().empty()) << "seeding is not tried again";
}

TEST_F(StoreStartupTest, legacySingleFileStoreGivesSettingsAndFolio) {
    skipStarterContent();
    // This record keeps settings and working Folio together under the library file's name. No
    // globals file exists here, so the start has to take the settings from that record too.
    Persisted legacy;
    legacy.settings.currencyCode = QStringLiteral("EUR");
    legacy.items = {photoOnDisk(QStringLiteral("a.jpg"), Decision::undecided)};
    legacy.shuffledOrder = {legacy.items[0].id};
    CartItem line;
    line.title = QStringLiteral("8x10");
    legacy.cart = std::vector<CartItem>{line};
    legacy.orderNotes = QStringLiteral("matte");
    writeJsonFile(DataFolders::libraryFile(), encoded(legacy));

    auto store = makeDocument();
    EXPECT_EQ(store->catalogue().settings().currencyCode, QStringLiteral("EUR"));
    ASSERT_EQ(store->photoLibrary().items().size(), 1u);
    EXPECT_EQ(store->photoLibrary().items()[0].decision, Decision::yes) << "undecided photos become yes";
    ASSERT_EQ(store->orderBook().orders().size(), 1u);
    EXPECT_EQ(store->orderBook().orders()[0].cart, legacy.cart);
    EXPECT_EQ(store->orderBook().orders()[0].orderNotes, QStringLiteral("matte"));
    // Unlike a first run, taking over an old cart also selects the order made from it.
    EXPECT_EQ(store->orderBook().activeOrderID(), store->orderBook().orders()[0].id);
    EXPECT_TRUE(QFileInfo::exists(DataFolders::globalsFile()));
}

TEST_F(StoreStartupTest, globalsWinOverTheLegacyFile) {
    skipStarterContent();
    Globals globals;
    globals.settings.currencyCode = QStringLiteral("USD");
    writeJsonFile(DataFolders::globalsFile(), encoded(globals));
    Persisted legacy;
    legacy.settings.currencyCode = QStringLiteral("EUR");
    writeJsonFile(DataFolders::libraryFile(), encoded(legacy));
    auto store = makeDocument();
    EXPECT_EQ(store->catalogue().settings().currencyCode, QStringLiteral("USD"));
}

TEST_F(StoreStartupTest, unreadableGlobalsAreMovedAsideBeforeTheyAreOverwritten) {
    skipStarterContent();
    // Sound JSON with text where a number belongs: it fails on the type of one field, not on the
    // syntax, and is still treated as unreadable as a whole.
    writeJsonFile(DataFolders::globalsFile(), R"({"settings":{"slideDuration":"five"}})");
    FolioData folio;
    folio.items = {photoOnDisk(QStringLiteral("b.jpg"))};
    writeJsonFile(DataFolders::libraryFile(), encoded(folio));

    platform::LogCapture log;
    auto store = makeDocument();
    EXPECT_EQ(store->catalogue().settings().slideDuration, AppSettings{}.slideDuration);
    EXPECT_EQ(store->photoLibrary().items().size(), 1u);
    const QStringList aside = QDir(dataRoot()).entryList({QStringLiteral("globals.unreadable-*.json")});
    ASSERT_EQ(aside.size(), 1);
    // The copy set aside must hold the damaged bytes unchanged, while the last check finds a
    // readable file under the usual name again.
    EXPECT_EQ(readFile(dataRoot() + QLatin1Char('/') + aside[0]), QByteArray(R"({"settings":{"slideDuration":"five"}})"));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: globals.json could not be read")));
    EXPECT_TRUE(json::parse<Globals>(readFile(DataFolders::globalsFile())));
}

// Moved aside lastingly: the folder is synced after the rename, so that a power cut cannot bring the damaged file
// back under the name the next write replaces.
TEST_F(StoreStartupTest, anUnreadableFileIsMovedAsideLastingly) {
    const QString folder = root() + QStringLiteral("/elsewhere");
    writeFile(folder + QStringLiteral("/globals.json"), "{\"settings\":");
    platform::LogCapture log;
    // Must exist before the call below, since that call makes the sync it is to record.
    const test::FolderSyncs syncs;
    const QString aside = moveAsideUnreadable(folder + QStringLiteral("/globals.json"), QStringLiteral("cut"));
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_EQ(readFile(aside), "{\"settings\":");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{QFileInfo(aside).fileName()});
    // The canonical path resolves symbolic links, which a temporary folder may lie behind.
    // Comparing whole lists also demands exactly one sync.
    EXPECT_EQ(syncs.folders(), QStringList{QFileInfo(folder).canonicalFilePath()});
}

TEST_F(StoreStartupTest, photosWhoseDisplayCopiesAreMissingAreKeptAndOrdersAreTakenOver) {
    skipStarterContent();
    FolioData folio;
    ImageItem gone;
    // A path with no file behind it: only the record of this photo exists.
    gone.displayPath = dataRoot() + QStringLiteral("/cache/missing_display.jpg");
    folio.items = {photoOnDisk(QStringLiteral("kept.jpg")), gone};
    CustomerOrder a, b;
    a.customerName = QStringLiteral("Anna");
    b.customerName = QStringLiteral("Ben");
    folio.orders = std::vector<CustomerOrder>{a, b};
    folio.activeOrderID = b.id;
    folio.customerName = QStringLiteral("ignored because orders are present");
    writeJsonFile(DataFolders::libraryFile(), encoded(folio));

    auto store = makeDocument();
    ASSERT_EQ(store->photoLibrary().items().size(), 2u);
    EXPECT_EQ(store->photoLibrary().items()[0].filename, QStringLiteral("kept.jpg"));
    EXPECT_EQ(store->photoLibrary().items()[1].id, gone.id);
    EXPECT_EQ(store->photoLibrary().items()[1].displayPath, gone.displayPath);
    ASSERT_EQ(store->orderBook().orders().size(), 2u);
    EXPECT_EQ(store->orderBook().activeOrder().customerName, QStringLiteral("Ben"));

    // The next save of the working Folio keeps it.
    store->folioChanged();
    store->flushPendingSave();
    const auto library = json::parse<FolioData>(readFile(DataFolders::libraryFile()));
    ASSERT_TRUE(library);
    // Two again: a photo without its display copy must survive not only the load but also the save
    // that follows, or its record would be gone from the file.
    EXPECT_EQ(library->items.size(), 2u);
}

TEST_F(StoreStartupTest, currentFolioPathAndSingleScreenPreferenceAreRead) {
    skipStarterContent();
    const QString folioFile = root() + QStringLiteral("/Smith.cvf");
    writeFile(folioFile, "zip");
    prefs().setValue(QStringLiteral("vmv.currentFolioPath"), folioFile);
    prefs().setValue(QStringLiteral("singleScreenOnly"), true);
    auto store = makeDocument();
    EXPECT_EQ(store->currentFolioURL(), folioFile);
    EXPECT_TRUE(store->catalogue().singleScreenOnly());

    store.reset();
    QFile::remove(folioFile);
    auto again = makeDocument();
    EXPECT_FALSE(again->currentFolioURL());
    EXPECT_EQ(prefs().stringValue(QStringLiteral("vmv.currentFolioPath")), folioFile) << "the stored text stays";
}

TEST_F(StoreStartupTest, migrationsRunOnceEach) {
    skipStarterContent();
    Globals globals;
    // These values lead to "Framed", "Wall Art", "Digital", "Album" below: "Art Panel" is renamed
    // in its place, and the two new categories are added at the end in that order.
    globals.settings.enabledProductCategories = {QStringLiteral("Framed"), QStringLiteral("Art Panel")};
    // One colour here and no ribbons below, so the replaced palettes show by their counts, 54 and
    // 15.
    globals.settings.albumColours = {AlbumColour{}};
    globals.settings.ribbonColours = {};
    DigitalOption lowRes;
    lowRes.name = QStringLiteral("Low-res files");
    globals.settings.digitalOptions = {lowRes};
    writeJsonFile(DataFolders::globalsFile(), encoded(globals));

    auto store = makeDocument();
    // Refers into the document, so it must not be used after the reset below.
    const auto& s = store->catalogue().settings();
    EXPECT_EQ(s.enabledProductCategories,
              (std::vector<QString>{QStringLiteral("Framed"), QStringLiteral("Wall Art"), QStringLiteral("Digital"), QStringLiteral("Album")}));
    EXPECT_EQ(s.albumColours.size(), 54u);
    EXPECT_EQ(s.ribbonColours.size(), 15u);
    EXPECT_TRUE(s.digitalOptions[0].perImage);
    for (const char* flag : {"vmv.didAddDigitalCategory", "vmv.didAddAlbumCategory", "vmv.didSetVadedeAlbumPalette",
                             "vmv.didSetVadedeAlbumPaletteV2", "vmv.didSetVadedeAlbumPaletteV3",
                             "vmv.didSetCottonRibbonPalette", "vmv.didFixLowResPerImage", "vmv.didMigrateWelcomeSlides"})
        EXPECT_TRUE(prefs().boolValue(QString::fromLatin1(flag))) << flag;

    // With the flags set, a later start leaves the same kind of settings alone.
    store.reset();
    // Puts the unmigrated settings back while the flags stay in the preferences. One album colour
    // instead of 54 and two categories instead of four show that the flags hold the migrations
    // back.
    writeJsonFile(DataFolders::globalsFile(), encoded(globals));
    auto again = makeDocument();
    EXPECT_EQ(again->catalogue().settings().albumColours.size(), 1u);
    EXPECT_EQ(again->catalogue().settings().enabledProductCategories.size(), 2u);
}

TEST_F(StoreStartupTest, legacyMusicFileBecomesATrack) {
    skipStarterContent();
    // Three bytes hold no audio, so the 42 seconds checked below cannot have been read from them.
    writeFile(DataFolders::musicFolder() + QStringLiteral("/song.mp3"), "mp3");
    Globals globals;
    // The folder part belongs to another place; only "song.mp3" is kept, and the file of that name
    // lies in this store's own music folder.
    globals.settings.musicPath = QStringLiteral("/Users/someone/Library/Corvane View/music/song.mp3");
    writeJsonFile(DataFolders::globalsFile(), encoded(globals));
    auto store = makeDocument();
    ASSERT_EQ(store->catalogue().settings().musicTracks.size(), 1u);
    EXPECT_EQ(store->catalogue().settings().musicTracks[0].filename, QStringLiteral("song.mp3"));
    EXPECT_EQ(store->catalogue().settings().musicTracks[0].duration, 42.0);
    // The old field is emptied once the track exists, so the music is named in one place only.
    EXPECT_FALSE(store->catalogue().settings().musicPath);
}

TEST_F(StoreStartupTest, welcomeSlideMigration) {
    skipStarterContent();
    Globals globals;
    globals.settings.noPhotoSlidePath = QStringLiteral("/old/place/notice.png");
    // The duration 9, the display switch and the file name each have to arrive in the new form:
    // the slide takes the duration and the name, showWelcomeSlides takes the switch. Only
    // "notice.png" stays of the path, and the test creates no such file, so the migration does not
    // depend on it.
    globals.settings.noPhotoSlideDuration = 9;
    globals.settings.showNoPhotoSlide = true;
    writeJsonFile(DataFolders::globalsFile(), encoded(globals));
    auto store = makeDocument();
    ASSERT_EQ(store->catalogue().settings().welcomeSlides.size(), 1u);
    const auto& slide = store->catalogue().settings().welcomeSlides[0];
    EXPECT_EQ(slide.kind, WelcomeSlide::Kind::image);
    EXPECT_EQ(slide.imageFilename, QStringLiteral("notice.png"));
    EXPECT_EQ(slide.duration, 9);
    EXPECT_TRUE(store->catalogue().settings().showWelcomeSlides);
}

// Whatever a kill or a power cut stopped mid-write, under the temporary name of today's writes or under one an
// earlier version gave them, goes at the next start, in the data folder, each folder in it and the backups folder;
// an earlier name only where that version wrote it: what settings sync received and set aside, and what picture
// imports copied, only in the folders of the settings' files. No other file goes, whatever it is named: a person's
// own "Final.cut" or "Take.2.cut" stays.
TEST_F(StoreStartupTest, aStartRemovesWhatUnfinishedWritesLeftInEveryFolderItWrites) {
    const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    const QString longName = QString(246, u'n') + QStringLiteral(".jpg");
    // The swept folders fall into two groups, as the names in inLibrary are removed only in the
    // first. The cache folder is left to the tests further down.
    const QStringList library = {DataFolders::framesFolder(), DataFolders::roomsFolder(), DataFolders::musicFolder()};
    const QStringList others = {DataFolders::dataRoot(), DataFolders::designsFolder(), DataFolders::backupsFolder()};
    // The second name comes from the code that makes temporary names, so the sweep is checked
    // against the form in use now; the path given to it is never written.
    const QStringList anywhere = {QStringLiteral(".cv-3f9a0c1d2e4b5a6c.tmp"),
                                  QFileInfo(platform::temporaryPathBeside(QStringLiteral("/x/oak.png"))).fileName(),
                                  QStringLiteral(".Viewing.cvf.saving-") + uuid,
                                  QStringLiteral(".oak.png.part-") + uuid.toUpper()};
    const QStringList inLibrary = {QStringLiteral("oak.png.receiving"), QStringLiteral("Oak Wood.jpg.cut"),
                                   QStringLiteral("Take.2.cut"), u'.' + uuid.toUpper() + QStringLiteral(".part"),
                                   QStringLiteral("qt_temp.Ab3dE9")};
    // Among these are near misses of the names above: "Viewing.cvf.saving-" has no leading dot,
    // ".cv-notes.txt" has another ending, and "Final.cut" has no extension before ".cut", whereas
    // "Take.2.cut" has one and goes from the library folders.
    const QStringList kept = {QStringLiteral("oak.png"),
                              QStringLiteral(".cv-notes.txt"),
                              QStringLiteral("Viewing.cvf.saving-") + uuid,
                              QStringLiteral("receiving.jpg"),
                              longName,
                              QStringLiteral("Final.cut"),
                              QStringLiteral("Take Two.receiving"),
                              QStringLiteral("qt_temp.jpg")};
    for (const QString& folder : library + others)
        for (const QString& name : anywhere + inLibrary + kept) writeFile(folder + QLatin1Char('/') + name, "partial");

    auto store = makeDocument();
    for (const QString& folder : library + others) {
        SCOPED_TRACE(folder.toStdString());
        const bool isLibrary = library.contains(folder);
        for (const QString& name : anywhere)
            EXPECT_FALSE(QFileInfo::exists(folder + u'/' + name)) << name.toStdString();
        // One line for two rules: in a library folder the name must be gone, in the others it must
        // still be there, so existence must differ from isLibrary.
        for (const QString& name : inLibrary)
            EXPECT_NE(QFileInfo::exists(folder + u'/' + name), isLibrary) << name.toStdString();
        for (const QString& name : kept) EXPECT_TRUE(QFileInfo::exists(folder + u'/' + name)) << name.toStdString();
    }
}

// The cache folder at a start: what writes cut short left goes whatever names it (a damaged copy set aside may name
// it); the files written since a copy was set aside that neither the working Folio nor that copy names go too, except
// when this start could not read the working copy, which then leaves the folder alone. Folders in it stay.
TEST_F(StoreStartupTest, aStartSweepsTheCacheOfCutShortWritesAndOfFilesNothingNames) {
    enum class WorkingCopy { reads, damaged, none };
    const struct Row {
        const char* name;
        WorkingCopy copy;
        bool keptPhotoStays;  ///< the working copy's photo's files (without it, there when the copy was set aside)
        // Whether files dated after the earlier copy, and named by no copy, survive the start.
        bool unnamedStay;
    } rows[] = {
        {"a working copy that reads", WorkingCopy::reads, true, false},
        {"a working copy that does not read", WorkingCopy::damaged, true, true},
        {"no working copy", WorkingCopy::none, true, false},
    };
    skipStarterContent();
    const QString cache = DataFolders::cacheFolder() + QLatin1Char('/');
    const QString uuid = QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs an empty cache and no library copies: a copy set aside in the row before
        // could keep files in this one.
        ASSERT_TRUE(QDir(cache).removeRecursively());
        // Makes the cache folder again along with a folder whose name looks like a picture's,
        // which the sweep must pass over.
        ASSERT_TRUE(QDir().mkpath(cache + QStringLiteral("folder_display.jpg")));
        for (const QString& name : QDir(dataRoot()).entryList({QStringLiteral("library*.json")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(dataRoot() + u'/' + name));

        // A photo of the working copy, and one that only a damaged copy set aside by an earlier start names.
        const auto photo = [&](const QString& name) {
            ImageItem item = photoOnDisk(name);
            item.thumbnailPath = cache + json::uuidText(item.id) + QStringLiteral("_thumb.jpg");
            writeFile(item.thumbnailPath, "jpeg");
            return item;
        };
        FolioData working;
        working.items = {photo(QStringLiteral("kept.jpg"))};
        FolioData earlier;
        earlier.items = {photo(QStringLiteral("aside.jpg"))};
        const QByteArray earlierBytes = encoded(earlier);
        // Written after the files of both photos, so these count as held when the copy was set
        // aside. Dropping the last three bytes breaks the JSON but leaves the photo's names in the
        // text.
        writeFile(dataRoot() + QStringLiteral("/library.unreadable-2026-01-02-030405.json"),
                  earlierBytes.left(earlierBytes.size() - 3));
        const QByteArray workingBytes = encoded(working);
        if (row.copy == WorkingCopy::reads) writeJsonFile(DataFolders::libraryFile(), workingBytes);
        if (row.copy == WorkingCopy::damaged)
            writeJsonFile(DataFolders::libraryFile(), workingBytes.left(workingBytes.size() - 3));

        const QString keptName = QFileInfo(working.items[0].displayPath).fileName();
        const QString asideName = QFileInfo(earlier.items[0].displayPath).fileName();
        // Every temporary name written in this folder, some of them beginning with a name a copy holds.
        const QStringList cutShort = {QStringLiteral(".cv-3f9a0c1d2e4b5a6c.tmp"),
                                      u'.' + keptName + QStringLiteral(".saving-") + uuid,
                                      u'.' + asideName + QStringLiteral(".part-") + uuid.toUpper()};
        const QStringList unnamed = {QStringLiteral("0A1B2C3D-0000-4000-8000-00000000000A_display.jpg"),
                                     QStringLiteral(".hidden_thumb.jpg"), QStringLiteral("notes.txt"),
                                     QStringLiteral("Final.cut")};
        for (const QString& name : cutShort + unnamed) writeFile(cache + name, "partial");
        // Left by an import killed after the copy was set aside.
        for (const QString& name : unnamed) dateLater(cache + name);

        auto store = makeDocument();
        store->flushPendingSave();
        for (const QString& name : cutShort) EXPECT_FALSE(QFileInfo::exists(cache + name)) << name.toStdString();
        for (const QString& name : unnamed)
            EXPECT_EQ(QFileInfo::exists(cache + name), row.unnamedStay) << name.toStdString();
        // In the row with no working copy, nothing names the files of kept.jpg; they stay because
        // they are older than the copy set aside.
        for (const QString& path : {working.items[0].displayPath, working.items[0].thumbnailPath})
            EXPECT_EQ(QFileInfo::exists(path), row.keptPhotoStays) << path.toStdString();
        for (const QString& path : {earlier.items[0].displayPath, earlier.items[0].thumbnailPath})
            EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(QFileInfo(cache + QStringLiteral("folder_display.jpg")).isDir());
        store.reset();
    }
}

// A power cut or a file system's repair most often leaves a working copy emptied, zeroed or cut short, naming few of
// its photos or none of them. Set aside, it keeps every picture the cache held when it was set aside, whatever its
// damage, also at the starts after the one that set it aside; a picture written after it that nothing names goes.
TEST_F(StoreStartupTest, aCopySetAsideKeepsEveryPictureTheCacheHeldWhenItWasSetAsideWhateverItsDamage) {
    const struct Row {
        const char* name;
        // Receives the encoded Folio and the id of its first photo as text, and returns what is
        // written as the library file. Lambdas without captures convert to this plain function
        // pointer.
        QByteArray (*damage)(const QByteArray& copy, const QByteArray& firstPhotoID);
    } rows[] = {
        {"emptied", [](const QByteArray&, const QByteArray&) { return QByteArray(); }},
        {"zeroed", [](const QByteArray& copy, const QByteArray&) { return QByteArray(copy.size(), '\0'); }},
        {"cut before its first photo",
         [](const QByteArray& copy, const QByteArray& first) { return copy.left(copy.indexOf(first)); }},
        {"cut in the middle", [](const QByteArray& copy, const QByteArray&) { return copy.left(copy.size() / 2); }},
    };
    skipStarterContent();
    const QString cache = DataFolders::cacheFolder();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir(cache).removeRecursively());
        for (const QString& name : QDir(dataRoot()).entryList({QStringLiteral("library*.json")}, QDir::Files))
            ASSERT_TRUE(QFile::remove(dataRoot() + u'/' + name));
        FolioData imported;
        QStringList pictures;
        for (int i = 0; i < 4; ++i) {
            ImageItem photo = photoOnDisk(QStringLiteral("IMG_%1.jpg").arg(i));
            photo.thumbnailPath = cache + u'/' + json::uuidText(photo.id) + QStringLiteral("_thumb.jpg");
            writeFile(photo.thumbnailPath, "jpeg");
            // Two files for each of the four photos, eight in all, though the damaged copy may
            // name none of them.
            pictures << photo.displayPath << photo.thumbnailPath;
            imported.items.push_back(photo);
        }
        writeJsonFile(DataFolders::libraryFile(),
                      row.damage(encoded(imported), json::uuidText(imported.items[0].id).toUtf8()));

        // The first start sets the damaged copy aside. The temporary document lives to the end of
        // this statement, so it is gone before the next file is written.
        makeDocument()->flushPendingSave();
        const QString later = cache + QStringLiteral("/0A1B2C3D-0000-4000-8000-00000000000A_display.jpg");
        writeFile(later, "jpeg");
        dateLater(later);
        // The damaged copy no longer stands in the working place, so this start may sweep again:
        // it removes the later picture, while the eight older ones stay for the sake of the copy
        // set aside.
        makeDocument()->flushPendingSave();

        for (const QString& picture : pictures) EXPECT_TRUE(QFileInfo::exists(picture)) << picture.toStdString();
        EXPECT_FALSE(QFileInfo::exists(later));
    }
}

// A text longer than a text may hold, as an earlier version wrote it in the studio's settings or the working Folio,
// costs neither file anything else it holds: the start keeps every setting, layout and photo, the text cut at the
// bound, and tells once which fields were shortened; the next start reads what this one wrote and tells nothing.
TEST_F(StoreStartupTest, aTextPastTheBoundIsKeptShortenedAndTheFileWithItAndToldOnce) {
    skipStarterContent();
    const std::string longText(150'000, 'x');
    const QString kept(json::kLongestText, u'x');
    Globals globals;
    globals.settings.currencyCode = QStringLiteral("EUR");
    globals.settings.vatRatePercent = 17.5;
    CustomLayout layout;
    layout.name = QStringLiteral("Triptych");
    // One empty text is enough, but it must be there, as the placeholder of texts[0] is
    // overwritten in the encoded form below.
    layout.texts = {LayoutText{}};
    globals.customLayouts = std::vector{layout};
    // The long texts go into the encoded tree rather than the records, so the encoding of records
    // has no say in their length.
    json::Value settings = *json::encode(globals);
    settings["settings"]["orderFooterText"] = longText;
    // 1 << 20 is 1,048,576 characters, about seven times the other long texts; it must end up cut
    // at the same bound.
    settings["customLayouts"][0]["texts"][0]["placeholder"] = std::string(1 << 20, 'x');
    writeJsonFile(DataFolders::globalsFile(), QByteArray::fromStdString(settings.dump()));
    FolioData folio;
    folio.items = {photoOnDisk(QStringLiteral("a.jpg"))};
    folio.shuffledOrder = {folio.items[0].id};
    folio.orders = std::vector{CustomerOrder{}};
    json::Value working = *json::encode(folio);
    working["orders"][0]["orderNotes"] = longText;
    writeJsonFile(DataFolders::libraryFile(), QByteArray::fromStdString(working.dump()));

    auto store = makeDocument();
    const AppSettings& read = store->catalogue().settings();
    EXPECT_EQ(read.currencyCode, QStringLiteral("EUR"));
    EXPECT_EQ(read.vatRatePercent, 17.5);
    EXPECT_EQ(read.orderFooterText, kept);
    ASSERT_EQ(store->catalogue().customLayouts().size(), 1u);
    EXPECT_EQ(store->catalogue().customLayouts()[0].name, QStringLiteral("Triptych"));
    EXPECT_EQ(store->catalogue().customLayouts()[0].texts[0].placeholder, kept);
    ASSERT_EQ(store->photoLibrary().items().size(), 1u);
    EXPECT_EQ(store->orderBook().orders()[0].orderNotes, kept);
    // Shortening must not count as damage: neither file may have been set aside.
    EXPECT_TRUE(QDir(dataRoot()).entryList({QStringLiteral("*.unreadable-*")}).isEmpty());
    // The layout's name is expected between U+2068 and U+2069, Unicode's marks that keep a name's
    // writing direction from affecting the sentence around it.
    const std::optional<folio::StartNote> note = store->takeStartNote();
    ASSERT_TRUE(note);
    // Each field is named as the screens name it, never by its path in the record.
    for (const QString& field : {QStringLiteral("the order PDF footer"),
                                 QString::fromUtf16(u"a text box of the layout \u201C\u2068Triptych\u2069\u201D"),
                                 QStringLiteral("the order notes")})
        EXPECT_TRUE(note->text.contains(field)) << field.toStdString() << ": " << note->text.toStdString();
    // A path such as customLayouts[0] would bring a bracket into the note.
    EXPECT_FALSE(note->text.contains(QLatin1Char('['))) << note->text.toStdString();
    // Puts the shortened texts on disk, so that the next start meets only texts within the bound
    // and has nothing to tell.
    store->flushPendingSave();
    store.reset();

    auto again = makeDocument();
    EXPECT_FALSE(again->takeStartNote());
    EXPECT_EQ(again->catalogue().settings().orderFooterText, kept);
    EXPECT_EQ(again->orderBook().orders()[0].orderNotes, kept);
}
