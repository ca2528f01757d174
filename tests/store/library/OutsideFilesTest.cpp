// Every way a file from outside comes into the store (photos, room and logo pictures, welcome slides,
// music, frame swatches) answers a named pipe in its place with a refusal at once, and changes nothing.
#include "store/cart/SettledStore.h"

#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/photos/PhotoFixtures.h"
#include "support/EventWaits.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using namespace corvane;
using namespace corvane::store;
using platform::DataFolders;

namespace {

class OutsideFilesTest : public test::SettledStoreTest {};

TEST_F(OutsideFilesTest, APipeWhereAFileIsExpectedIsRefusedAtOnceAndChangesNothing) {
    const struct Row {
        const char* name;
        // Most rows put the pipe among files the user might choose, while one puts it in the
        // store's own music folder, where the source already lies at the place a copy would go.
        QString pipe;  ///< where the pipe lies
        std::function<void(store::FolioDocument&, const QString& pipe)> import;
        const char* logged;  ///< the failure line, or empty for an import that reports by count
    } rows[] = {
        {"room picture", root() + QStringLiteral("/chosen/room.jpg"),
         [](store::FolioDocument& s, const QString& p) { s.catalogue().importRoomScenes(p); },
         "Corvane: failed to import room scene: "},
        {"order-PDF logo", root() + QStringLiteral("/chosen/logo.png"),
         [](store::FolioDocument& s, const QString& p) { s.catalogue().importLogo(p); },
         "Corvane: failed to import logo: "},
        {"print-box logo", root() + QStringLiteral("/chosen/box.png"),
         [](store::FolioDocument& s, const QString& p) {
             // The logo belongs to one print-box type, and the first is taken here, so the
             // settings must hold at least one.
             s.catalogue().importPrintBoxLogo(p, s.catalogue().settings().printBoxTypes.at(0).id);
         },
         "Corvane: failed to import print-box logo: "},
        {"welcome slide", root() + QStringLiteral("/chosen/slide.jpg"),
         [](store::FolioDocument& s, const QString& p) { s.catalogue().importWelcomeSlides({p}); },
         "Corvane: failed to import welcome slide: "},
        {"intro music", root() + QStringLiteral("/chosen/intro.mp3"),
         [](store::FolioDocument& s, const QString& p) { s.catalogue().importIntroMusic(p); },
         "Corvane: failed to import intro music: "},
        {"music track", root() + QStringLiteral("/chosen/song.mp3"),
         [](store::FolioDocument& s, const QString& p) { s.catalogue().importMusicTracks({p}); },
         "Corvane: failed to import music song.mp3: "},
        {"music track already in the music folder", DataFolders::musicFolder() + QStringLiteral("/song.mp3"),
         [](store::FolioDocument& s, const QString& p) { s.catalogue().importMusicTracks({p}); },
         "Corvane: failed to import music song.mp3: "},
        {"frame swatch", root() + QStringLiteral("/chosen/Oak_20mm.jpg"),
         [](store::FolioDocument& s, const QString& p) { s.catalogue().importFrameSwatches({p}); },
         "Corvane: failed to copy swatch Oak_20mm.jpg: "},
        {"frame swatch in a chosen folder", root() + QStringLiteral("/chosen/frames/Ash_15mm.png"),
         [](store::FolioDocument& s, const QString& p) {
             // Only the containing folder is passed, here "/chosen/frames", so the import has to
             // come upon the pipe while listing that folder instead of being given its path.
             s.catalogue().importFrameSwatches({QFileInfo(p).absolutePath()});
         },
         "Corvane: failed to copy swatch Ash_15mm.png: "},
        {"photo", root() + QStringLiteral("/chosen/IMG_1.jpg"),
         [](store::FolioDocument& s, const QString& p) { s.photoLibrary().importPhotos({p}); }, ""},
        {"photo in a chosen folder", root() + QStringLiteral("/chosen/shoot/IMG_2.jpg"),
         [](store::FolioDocument& s, const QString& p) {
             // As with the swatches, the import gets the folder "/chosen/shoot" and meets the pipe
             // in its listing.
             s.photoLibrary().importPhotos({QFileInfo(p).absolutePath()});
         },
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(test::makeFifo(row.pipe));
        // All rows share one store, so the state to compare with is copied anew for each row,
        // before its import runs.
        const AppSettings settingsBefore = store->catalogue().settings();
        const auto framesBefore = store->catalogue().frames();
        // Each row needs its own capture: the two music track rows expect the very same line about
        // song.mp3, and the first row's line must not answer for the second.
        platform::LogCapture log;
        {
            // The watchdog covers both the call and the wait after it, since a photo import can
            // still be running when importPhotos() returns. fired() is read before the block ends
            // the guard.
            test::PipeWatchdog guard({row.pipe});
            row.import(*store, row.pipe);
            EXPECT_TRUE(test::waitUntil([&] { return !store->photoLibrary().isImportRunning(); }));
            EXPECT_FALSE(guard.fired()) << "the import waited on the pipe";
        }
        // An empty string starts with its terminating zero, so the photo rows skip the log check
        // and are judged by the unchanged state alone.
        if (*row.logged) {
            // For the first row the whole line is: Corvane: failed to import room scene:
            // “room.jpg” is not a regular file.
            EXPECT_TRUE(log.contains(QString::fromUtf8(row.logged) + QStringLiteral("“") +
                                     QFileInfo(row.pipe).fileName() + QStringLiteral("” is not a regular file.")))
                << log.lines().join(u'\n').toStdString();
        }
        EXPECT_EQ(store->catalogue().settings().roomScenes, settingsBefore.roomScenes);
        EXPECT_EQ(store->catalogue().settings().logoPath, settingsBefore.logoPath);
        EXPECT_EQ(store->catalogue().settings().printBoxTypes, settingsBefore.printBoxTypes);
        EXPECT_EQ(store->catalogue().settings().welcomeMusicPath, settingsBefore.welcomeMusicPath);
        EXPECT_EQ(store->catalogue().settings().musicTracks, settingsBefore.musicTracks);
        EXPECT_EQ(store->catalogue().frames(), framesBefore);
        // No row brings in a photo, so the library has to be empty after every one of them, not
        // merely unchanged.
        EXPECT_TRUE(store->photoLibrary().items().empty());
        // QDir::System makes the listing include pipes, so a pipe carried over into one of these
        // folders would show as well as a partial copy. The music folder is not in the list: one
        // row's own pipe lies there and would be reported.
        for (const QString& folder : {DataFolders::roomsFolder(), DataFolders::brandingFolder(),
                                      DataFolders::framesFolder(), DataFolders::cacheFolder()})
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList())
                << folder.toStdString();
        // The pipe goes before the next row starts, so that row meets only its own.
        QFile::remove(row.pipe);
        settle();
    }
}

}  // namespace
