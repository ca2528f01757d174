#include "FakeAudio.h"
#include "platform/Log.h"
#include "slideshow/AudioManager.h"

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

using slideshow::AudioManager;
using slideshow::ManualShowClock;

class AudioManagerTest : public ::testing::Test {
protected:
    void play(std::vector<QString> files, bool loop, double fadeIn = 0) {
        m_audio.stop();
        m_audio.setPlaylist(std::move(files));
        m_audio.setVolume(0.7);
        m_audio.setLoopPlaylist(loop);
        m_audio.setIndex(0);
        m_audio.playCurrent(fadeIn);
    }
    /// Ends the file now playing and lets the manager move on.
    void endCurrent() {
        ASSERT_TRUE(m_audio.player());
        for (const auto& track : m_backend.playing()) FakeAudioBackend::finish(*track);
        m_clock.advanceBy(0);
    }

    ManualShowClock m_clock;
    FakeAudioBackend m_backend;
    AudioManager m_audio{m_backend, m_clock};
};

TEST_F(AudioManagerTest, playsThePlaylistOnceOrRoundAndRound) {
    play({"a.mp3"}, true);
    EXPECT_TRUE(m_backend.last("a.mp3")->loopsForever);  // one looping file loops by itself, gaplessly
    EXPECT_DOUBLE_EQ(m_backend.last("a.mp3")->volume, 0.7);

    play({"1.mp3", "2.mp3", "3.mp3"}, false);
    EXPECT_FALSE(m_backend.last("1.mp3")->loopsForever);
    endCurrent();
    endCurrent();
    endCurrent();
    EXPECT_FALSE(m_audio.hasPlayer());  // silent after the last, index left past the end
    EXPECT_EQ(m_audio.index(), 3);
    EXPECT_EQ(m_backend.openedNames(), (QStringList{"a.mp3", "1.mp3", "2.mp3", "3.mp3"}));

    m_backend.tracks.clear();
    play({"1.mp3", "2.mp3", "3.mp3"}, true);
    for (int i = 0; i < 4; ++i) endCurrent();
    EXPECT_EQ(m_backend.openedNames(), (QStringList{"1.mp3", "2.mp3", "3.mp3", "1.mp3", "2.mp3"}));
}

TEST_F(AudioManagerTest, skipsAFileThatDoesNotPlayAndGivesUpAfterOnePass) {
    platform::LogCapture log;
    m_backend.unreadable = {"2.mp3"};
    play({"1.mp3", "2.mp3", "3.mp3"}, false);
    endCurrent();
    EXPECT_EQ(m_backend.openedNames(), (QStringList{"1.mp3", "3.mp3"}));  // 3 starts as 1 ends
    EXPECT_EQ(log.lines(), QStringList{"Corvane: audio playback failed for 2.mp3: The file could not be read."});

    // A file that fails once playing counts the same.
    FakeAudioBackend::fail(*m_backend.last("3.mp3"));
    m_clock.advanceBy(0);
    EXPECT_FALSE(m_audio.hasPlayer());
    EXPECT_EQ(log.lines().size(), 2);

    // A looping playlist of files that all fail is tried once round, not for ever; so is the common case of a
    // welcome song whose file is gone.
    m_backend.unreadable = {"x.mp3", "y.mp3"};
    play({"x.mp3", "y.mp3"}, true);
    play({"x.mp3"}, true);
    m_clock.advanceBy(10);
    EXPECT_EQ(log.lines().size(), 5);
    EXPECT_FALSE(m_audio.hasPlayer());

    // After a file that played to its end, a failing one is skipped and the good one comes round again.
    m_backend.unreadable = {"bad.mp3"};
    play({"good.mp3", "bad.mp3"}, true);
    endCurrent();
    EXPECT_EQ(m_backend.last("good.mp3")->playing, true);
    EXPECT_EQ(m_backend.openedNames().count("good.mp3"), 2);
}

TEST_F(AudioManagerTest, fadesAreRampsOnTheClock) {
    play({"a.mp3"}, true, 2.0);
    const auto a = m_backend.last("a.mp3");
    EXPECT_DOUBLE_EQ(a->volume, 0);
    m_clock.advanceBy(1.0);
    EXPECT_NEAR(a->volume, 0.35, 0.02);
    m_clock.advanceBy(1.5);
    EXPECT_DOUBLE_EQ(a->volume, 0.7);

    // Cross-fade: the old song falls while the new one rises, and the old one stops 0.2 s after its fade.
    m_audio.crossfade({"b.mp3", "c.mp3"}, false, 0.5, 2.0);
    const auto b = m_backend.last("b.mp3");
    m_clock.advanceBy(1.0);
    EXPECT_NEAR(a->volume, 0.35, 0.02);
    EXPECT_NEAR(b->volume, 0.25, 0.02);
    FakeAudioBackend::finish(*a);  // the old song's end does not move the new playlist on
    m_clock.advanceBy(1.1);
    EXPECT_DOUBLE_EQ(a->volume, 0);
    EXPECT_DOUBLE_EQ(b->volume, 0.5);
    EXPECT_FALSE(a->stopped);
    m_clock.advanceBy(0.15);
    EXPECT_TRUE(a->stopped);
    EXPECT_FALSE(a->alive);
    EXPECT_EQ(m_audio.player(), b->player);

    // The end of a show: the song fades to silence and keeps playing until it is stopped.
    m_audio.fadeOut(4.0);
    m_clock.advanceBy(4.0);
    EXPECT_DOUBLE_EQ(b->volume, 0);
    EXPECT_TRUE(b->playing);
}

TEST_F(AudioManagerTest, stopDuringACrossfadeLetsTheOldSongFinishItsFade) {
    play({"a.mp3"}, true);
    const auto a = m_backend.last("a.mp3");
    m_audio.crossfade({"b.mp3"}, true, 0.7, 3.0);
    const auto b = m_backend.last("b.mp3");
    m_audio.stop();
    EXPECT_TRUE(b->stopped);
    EXPECT_FALSE(a->stopped);
    m_clock.advanceBy(3.2);
    EXPECT_DOUBLE_EQ(a->volume, 0);
    EXPECT_TRUE(a->stopped);

    // A cross-fade to nothing only fades out.
    play({"c.mp3"}, true);
    m_audio.crossfade({}, false, 0.7, 1.0);
    EXPECT_FALSE(m_audio.hasPlayer());
    m_clock.advanceBy(1.2);
    EXPECT_TRUE(m_backend.playing().empty());
}

}  // namespace
}  // namespace corvane::test
