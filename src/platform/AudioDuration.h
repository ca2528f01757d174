#pragma once
// Length of an audio file, read from its container with libavformat, which lives in the media module
// (LazyModule.h). Any thread.

#include <QString>

namespace corvane::platform {

/// Duration in seconds; 0 when the file cannot be opened or states no length. The length the container states
/// is taken unless the file is too small to hold it; the sound is then measured, which reads the whole file.
double audioDuration(const QString& path);

/// The media module's entry behind audioDuration, given a regular file.
using AudioDurationEntry = double (*)(const QString& path);
inline constexpr char kAudioDurationEntry[] = "corvane_media_audio_duration";

}  // namespace corvane::platform
