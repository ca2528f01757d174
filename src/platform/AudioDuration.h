#pragma once
// Length of an audio file, read from its container with libavformat. Any thread.

#include <QString>

namespace corvane::platform {

/// Duration in seconds; 0 when the file cannot be opened or states no length. The length the container states
/// is taken unless the file is too small to hold it; the sound is then measured, which reads the whole file.
double audioDuration(const QString& path);

}  // namespace corvane::platform
