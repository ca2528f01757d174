#pragma once
// Length of an audio file, read from its container with libavformat.

#include <QString>

namespace corvane::platform {

/// Duration in seconds; 0 when the file cannot be opened or states no length.
double audioDuration(const QString& path);

}  // namespace corvane::platform
