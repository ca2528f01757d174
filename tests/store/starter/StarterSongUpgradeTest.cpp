// A studio that still has the short starter song of an earlier version gets today's song once, at start-up,
// but only when the file is that song unchanged and a track still plays it; anything else under its name is
// the studio's own and stays as it is.
#include "store/core/StoreFixture.h"

#include "model/Json.h"
#include "platform/DataFolders.h"
#include "store/core/StoreRecords.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using platform::DataFolders;

const QString kStarterSong = QStringLiteral("Snapshot in Time.mp3");
const QByteArray kRetiredBytes = "the short starter song";
const QByteArray kTodaysBytes = "asset:StarterMusicSnapshotInTime";  // what the fixture's assets hold
const QString kFlag = QStringLiteral("vmv.didReplaceShortStarterSong");

MusicTrack track(const QString& filename, double duration) {
    MusicTrack t;
    t.filename = filename;
    t.duration = duration;
    return t;
}

class StarterSongUpgradeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        skipStarterContent();
        retiredStarterSongs = {QCryptographicHash::hash(kRetiredBytes, QCryptographicHash::Sha256)};
    }
    /// Globals with `tracks` and, when given, `bytes` as the music folder's starter song.
    void installEarlierVersion(const std::vector<MusicTrack>& tracks, const QByteArray& bytes) {
        store::Globals globals;
        globals.settings.musicTracks = tracks;
        auto encoded = json::serialize(globals);
        ASSERT_TRUE(encoded);
        writeFile(DataFolders::globalsFile(), *encoded);
        writeFile(DataFolders::musicFolder() + QLatin1Char('/') + kStarterSong, bytes);
    }
    QByteArray starterSongOnDisk() { return readFile(DataFolders::musicFolder() + QLatin1Char('/') + kStarterSong); }
};

TEST_F(StarterSongUpgradeTest, onlyTheUnchangedRetiredSongThatATrackPlaysIsReplaced) {
    const MusicTrack starter = track(kStarterSong, 20.5);
    const MusicTrack waltz = track(QStringLiteral("waltz.mp3"), 95);
    struct Case {
        const char* name;
        std::vector<MusicTrack> tracks;
        QByteArray bytes;
        bool alreadyDone;
        bool replaced;
    };
    const Case cases[] = {
        {"the retired song, still played", {waltz, starter}, kRetiredBytes, false, true},
        {"a song of the studio's own under the starter's name", {starter}, "our own recording", false, false},
        {"the retired song that no track plays", {waltz}, kRetiredBytes, false, false},
        {"the retired song after the upgrade has run once", {starter}, kRetiredBytes, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prefs().setValue(kFlag, c.alreadyDone);
        installEarlierVersion(c.tracks, c.bytes);

        auto store = makeDocument();
        const auto& tracks = store->catalogue().settings().musicTracks;
        ASSERT_EQ(tracks.size(), c.tracks.size());
        EXPECT_EQ(starterSongOnDisk(), c.replaced ? kTodaysBytes : c.bytes);
        for (size_t i = 0; i < tracks.size(); ++i) {
            EXPECT_EQ(tracks[i].id, c.tracks[i].id);
            const bool isStarter = tracks[i].filename == kStarterSong;
            // The fixture measures every song as 42 s long: the replaced song's track takes its length.
            EXPECT_EQ(tracks[i].duration, c.replaced && isStarter ? 42.0 : c.tracks[i].duration);
        }
        EXPECT_TRUE(prefs().boolValue(kFlag));
    }
}

}  // namespace
}  // namespace corvane::test
