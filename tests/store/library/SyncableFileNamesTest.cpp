// Library files are kept under names the hosted storage takes, so settings sync can upload them: a chosen
// file's name goes through the one rule for names ("Oak%20Wood.jpg" becomes "Oak Wood.jpg", the rest of the
// name kept), on import and, for a library that already holds names the storage refuses, once at start.
#include "store/cart/SettledStore.h"

#include "support/DiskFaults.h"

#include "model/Json.h"
#include "platform/DataFolders.h"
#include "platform/ObjectName.h"
#include "platform/SafeName.h"
#include "platform/Text.h"
#include "store/core/LibraryFileNames.h"
#include "store/core/StoreRecords.h"
#include "support/EventWaits.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <optional>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

QString in(const QString& folder, const QString& name) { return folder + u'/' + name; }
bool exists(const QString& path) { return QFileInfo::exists(path); }

class SyncableFileNamesTest : public test::SettledStoreTest {
protected:
    QString chosen(const QString& name, const QByteArray& bytes, const QString& folder = QStringLiteral("chosen")) {
        const QString path = root() + u'/' + folder + u'/' + name;
        writeFile(path, bytes);
        return path;
    }
    const AppSettings& settings() const { return store->catalogue().settings(); }
};

TEST_F(SyncableFileNamesTest, anImportedFileIsKeptUnderANameTheStorageTakesAndNeverOverAnotherFile) {
    StudioCatalogue& catalogue = store->catalogue();
    const QString rooms = DataFolders::roomsFolder();
    catalogue.importRoomScenes(chosen(QStringLiteral("Oak%20Wood.jpg"), "oak"));
    ASSERT_EQ(settings().roomScenes.size(), 1u);
    EXPECT_EQ(settings().roomScenes[0].filename, QStringLiteral("Oak Wood.jpg"));
    EXPECT_EQ(settings().roomScenes[0].name, QStringLiteral("Oak Wood"));
    EXPECT_EQ(readFile(in(rooms, QStringLiteral("Oak Wood.jpg"))), "oak");
    EXPECT_FALSE(exists(in(rooms, QStringLiteral("Oak%20Wood.jpg"))));

    // The same file again is the same picture (a second room on it, as for any name imported again); another
    // file of that name, a plain file already there, or a room whose picture is on its way, keep theirs.
    catalogue.importRoomScenes(chosen(QStringLiteral("Oak%20Wood.jpg"), "oak"));
    catalogue.importRoomScenes(chosen(QStringLiteral("Oak%20Wood.jpg"), "other oak", QStringLiteral("elsewhere")));
    catalogue.importRoomScenes(chosen(QStringLiteral("Ash Wood.jpg"), "ash"));
    catalogue.importRoomScenes(chosen(QStringLiteral("Ash%20Wood.jpg"), "another ash"));
    RoomScene coming;
    coming.name = QStringLiteral("Pine");
    coming.filename = QStringLiteral("Pine Wood.jpg");
    catalogue.editSettings([&](AppSettings& s) { s.roomScenes.push_back(coming); });
    catalogue.importRoomScenes(chosen(QStringLiteral("Pine%20Wood.jpg"), "pine"));
    std::vector<QString> names;
    for (const RoomScene& room : settings().roomScenes) names.push_back(room.filename);
    EXPECT_EQ(names, (std::vector<QString>{"Oak Wood.jpg", "Oak Wood.jpg", "Oak Wood 2.jpg", "Ash Wood.jpg",
                                           "Ash Wood 2.jpg", "Pine Wood.jpg", "Pine Wood 2.jpg"}));
    EXPECT_EQ(readFile(in(rooms, QStringLiteral("Oak Wood.jpg"))), "oak");
    EXPECT_EQ(readFile(in(rooms, QStringLiteral("Oak Wood 2.jpg"))), "other oak");
    EXPECT_EQ(readFile(in(rooms, QStringLiteral("Ash Wood.jpg"))), "ash");
    EXPECT_EQ(readFile(in(rooms, QStringLiteral("Ash Wood 2.jpg"))), "another ash");
    EXPECT_FALSE(exists(in(rooms, QStringLiteral("Pine Wood.jpg"))));

    // A song chosen again refreshes its track, as under its own name.
    catalogue.importMusicTracks({chosen(QStringLiteral("My%20Song.mp3"), "song")});
    catalogue.importMusicTracks({chosen(QStringLiteral("My%20Song.mp3"), "song")});
    ASSERT_EQ(settings().musicTracks.size(), 1u);
    EXPECT_EQ(settings().musicTracks[0].filename, QStringLiteral("My Song.mp3"));
    EXPECT_EQ(readFile(in(DataFolders::musicFolder(), QStringLiteral("My Song.mp3"))), "song");
}

TEST_F(SyncableFileNamesTest, aLongNameIsCutWithItsExtensionAndNumberedWithinItsLength) {
    StudioCatalogue& catalogue = store->catalogue();
    const QString day = QStringLiteral("\u65e5");                       // three bytes of UTF-8
    const QString longest = day.repeated(83) + QStringLiteral(".jpg");  // 253 bytes: near all a disk takes
    catalogue.importRoomScenes(chosen(longest, "first"));
    catalogue.importRoomScenes(chosen(longest, "second", QStringLiteral("elsewhere")));
    std::vector<QString> names;
    for (const RoomScene& room : settings().roomScenes) names.push_back(room.filename);
    const QString cut = day.repeated(58);
    EXPECT_EQ(names, (std::vector<QString>{cut + ".jpg", cut + " 2.jpg"}));
    EXPECT_EQ(readFile(in(DataFolders::roomsFolder(), cut + ".jpg")), "first");
    EXPECT_EQ(readFile(in(DataFolders::roomsFolder(), cut + " 2.jpg")), "second");
    EXPECT_EQ(settings().roomScenes.at(0).name, cut);
}

TEST_F(SyncableFileNamesTest, aFileChosenFromItsOwnFolderKeepsTheNameItHasThere) {
    // An earlier version kept songs under names the rule would now change; choosing one again measures it
    // again under that name, as the settings already name it, and copies nothing.
    const QString song = in(DataFolders::musicFolder(), QStringLiteral("Song: Live\u202e.mp3"));
    writeFile(song, "song");
    store->catalogue().importMusicTracks({song});
    ASSERT_EQ(settings().musicTracks.size(), 1u);
    EXPECT_EQ(settings().musicTracks[0].filename, QStringLiteral("Song: Live\u202e.mp3"));
    EXPECT_EQ(QDir(DataFolders::musicFolder()).entryList(QDir::Files),
              QStringList{QStringLiteral("Song: Live\u202e.mp3")});
}

// Every name the application gives a file that settings sync uploads is one the storage takes: the starter
// content, the built-in catalogue and each import, whatever the chosen file was called.
class LibraryNamesMadeTest : public test::StoreTest {};

TEST_F(LibraryNamesMadeTest, everyLibraryFileNameTheApplicationMakesIsOneTheStorageTakes) {
    auto store = makeDocument();
    StudioCatalogue& catalogue = store->catalogue();
    // Every kind of character the rule takes out, and a name longer than it keeps.
    const QString hostile =
        QStringLiteral("A%20b\\c\u0001d\uff05\uff12\uff10\u202e") + QStringLiteral("\u65e5").repeated(70);
    const auto chosen = [&](const QString& extension) {
        const QString path = root() + QStringLiteral("/chosen/") + hostile + extension;
        writeFile(path, "bytes");
        return path;
    };
    catalogue.importRoomScenes(chosen(QStringLiteral(".jpg")));
    catalogue.importMusicTracks({chosen(QStringLiteral(".mp3"))});
    catalogue.importIntroMusic(chosen(QStringLiteral(".m%34a")));
    catalogue.importLogo(chosen(QStringLiteral(".p%6Eg")));
    catalogue.importPrintBoxLogo(chosen(QStringLiteral(".j\\pg")), catalogue.settings().printBoxTypes.at(0).id);
    catalogue.importWelcomeSlides({chosen(QStringLiteral(".pn\u0085g"))});
    catalogue.importFrameSwatches({chosen(QStringLiteral("_1.5in.JPG"))});

    AppSettings all = catalogue.settings();
    std::vector<FrameStyle> frames = catalogue.frames();
    int names = 0;
    forEachLibraryFileName(all, frames, [&](QString& name, LibraryFolder) {
        ++names;
        EXPECT_TRUE(platform::isPlainObjectName(name)) << name.toStdString();
        EXPECT_LE(name.toUtf8().size(), platform::kLongestNameBytes) << name.toStdString();
        EXPECT_EQ(name, platform::withoutDirectionControls(name)) << name.toStdString();
    });
    EXPECT_GT(names, 20) << "starter content, built-in textures and the seven imports";
    EXPECT_EQ(catalogue.settings().roomScenes.size(), 7u) << "six starter rooms and the import";
    EXPECT_EQ(catalogue.frames().size(), 9u) << "eight starter mouldings and the import";
}

// A library an earlier version filled with such names is mended once at start: each file here gets a name the
// storage takes and every stored name of it follows, as a change of the settings that settings sync sends.
class SyncableNamesAtStartTest : public test::StoreTest {};

TEST_F(SyncableNamesAtStartTest, aLibraryHoldingNamesTheStorageRefusesIsMendedOnceAtStart) {
    skipStarterContent();
    const QString flag = QStringLiteral("vmv.didRenameUnsyncableFiles");
    prefs().setValue(flag, true);  // as an earlier version left it: nothing mended
    {
        auto earlier = makeDocument();
        writeFile(in(DataFolders::roomsFolder(), QStringLiteral("Oak%20Wood.jpg")), "oak");
        writeFile(in(DataFolders::roomsFolder(), QStringLiteral("Oak Wood.jpg")), "another oak");
        writeFile(in(DataFolders::musicFolder(), QStringLiteral("My%20Song.mp3")), "song");
        writeFile(in(DataFolders::brandingFolder(), QStringLiteral("Brand%5CLogo.png")), "logo");
        earlier->catalogue().editSettings([](AppSettings& s) {
            for (const char* file : {"Oak%20Wood.jpg", "Oak Wood.jpg", "Gone%20Away.jpg"}) {
                RoomScene room;
                room.filename = QString::fromUtf8(file);
                room.name = room.filename;
                s.roomScenes.push_back(room);
            }
            s.musicTracks = {MusicTrack{QUuid::createUuid(), QStringLiteral("My%20Song.mp3"), 42}};
            s.chosenMusicFilename = QStringLiteral("My%20Song.mp3");
            s.logoPath = QStringLiteral("/Users/ann/Corvane View/branding/Brand%5CLogo.png");
            s.printBoxTypes.at(0).logoPath = QStringLiteral("Brand%5CLogo.png");
        });
        earlier->performSave(true);
    }
    prefs().remove(flag);

    auto store = makeDocument();
    int told = 0;
    store->catalogue().setOnGlobalsSaved([&told] { ++told; });
    // The save that follows is the one that tells settings sync.
    ASSERT_TRUE(test::waitUntil([&] { return prefs().boolValue(flag, false) && told == 1; }));
    const AppSettings& s = store->catalogue().settings();
    ASSERT_EQ(s.roomScenes.size(), 2u);
    EXPECT_EQ(s.roomScenes[0].filename, QStringLiteral("Oak Wood 2.jpg")) << "never over another file";
    EXPECT_EQ(s.roomScenes[0].name, QStringLiteral("Oak%20Wood.jpg")) << "the person's name for it stays";
    EXPECT_EQ(s.roomScenes[1].filename, QStringLiteral("Oak Wood.jpg"));
    // A room whose picture is not here waits for it under its name: the computer with the file renames it.
    ASSERT_EQ(store->catalogue().heldSyncItems().rooms.size(), 1u);
    EXPECT_EQ(store->catalogue().heldSyncItems().rooms[0].item.filename, QStringLiteral("Gone%20Away.jpg"));
    EXPECT_EQ(s.musicTracks.at(0).filename, QStringLiteral("My Song.mp3"));
    EXPECT_EQ(s.chosenMusicFilename, QStringLiteral("My Song.mp3"));
    EXPECT_EQ(s.logoPath, QStringLiteral("Brand Logo.png"));
    EXPECT_EQ(s.printBoxTypes.at(0).logoPath, QStringLiteral("Brand Logo.png"));

    EXPECT_EQ(readFile(in(DataFolders::roomsFolder(), QStringLiteral("Oak Wood 2.jpg"))), "oak");
    EXPECT_EQ(readFile(in(DataFolders::roomsFolder(), QStringLiteral("Oak Wood.jpg"))), "another oak");
    EXPECT_EQ(readFile(in(DataFolders::musicFolder(), QStringLiteral("My Song.mp3"))), "song");
    EXPECT_EQ(readFile(in(DataFolders::brandingFolder(), QStringLiteral("Brand Logo.png"))), "logo");
    for (const QString& old : {in(DataFolders::roomsFolder(), QStringLiteral("Oak%20Wood.jpg")),
                               in(DataFolders::musicFolder(), QStringLiteral("My%20Song.mp3")),
                               in(DataFolders::brandingFolder(), QStringLiteral("Brand%5CLogo.png"))})
        EXPECT_FALSE(exists(old)) << old.toStdString();

    const auto globals = json::parse<Globals>(readFile(DataFolders::globalsFile()));
    ASSERT_TRUE(globals);
    EXPECT_EQ(globals->settings.roomScenes.at(0).filename, QStringLiteral("Oak Wood 2.jpg"));
    EXPECT_FALSE(store->folioDirty()) << "the Folio itself did not change";
}

// Where the file system makes no hard links, the file is copied under its new name, and its old name goes only once
// the copy is on the disk: a copy the disk did not take whole leaves the file and the settings as they were, to be
// tried again; once the disk takes it, the rename is made.
TEST_F(SyncableNamesAtStartTest, withoutHardLinksTheOldNameGoesOnlyOnceTheCopyIsOnTheDisk) {
    skipStarterContent();
    const QString flag = QStringLiteral("vmv.didRenameUnsyncableFiles");
    const QString rooms = DataFolders::roomsFolder();
    prefs().setValue(flag, true);
    {
        auto earlier = makeDocument();
        writeFile(in(rooms, QStringLiteral("Oak%20Wood.jpg")), "oak");
        earlier->catalogue().editSettings([](AppSettings& s) {
            RoomScene room;
            room.filename = QStringLiteral("Oak%20Wood.jpg");
            room.name = QStringLiteral("Oak");
            s.roomScenes = {room};
        });
        earlier->performSave(true);
    }
    const auto startOnce = [&] {
        prefs().remove(flag);
        auto store = makeDocument();
        EXPECT_TRUE(test::waitUntil([&] { return prefs().boolValue(flag, false); }));
        store->flushPendingSave();
        return store->catalogue().settings().roomScenes.at(0).filename;
    };
    std::optional<test::NoHardLinks> noHardLinks(std::in_place);
    {
        const test::FlushesRefusedIn refused(rooms);
        EXPECT_EQ(startOnce(), QStringLiteral("Oak%20Wood.jpg"));
    }
    EXPECT_EQ(readFile(in(rooms, QStringLiteral("Oak%20Wood.jpg"))), "oak");
    EXPECT_EQ(QDir(rooms).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Oak%20Wood.jpg")})
        << "no copy under the new name or a temporary one";

    EXPECT_EQ(startOnce(), QStringLiteral("Oak Wood.jpg"));
    noHardLinks.reset();
    EXPECT_EQ(readFile(in(rooms, QStringLiteral("Oak Wood.jpg"))), "oak");
    EXPECT_EQ(QDir(rooms).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Oak Wood.jpg")});
}

}  // namespace
