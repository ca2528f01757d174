#pragma once
// Where the music goes under an exported movie: the songs laid end to end from their beginnings over a window
// of the movie, the list starting again until the window is full, and the fade-out at the end. Times are
// counted in 1/600 s, as the movie's music timeline counts them. Pure functions; any thread.

#include <QString>

#include <cstdint>
#include <vector>

namespace corvane::make {

/// Ticks of the music timeline per second.
inline constexpr std::int64_t kMusicTimescale = 600;

std::int64_t musicTicks(double seconds);

/// One song played from its beginning for `length` ticks, starting `at` ticks into the movie.
struct AudioPiece {
    int song = 0;  ///< index into the song list the pieces were laid from
    std::int64_t at = 0;
    std::int64_t length = 0;
    bool operator==(const AudioPiece&) const = default;
};

/// Lays songs of `songLengths` seconds (0 or less: unusable, skipped) end to end from `start` for `length`
/// seconds: at most 500 tries, stopping once the window is full or a piece came out at 0.02 s or less. Nothing
/// for no songs or a window of 0.05 s or less.
std::vector<AudioPiece> laySongs(const std::vector<double>& songLengths, double start, double length);

/// A file playing under the movie.
struct AudioClip {
    QString file;
    std::int64_t at = 0;
    std::int64_t length = 0;
    bool operator==(const AudioClip&) const = default;
};

/// The music of a movie `total` seconds long: the intro song alone under the intro, then the songs (when
/// `introSong` is given and the intro lasts more than 0.5 s), else the songs from the start. Each list comes
/// with its files' lengths in seconds.
std::vector<AudioClip> planSoundtrack(const std::vector<QString>& songs, const std::vector<double>& songLengths,
                                      const QString& introSong, double introSongLength, double introLength,
                                      double total);

/// The music's volume at `seconds`: full, then falling in a straight line to silence over the last R seconds
/// of the movie (R = the larger of the end fade and 1.5 s; the fall starts at 0 when the movie is shorter).
struct MusicFade {
    double start = 0;
    double length = 1.5;

    static MusicFade forMovie(double total, double endFade);
    double volumeAt(double seconds) const;
};

}  // namespace corvane::make
