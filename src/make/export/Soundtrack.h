#pragma once
// The music pass of the video export: the silent movie's video copied as it is (not encoded again) into an
// MPEG-4 file with the moov box first, beside one AAC stream (48 kHz stereo, 192 kb/s) of the songs decoded,
// resampled, laid where the soundtrack plan puts them and faded out at the end. No audio stream when no song
// is laid. The codecs live in the media module (platform/LazyModule.h). Runs on the export's thread.

#include "make/export/SoundtrackPlan.h"

#include <QString>

#include <expected>
#include <vector>

namespace corvane::make {

inline constexpr int kMusicSampleRate = 48000;

/// Writes `output` (replaced when it exists) from the video of `silentMovie` and the music of `clips` under
/// `fade`. Fails with the reason when the movie cannot be read or the output cannot be written; a song that
/// cannot be decoded stays silent.
std::expected<void, QString> writeWithSoundtrack(const QString& silentMovie, const QString& output,
                                                 const std::vector<AudioClip>& clips, const MusicFade& fade);

/// The media module's entry behind writeWithSoundtrack.
using SoundtrackEntry = std::expected<void, QString> (*)(const QString& silentMovie, const QString& output,
                                                         const std::vector<AudioClip>& clips, const MusicFade& fade);
inline constexpr char kSoundtrackEntry[] = "corvane_media_write_with_soundtrack";

}  // namespace corvane::make
