#pragma once
// Which songs a show plays and how long they last: the song plan that covers a show's length with as few
// songs as it can, its one-line summary, and the length of a song list. Pure functions; any thread.

#include "model/AppSettings.h"
#include "model/MusicTrack.h"

#include <QString>

#include <functional>
#include <vector>

namespace corvane::slideshow {

/// Songs this short or shorter are never planned.
inline constexpr double kShortestUsableSong = 0.1;

/// The length in seconds of the audio file at a path; 0 when it cannot be opened. The product reads it with
/// libavformat (platform::audioDuration); tests hand in their own.
using DurationProbe = std::function<double(const QString& path)>;

/// The songs to play for a show of `target` seconds, in play order, none twice. Songs of 0.1 s or less are
/// never planned. A target of 0.5 s or less (or not a number) plans the longest song alone. Otherwise each
/// step takes the shortest song that covers what is left, else the longest one left, and drops every song
/// with its id, until at most 0.5 s is left or no song is. Ties go to the song earlier in the list.
std::vector<MusicTrack> planMusic(const std::vector<MusicTrack>& songs, double target);

/// One line on planMusic(songs, target): "No songs added"; else "N song(s)", followed, for a target above
/// 0.5 s, by " · covers the M:SS show" when the plan lasts the target (0.5 s tolerance) or by
/// " · M:SS short — songs repeat to fill".
QString musicPlanSummary(const std::vector<MusicTrack>& songs, double target);

/// The total length of `files`: for each, the stored duration of the first of `settings.musicTracks` whose
/// file is that path; otherwise `probe` of the file (so the music list's songs are never opened).
double musicDuration(const std::vector<QString>& files, const AppSettings& settings, const DurationProbe& probe);

/// The files of `tracks` in the music folder, in order; a track whose name is not a usable file name is
/// left out (it counts as a missing file).
std::vector<QString> trackFiles(const std::vector<MusicTrack>& tracks);

}  // namespace corvane::slideshow
