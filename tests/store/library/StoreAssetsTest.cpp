/*
 * Exercises the catalogue's imports, replacements, moves and removals of the studio's own files,
 * along with the settings entries that name them. A typical step writes a source file outside the
 * data folder, hands its path to the catalogue, then compares the settings, the data folder and
 * effects(). Replaced and removed files leave the disk late, after the settings are saved, so the
 * tests ask gone() rather than looking straight away. settle() comes before a step whose effects
 * must not be mixed with those of an earlier edit.
 */
#include "store/cart/SettledStore.h"

#include "support/DiskFaults.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/core/SaveQueue.h"
#include "support/EventWaits.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

// Builds sources that can or cannot be copied, and looks at the result in the data folder. The
// file checks take full paths, which in() makes from a folder and the bare name held in the
// settings.
class StoreAssetsTest : public test::SettledStoreTest {
protected:
    /// A file the user picked, outside the data folder.
    QString chosen(const QString& name, const QByteArray& bytes = "bytes") {
        // A second call with the same name overwrites the first source, which lets a test offer
        // new bytes under an old name.
        const QString path = root() + QStringLiteral("/chosen/") + name;
        writeFile(path, bytes);
        return path;
    }
    // Nothing here creates the "missing" folder, so a copy from this path fails although the file
    // name itself looks ordinary.
    QString missing(const QString& name) const { return root() + QStringLiteral("/chosen/missing/") + name; }
    static QString in(const QString& folder, const QString& name) { return folder + u'/' + name; }
    static bool exists(const QString& path) { return QFileInfo::exists(path); }
    /// Once the settings file written after a removal is on the disk and the removal that follows it has run:
    /// whether `path` is gone.
    bool gone(const QString& path) {
        // The order matters: the queue must first get through the settings write, and only then
        // can the posted events carry out the removal. The full wait also gives weight to a false
        // answer, which then means the file was spared and not just that its removal was still to
        // come.
        store->saveQueue().drain();
        test::runPostedEvents();
        return !exists(path);
    }
    /// "<prefix><UUID upper case>.<extension>"
    static bool isNewName(const QString& name, const QString& prefix, const QString& extension) {
        // Four hyphens and 32 hex digits make 36 characters. Lower-case letters do not match.
        static const QRegularExpression uuid(
            QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
        // The comparison is case-sensitive, so a source ending in ".PNG" passes only if the import
        // has lowered its extension to "png".
        if (!name.startsWith(prefix) || !name.endsWith(u'.' + extension)) return false;
        // 37 is the 36 characters of the UUID plus the dot. For "logo-" and "png" the whole name
        // must be 5 + 37 + 3 = 45 characters, which rules out extra text between the UUID and the
        // extension.
        return uuid.match(name.mid(prefix.size(), 36)).hasMatch() &&
               name.size() == prefix.size() + 37 + extension.size();
    }
};

// Room photos are stored under the name they came with, so two rooms can share one file. The test
// follows such a pair through a second import, a failed one, an edit and both removals.
TEST_F(StoreAssetsTest, roomPhotosKeepTheirFileNameAndTakeANameFromIt) {
    store->catalogue().importRoomScenes(chosen(QStringLiteral("Living_room-2.jpg"), "first"));
    ASSERT_EQ(store->catalogue().settings().roomScenes.size(), 1u);
    const RoomScene room = store->catalogue().settings().roomScenes[0];
    // The extension is dropped, and both the underscore and the hyphen become spaces.
    EXPECT_EQ(room.name, QStringLiteral("Living room 2"));
    EXPECT_EQ(room.filename, QStringLiteral("Living_room-2.jpg"));
    EXPECT_FALSE(room.pixelsPerInch || room.lineMidX || room.lineMidY);
    EXPECT_EQ(readFile(in(DataFolders::roomsFolder(), room.filename)), "first");
    EXPECT_EQ(effects(), test::kLibraryChanged);

    // The same file name again replaces the photo and adds a second room.
    settle();
    store->catalogue().importRoomScenes(chosen(QStringLiteral("Living_room-2.jpg"), "second"));
    ASSERT_EQ(store->catalogue().settings().roomScenes.size(), 2u);
    EXPECT_EQ(readFile(in(DataFolders::roomsFolder(), room.filename)), "second");

    // A failed copy changes nothing and leaves the photo in place.
    settle();
    // The capture has to exist before the failing import, or the logged line would be missed.
    platform::LogCapture log;
    store->catalogue().importRoomScenes(missing(QStringLiteral("Living_room-2.jpg")));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: failed to import room scene: ")));
    EXPECT_EQ(store->catalogue().settings().roomScenes.size(), 2u);
    EXPECT_EQ(readFile(in(DataFolders::roomsFolder(), room.filename)), "second");
    EXPECT_EQ(effects(), test::kNoEffects);

    // The copy keeps the room's id, which is what still ties it to the stored entry once its name
    // and scale have changed.
    auto calibrated = room;
    calibrated.pixelsPerInch = 42;
    calibrated.name = QStringLiteral("Lounge");
    store->catalogue().updateRoomScene(calibrated);
    EXPECT_EQ(store->catalogue().settings().roomScenes[0], calibrated);
    EXPECT_EQ(effects(), test::kLibraryChanged);

    // The photo stays while another room still shows it.
    store->catalogue().removeRoomScene(room.id);
    EXPECT_EQ(store->catalogue().settings().roomScenes.size(), 1u);
    // Two rooms named this file and one is left. Deleting the photo with the first of them would
    // leave the other without a picture.
    EXPECT_FALSE(gone(in(DataFolders::roomsFolder(), room.filename)));
    // The room left is the one from the second import. Its id is read from the settings because
    // the test kept only the first room's.
    store->catalogue().removeRoomScene(store->catalogue().settings().roomScenes[0].id);
    EXPECT_TRUE(store->catalogue().settings().roomScenes.empty());
    EXPECT_TRUE(gone(in(DataFolders::roomsFolder(), room.filename)));

    settle();
    // Both calls use an id that is no longer listed; the update must not bring the room back.
    store->catalogue().removeRoomScene(room.id);
    store->catalogue().updateRoomScene(room);
    EXPECT_EQ(effects(), test::kNoEffects) << "an unknown room does nothing";
}

// A logo gets a fresh name at every import, so the old and new files can lie side by side until
// the settings have moved on to the new one.
TEST_F(StoreAssetsTest, logoReplacesTheOldFileOnlyOnceTheNewOneIsIn) {
    store->catalogue().importLogo(chosen(QStringLiteral("Brand.PNG"), "one"));
    // If the import set no path, the empty fallback fails the name check below with a readable
    // message.
    const QString first = store->catalogue().settings().logoPath.value_or(QString());
    EXPECT_TRUE(isNewName(first, QStringLiteral("logo-"), QStringLiteral("png"))) << first.toStdString();
    EXPECT_EQ(readFile(in(DataFolders::brandingFolder(), first)), "one");
    EXPECT_EQ(effects(), test::kLibraryChanged);

    settle();
    platform::LogCapture log;
    store->catalogue().importLogo(missing(QStringLiteral("Other.png")));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: failed to import logo: ")));
    EXPECT_EQ(store->catalogue().settings().logoPath, first);
    EXPECT_TRUE(exists(in(DataFolders::brandingFolder(), first))) << "the old logo survives a failed copy";
    EXPECT_EQ(effects(), test::kNoEffects);

    // With no extension to carry over, the new name ends in a bare dot: 5 characters for "logo-",
    // 36 for the UUID and 1 for the dot make 42.
    store->catalogue().importLogo(chosen(QStringLiteral("noextension"), "two"));
    const QString second = store->catalogue().settings().logoPath.value_or(QString());
    EXPECT_TRUE(second.startsWith(QStringLiteral("logo-")) && second.endsWith(u'.') && second.size() == 42);
    // The file name changed with the import, so the first logo is an extra file that must be
    // removed, not one that was overwritten.
    EXPECT_TRUE(gone(in(DataFolders::brandingFolder(), first)));
    EXPECT_EQ(readFile(in(DataFolders::brandingFolder(), second)), "two");

    store->catalogue().removeLogo();
    EXPECT_FALSE(store->catalogue().settings().logoPath);
    EXPECT_TRUE(gone(in(DataFolders::brandingFolder(), second)));

    settle();
    store->catalogue().removeLogo();
    EXPECT_EQ(effects(), test::kLibraryChanged) << "removing no logo still saves";

    // A stored name is only ever a name inside the branding folder.
    const QString outside = root() + QStringLiteral("/elsewhere/logo.png");
    writeFile(outside, "keep");
    writeFile(in(DataFolders::brandingFolder(), QStringLiteral("logo.png")), "ours");
    // The stored value is a full path whose last part matches a file in the branding folder.
    // Removal goes by that last part alone: the branding file "logo.png" goes, and the file at the
    // full path stays.
    store->catalogue().editSettings([&](AppSettings& s) { s.logoPath = outside; });
    store->catalogue().removeLogo();
    EXPECT_TRUE(exists(outside));
    EXPECT_TRUE(gone(in(DataFolders::brandingFolder(), QStringLiteral("logo.png"))));
    // Joined to the branding folder, ".." would point at its parent, so this removal must leave
    // the folders standing.
    store->catalogue().editSettings([&](AppSettings& s) { s.logoPath = QStringLiteral(".."); });
    store->catalogue().removeLogo();
    EXPECT_TRUE(QFileInfo(DataFolders::brandingFolder()).isDir());
}

// A print-box logo is kept on the type with the given id, so both the import and the removal are
// tried with an id that no type has.
TEST_F(StoreAssetsTest, printBoxLogosBelongToTheirType) {
    // The test adds no type of its own and relies on the starting settings holding at least one.
    const QUuid typeID = store->catalogue().settings().printBoxTypes.at(0).id;
    // The source can be copied, so the unknown id alone accounts for nothing happening.
    store->catalogue().importPrintBoxLogo(chosen(QStringLiteral("box.JPG")), QUuid::createUuid());
    EXPECT_EQ(effects(), test::kNoEffects) << "an unknown type does nothing";

    store->catalogue().importPrintBoxLogo(chosen(QStringLiteral("box.JPG")), typeID);
    const QString name = store->catalogue().settings().printBoxTypes[0].logoPath.value_or(QString());
    EXPECT_TRUE(isNewName(name, QStringLiteral("boxlogo-"), QStringLiteral("jpg"))) << name.toStdString();
    EXPECT_TRUE(exists(in(DataFolders::brandingFolder(), name)));
    EXPECT_EQ(effects(), test::kLibraryChanged);

    settle();
    platform::LogCapture log;
    store->catalogue().importPrintBoxLogo(missing(QStringLiteral("box.jpg")), typeID);
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: failed to import print-box logo: ")));
    // After a failed copy the type still names its earlier logo.
    EXPECT_EQ(store->catalogue().settings().printBoxTypes[0].logoPath, name);
    EXPECT_EQ(effects(), test::kNoEffects);

    // An unknown type causes no save here, unlike removeLogo(), which saves even when there is no
    // logo to remove.
    store->catalogue().removePrintBoxLogo(QUuid::createUuid());
    EXPECT_EQ(effects(), test::kNoEffects);
    store->catalogue().removePrintBoxLogo(typeID);
    EXPECT_FALSE(store->catalogue().settings().printBoxTypes[0].logoPath);
    EXPECT_TRUE(gone(in(DataFolders::brandingFolder(), name)));
    EXPECT_EQ(effects(), test::kLibraryChanged);
}

// Covers the welcome slides from import to removal, including the switch that shows them, slides
// without a picture and changes of order.
TEST_F(StoreAssetsTest, welcomeSlides) {
    store->catalogue().importWelcomeSlides({});
    EXPECT_TRUE(store->catalogue().settings().showWelcomeSlides);
    EXPECT_EQ(effects(), test::kLibraryChanged) << "an empty choice still turns the slides on";

    // Switched off again so that the check after the next import shows that the import itself
    // turns it on.
    store->catalogue().editSettings([](AppSettings& s) { s.showWelcomeSlides = false; });
    settle();
    platform::LogCapture log;
    // The failing file stands in the middle, to show that the import carries on past it: the first
    // and third pictures still become slides, in the order given.
    store->catalogue().importWelcomeSlides(
        {chosen(QStringLiteral("a.jpg")), missing(QStringLiteral("b.jpg")), chosen(QStringLiteral("c.Png"))});
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: failed to import welcome slide: ")));
    // Held as a copy, so the ids and file names stay usable after the stored list has been
    // reordered and shortened.
    const auto slides = store->catalogue().settings().welcomeSlides;
    ASSERT_EQ(slides.size(), 2u);
    for (const WelcomeSlide& slide : slides) {
        EXPECT_EQ(slide.kind, WelcomeSlide::Kind::image);
        EXPECT_EQ(slide.duration, 6.0);
        EXPECT_TRUE(slide.name.isEmpty());
        EXPECT_TRUE(exists(in(DataFolders::brandingFolder(), slide.imageFilename.value_or(QString()))));
    }
    // "b.jpg" failed, so index 1 is the slide made from "c.Png", with its extension in lower case.
    EXPECT_TRUE(
        isNewName(slides[1].imageFilename.value_or(QString()), QStringLiteral("welcome-"), QStringLiteral("png")));
    EXPECT_TRUE(store->catalogue().settings().showWelcomeSlides);

    // A notice has no picture file, and the new slide goes to the end of the list.
    store->catalogue().addWelcomeSlide(WelcomeSlide::Kind::notice);
    const WelcomeSlide notice = store->catalogue().settings().welcomeSlides.back();
    EXPECT_EQ(notice.kind, WelcomeSlide::Kind::notice);
    EXPECT_FALSE(notice.imageFilename);
    EXPECT_EQ(notice.duration, 6.0);
    EXPECT_TRUE(notice.name.isEmpty());

    // Reads the settings anew at each call, so it shows the order after the latest move.
    const auto order = [&] {
        std::vector<QUuid> ids;
        for (const auto& s : store->catalogue().settings().welcomeSlides) ids.push_back(s.id);
        return ids;
    };
    const QUuid a = slides[0].id, c = slides[1].id, n = notice.id;
    // The rows run in turn, each starting from the order the one before left. A move swaps the
    // slide with the one at index + offset: in {c, a, n}, moving n by -2 swaps indexes 2 and 0 and
    // gives {n, a, c}. A target outside the list, such as 0 - 1 or 2 + 1, does nothing. An offset
    // of 0 keeps the order but still counts as a change, so the last row expects a save.
    struct Row {
        QUuid slide;
        int offset;
        std::vector<QUuid> result;
        bool moves;
    } rows[] = {
        {a, -1, {a, c, n}, false}, {n, +1, {a, c, n}, false}, {QUuid::createUuid(), 1, {a, c, n}, false},
        {a, +1, {c, a, n}, true},  {n, -2, {n, a, c}, true},  {c, 0, {n, a, c}, true},
    };
    for (const Row& row : rows) {
        // Without this, the save made by one row could be counted for the next.
        settle();
        store->catalogue().moveWelcomeSlide(row.slide, row.offset);
        EXPECT_EQ(order(), row.result) << row.offset;
        EXPECT_EQ(effects(), row.moves ? test::kLibraryChanged : test::kNoEffects) << row.offset;
    }

    // The path is worked out before the removal, from the copied slide.
    const QString picture = in(DataFolders::brandingFolder(), slides[0].imageFilename.value_or(QString()));
    store->catalogue().removeWelcomeSlide(slides[0]);
    EXPECT_TRUE(gone(picture));
    EXPECT_EQ(store->catalogue().settings().welcomeSlides.size(), 2u);
    settle();
    // The slide passed in comes from the old copy and is no longer in the settings.
    store->catalogue().removeWelcomeSlide(slides[0]);
    EXPECT_EQ(effects(), test::kLibraryChanged) << "a slide no longer listed still saves";
}

// The intro song follows the same course as the logo, but in the music folder. Its "welcome-"
// prefix is also used for welcome pictures, which are kept in the branding folder.
TEST_F(StoreAssetsTest, introMusic) {
    store->catalogue().importIntroMusic(chosen(QStringLiteral("Intro.M4A"), "one"));
    const QString first = store->catalogue().settings().welcomeMusicPath.value_or(QString());
    EXPECT_TRUE(isNewName(first, QStringLiteral("welcome-"), QStringLiteral("m4a"))) << first.toStdString();
    EXPECT_EQ(readFile(in(DataFolders::musicFolder(), first)), "one");

    settle();
    platform::LogCapture log;
    store->catalogue().importIntroMusic(missing(QStringLiteral("x.mp3")));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: failed to import intro music: ")));
    EXPECT_EQ(store->catalogue().settings().welcomeMusicPath, first);
    EXPECT_TRUE(exists(in(DataFolders::musicFolder(), first)));
    EXPECT_EQ(effects(), test::kNoEffects);

    // The new song gets a name of its own, so the first one has to be removed separately.
    store->catalogue().importIntroMusic(chosen(QStringLiteral("Other.mp3"), "two"));
    EXPECT_TRUE(gone(in(DataFolders::musicFolder(), first)));
    const QString second = store->catalogue().settings().welcomeMusicPath.value_or(QString());
    store->catalogue().removeIntroMusic();
    EXPECT_FALSE(store->catalogue().settings().welcomeMusicPath);
    EXPECT_TRUE(gone(in(DataFolders::musicFolder(), second)));
    settle();
    store->catalogue().removeIntroMusic();
    EXPECT_EQ(effects(), test::kLibraryChanged);
}

// Music tracks keep their own file names, and a name already listed is replaced where it stands.
// The older single-song setting, musicPath, is cleared by an import.
TEST_F(StoreAssetsTest, musicTracks) {
    store->catalogue().editSettings([](AppSettings& s) { s.musicPath = QStringLiteral("old.mp3"); });
    platform::LogCapture log;
    store->catalogue().importMusicTracks({chosen(QStringLiteral("Song A.mp3"), "a"),
                                          missing(QStringLiteral("Gone.mp3")),
                                          chosen(QStringLiteral("Song B.m4a"), "b")});
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: failed to import music Gone.mp3: ")));
    // A copy, so the first track's old id can still be compared after the next import has replaced
    // it.
    auto tracks = store->catalogue().settings().musicTracks;
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].filename, QStringLiteral("Song A.mp3"));
    // The file holds a single byte, so this length cannot have been read from its contents.
    EXPECT_EQ(tracks[0].duration, 42);
    EXPECT_EQ(readFile(in(DataFolders::musicFolder(), QStringLiteral("Song B.m4a"))), "b");
    EXPECT_FALSE(store->catalogue().settings().musicPath);
    EXPECT_EQ(effects(), test::kLibraryChanged);

    // The same name again replaces the track in place, with a new id.
    store->catalogue().importMusicTracks({chosen(QStringLiteral("Song A.mp3"), "a2")});
    ASSERT_EQ(store->catalogue().settings().musicTracks.size(), 2u);
    EXPECT_EQ(store->catalogue().settings().musicTracks[0].filename, QStringLiteral("Song A.mp3"));
    EXPECT_NE(store->catalogue().settings().musicTracks[0].id, tracks[0].id);
    EXPECT_EQ(readFile(in(DataFolders::musicFolder(), QStringLiteral("Song A.mp3"))), "a2");

    // A song chosen inside the music folder is measured again, not copied.
    const QString inFolder = in(DataFolders::musicFolder(), QStringLiteral("Song B.m4a"));
    // The inode number identifies the file itself. Had a new copy been put in its place, st_ino
    // would differ even with the same name and bytes.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(inFolder).constData(), &before), 0);
    store->catalogue().importMusicTracks({inFolder});
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(inFolder).constData(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    // Choosing the listed song again replaces its entry and does not add a third.
    EXPECT_EQ(store->catalogue().settings().musicTracks.size(), 2u);

    // Every copy failing still clears the old single music file.
    store->catalogue().editSettings([](AppSettings& s) { s.musicPath = QStringLiteral("old.mp3"); });
    settle();
    store->catalogue().importMusicTracks({missing(QStringLiteral("x.mp3"))});
    EXPECT_FALSE(store->catalogue().settings().musicPath);
    EXPECT_EQ(effects(), test::kLibraryChanged);

    // Taken by value because it is used again below, after its entry has gone. Index 1 is still
    // "Song B.m4a", as the repeat imports kept each track in its place.
    const MusicTrack songB = store->catalogue().settings().musicTracks[1];
    store->catalogue().removeMusicTrack(songB);
    EXPECT_EQ(store->catalogue().settings().musicTracks.size(), 1u);
    EXPECT_TRUE(gone(inFolder));

    // The file is back but no entry names it, so the removal has only the file name in the passed
    // track to go by.
    writeFile(inFolder, "again");
    settle();
    store->catalogue().removeMusicTrack(songB);
    EXPECT_TRUE(gone(inFolder)) << "a track no longer listed still loses its file";
    EXPECT_EQ(effects(), test::kLibraryChanged);
}

// The track passed in lies inside the very list that the removal changes. If the file name were
// read from it after the old storage was freed, the scribbled memory would give a wrong name and
// the song would stay on the disk.
TEST_F(StoreAssetsTest, aTrackTakenFromTheStoresOwnListIsRemovedWithItsFile) {
    if (!test::ScribbleFreedMemory::active()) GTEST_SKIP() << "needs an allocator that scribbles freed memory";
    // Enough tracks that the list's storage goes back to the allocator's main heap when it is replaced.
    store->catalogue().editSettings([](AppSettings& s) {
        for (int i = 0; i < 200; ++i) {
            MusicTrack track;
            track.filename = QStringLiteral("Song %1.mp3").arg(i);
            s.musicTracks.push_back(track);
        }
    });
    // Track i is named "Song i.mp3", so index 7 is this file. The other tracks need none.
    const QString file = in(DataFolders::musicFolder(), QStringLiteral("Song 7.mp3"));
    writeFile(file, "song");
    settle();
    {
        // Scribbling covers the removal alone and ends before the checks.
        test::ScribbleFreedMemory scribble;
        store->catalogue().removeMusicTrack(store->catalogue().settings().musicTracks[7]);
    }
    EXPECT_EQ(store->catalogue().settings().musicTracks.size(), 199u);
    EXPECT_TRUE(gone(file));
    EXPECT_EQ(effects(), test::kLibraryChanged);
}

// A picture or song the studio adds is on the disk before the settings name it, which settings sync then uploads: a
// disk that does not take it (found full at the flush, failing) fails the import, and its folder is left as it was,
// with no file under the new name or a temporary one.
TEST_F(StoreAssetsTest, anAddedFileIsOnTheDiskBeforeTheSettingsNameIt) {
    using Import = void (*)(StudioCatalogue&, const QString&);
    using Count = std::size_t (*)(const StudioCatalogue&);
    // The lambdas capture nothing, so they convert to these plain function pointers. Each count
    // starts at 0 and reaches 1 after one good import; for the logo it is whether a path is set.
    const struct Row {
        const char* name;
        QString folder;
        const char* file;
        Import import;
        Count count;
    } rows[] = {
        {"room photo", DataFolders::roomsFolder(), "Living_room.jpg",
         [](StudioCatalogue& c, const QString& p) { (void)c.importRoomScenes(p); },
         [](const StudioCatalogue& c) { return c.settings().roomScenes.size(); }},
        {"moulding swatch", DataFolders::framesFolder(), "Oak_1in.jpg",
         [](StudioCatalogue& c, const QString& p) { c.importFrameSwatches({p}); },
         [](const StudioCatalogue& c) { return c.frames().size(); }},
        {"logo", DataFolders::brandingFolder(), "Brand.png",
         [](StudioCatalogue& c, const QString& p) { c.importLogo(p); },
         [](const StudioCatalogue& c) { return std::size_t(c.settings().logoPath.has_value()); }},
        {"music track", DataFolders::musicFolder(), "Song.mp3",
         [](StudioCatalogue& c, const QString& p) { c.importMusicTracks({p}); },
         [](const StudioCatalogue& c) { return c.settings().musicTracks.size(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString source = chosen(QString::fromLatin1(row.file), "bytes");
        // Hidden and system entries are listed too, so a temporary file left behind would show up
        // as a difference.
        const QStringList before = QDir(row.folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        {
            // Flushes are refused only for the folder the import writes to, and only within this
            // block. The source was written beforehand, in another place.
            const test::FlushesRefusedIn refused(row.folder);
            row.import(store->catalogue(), source);
        }
        // The settings must not name a file whose flush failed.
        EXPECT_EQ(row.count(store->catalogue()), 0u);
        EXPECT_EQ(QDir(row.folder).entryList(QDir::Files | QDir::Hidden | QDir::System), before);

        // The same source now goes in, which shows that the refused flush, and not the file or its
        // name, stopped the first try.
        row.import(store->catalogue(), source);
        EXPECT_EQ(row.count(store->catalogue()), 1u);
    }
}
