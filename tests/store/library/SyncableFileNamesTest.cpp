// Library files are kept under names the hosted storage takes, so settings sync can upload them: a name it
// refuses ("Oak%20Wood.jpg") is made into one it takes, the rest of the name kept, on import and, for a library
// that already holds such names, once at start.
#include "store/cart/SettledStore.h"

#include "model/Json.h"
#include "platform/DataFolders.h"
#include "platform/ObjectName.h"
#include "store/core/LibraryFileNames.h"
#include "store/core/StoreRecords.h"
#include "support/EventWaits.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

QString in(const QString& folder, const QString& name) { return folder + u'/' + name; }
bool exists(const QString& path) { return QFileInfo::exists(path); }

TEST(SyncableFileName, aNameTheStorageRefusesBecomesOneItTakesWithTheRestKept) {
    const struct Row {
        const char* why;
        QString name;
        QString expected;
    } rows[] = {
        {"a plain name stays", QStringLiteral("Living_room-2.jpg"), QStringLiteral("Living_room-2.jpg")},
        {"a lone percent sign stays", QStringLiteral("100% oak.jpg"), QStringLiteral("100% oak.jpg")},
        {"a browser's escaped space", QStringLiteral("Oak%20Wood.jpg"), QStringLiteral("Oak Wood.jpg")},
        {"escaped UTF-8", QStringLiteral("Caf%C3%A9 wall.JPG"), QStringLiteral("Caf\u00e9 wall.JPG")},
        {"escapes that are no UTF-8", QStringLiteral("Caf%E9.jpg"), QStringLiteral("CafE9.jpg")},
        {"an escaped escape", QStringLiteral("100%2541.jpg"), QStringLiteral("10041.jpg")},
        {"an escaped slash", QStringLiteral("AC%2FDC.mp3"), QStringLiteral("AC DC.mp3")},
        {"a backslash", QStringLiteral("Oak\\Wood.png"), QStringLiteral("Oak Wood.png")},
        {"control characters", QStringLiteral("Oak\u0001Wood\nGrain.jpg"), QStringLiteral("OakWood Grain.jpg")},
        {"an escaped line feed", QStringLiteral("Oak%0AWood.jpg"), QStringLiteral("Oak Wood.jpg")},
        {"a full-width escape", QStringLiteral("Oak\uff05\uff12\uff10Wood.jpg"),
         QStringLiteral("Oak\uff12\uff10Wood.jpg")},
        {"a full-width solidus", QStringLiteral("Oak\uff0fWood.jpg"), QStringLiteral("Oak Wood.jpg")},
        {"full-width solidi that make an empty part", QStringLiteral("Oak\uff0f\uff0fWood.jpg"),
         QStringLiteral("Oak  Wood.jpg")},
        {"only dots once read", QStringLiteral("\uff0e\uff0e"), QStringLiteral("Untitled")},
        {"escaped dots", QStringLiteral("%2E%2E"), QStringLiteral("Untitled")},
        {"an escape in the extension", QStringLiteral("logo-1.p%6Eg"), QStringLiteral("logo-1.png")},
        {"a direction override", QStringLiteral("Oak\u202egpj.exe"), QStringLiteral("Oakgpj.exe")},
        {"a long name keeps its extension", QStringLiteral("\u65e5").repeated(300) + QStringLiteral(".jpg"),
         QStringLiteral("\u65e5").repeated(58) + QStringLiteral(".jpg")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        const QString made = syncableFileName(row.name);
        EXPECT_EQ(made.toStdString(), row.expected.toStdString());
        EXPECT_TRUE(platform::isPlainObjectName(QStringLiteral("ANN/rooms/") + made));
    }
}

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

// Every name the application gives a file that settings sync uploads is one the storage takes: the starter
// content, the built-in catalogue and each import, whatever the chosen file was called.
class LibraryNamesMadeTest : public test::StoreTest {};

TEST_F(LibraryNamesMadeTest, everyLibraryFileNameTheApplicationMakesIsOneTheStorageTakes) {
    auto store = makeDocument();
    StudioCatalogue& catalogue = store->catalogue();
    const QString hostile = QStringLiteral("A%20b\\c\u0001d\uff05\uff12\uff10");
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

}  // namespace
