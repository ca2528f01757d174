#pragma once
// The slideshow's music: a playlist of audio files played one after another, once or looping, at a set
// volume, with fade-ins, a cross-fade from one playlist to another and a fade-out at the end of a show. A file
// that does not play is logged and skipped; a playlist whose every file fails is tried once round and then
// left silent. The slideshow controller owns one for its whole life. Main thread.

#include "slideshow/AudioPlayback.h"
#include "slideshow/ShowClock.h"
#include "slideshow/VolumeRamp.h"

#include <QString>

#include <list>
#include <memory>
#include <vector>

namespace corvane::slideshow {

class AudioManager {
public:
    /// Plays through `backend` with fades on `clock`; both must outlive the manager.
    AudioManager(AudioBackend& backend, ShowClock& clock);
    ~AudioManager();
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    /// What the next playCurrent() plays. `volume` and `loopPlaylist` keep their values across stop().
    void setPlaylist(std::vector<QString> files) { m_playlist = std::move(files); }
    void setIndex(int index) { m_index = index; }
    void setVolume(double volume) { m_volume = volume; }
    void setLoopPlaylist(bool loop) { m_loopPlaylist = loop; }
    const std::vector<QString>& playlist() const { return m_playlist; }
    int index() const { return m_index; }
    double volume() const { return m_volume; }
    bool loopPlaylist() const { return m_loopPlaylist; }

    /// Plays the file at index(), rising from silence over `fadeIn` seconds (0: at full volume at once). An index
    /// outside the playlist plays nothing. A single file in a looping playlist loops by itself, without a gap.
    void playCurrent(double fadeIn = 0);
    /// Fades the file now playing out over `fade` seconds (it is stopped `fade` + 0.2 s from now) while the first
    /// file of `files` fades in to `volume` over the same time. An empty list only fades out.
    void crossfade(std::vector<QString> files, bool loop, double volume, double fade);
    /// Fades the file now playing to silence over `seconds`; it keeps playing silently.
    void fadeOut(double seconds);
    /// Stops the file now playing at once, empties the playlist and goes back to index 0. Files still fading
    /// out after a cross-fade finish their fade.
    void stop();

    /// A file is playing (or fading in or out as the current one).
    bool hasPlayer() const { return bool(m_player); }
    /// The current player, for tests and the now-playing display; null when silent.
    AudioPlayer* player() const { return m_player.get(); }

private:
    struct Fading {
        std::unique_ptr<AudioPlayer> player;
        std::unique_ptr<VolumeRamp> ramp;
        ShowClock::TimerId stopTimer = 0;
    };

    void play(double fadeIn);
    void failed(const QString& file, const QString& error);
    void finished();
    void dropPlayer();
    /// Runs `action` from the clock's loop rather than inside a player's callback.
    void later(std::function<void()> action);

    AudioBackend& m_backend;
    ShowClock& m_clock;
    std::unique_ptr<AudioPlayer> m_player;
    VolumeRamp m_ramp;
    std::list<Fading> m_fading;
    std::vector<QString> m_playlist;
    int m_index = 0;
    double m_volume = 0.7;
    bool m_loopPlaylist = true;
    int m_failuresInARow = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::vector<ShowClock::TimerId> m_deferred;
};

}  // namespace corvane::slideshow
