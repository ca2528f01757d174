#include "make/export/SoundtrackPlan.h"

#include <algorithm>
#include <cmath>

namespace corvane::make {

namespace {
constexpr int kMostTries = 500;
constexpr double kShortestWindow = 0.05;
constexpr double kShortestIntro = 0.5;
constexpr double kShortestSongFade = 1.5;
}  // namespace

std::int64_t musicTicks(double seconds) {
    const double ticks = std::round(seconds * double(kMusicTimescale));
    if (!std::isfinite(ticks)) return 0;
    return std::int64_t(std::clamp(ticks, -9e15, 9e15));
}

std::vector<AudioPiece> laySongs(const std::vector<double>& songLengths, double start, double length) {
    std::vector<AudioPiece> pieces;
    if (songLengths.empty() || !(length > kShortestWindow)) return pieces;
    std::int64_t cursor = musicTicks(start);
    const std::int64_t end = musicTicks(start + length);
    const std::int64_t tiny = musicTicks(0.02);
    for (int i = 0; i < kMostTries && cursor < end; ++i) {
        const int song = i % int(songLengths.size());
        const std::int64_t duration = musicTicks(songLengths[std::size_t(song)]);
        if (duration <= 0) continue;
        const std::int64_t piece = std::min(end - cursor, duration);
        pieces.push_back({song, cursor, piece});
        cursor += piece;
        if (piece <= tiny) break;
    }
    return pieces;
}

std::vector<AudioClip> planSoundtrack(const std::vector<QString>& songs, const std::vector<double>& songLengths,
                                      const QString& introSong, double introSongLength, double introLength,
                                      double total) {
    std::vector<AudioClip> clips;
    double songsFrom = 0;
    if (!introSong.isEmpty() && introLength > kShortestIntro) {
        for (const AudioPiece& piece : laySongs({introSongLength}, 0, introLength))
            clips.push_back({introSong, piece.at, piece.length});
        songsFrom = introLength;
    }
    for (const AudioPiece& piece : laySongs(songLengths, songsFrom, std::max(total - songsFrom, 0.0)))
        clips.push_back({songs[std::size_t(piece.song)], piece.at, piece.length});
    return clips;
}

MusicFade MusicFade::forMovie(double total, double endFade) {
    const double length = std::max(endFade, kShortestSongFade);
    return {std::max(total - length, 0.0), length};
}

double MusicFade::volumeAt(double seconds) const {
    if (seconds <= start) return 1;
    return std::clamp(1 - (seconds - start) / length, 0.0, 1.0);
}

}  // namespace corvane::make
