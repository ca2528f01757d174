#pragma once
// Audio playback through Qt Multimedia's FFmpeg media backend, which plays MP3, M4A/AAC, WAV and AIFF with the
// FFmpeg libraries the program already uses for video. Each file gets its own media player and audio output on
// the system's default output device. Main thread.

#include "slideshow/AudioPlayback.h"

namespace corvane::slideshow {

class QtAudioBackend final : public AudioBackend {
public:
    /// Chooses the FFmpeg media backend unless QT_MEDIA_BACKEND already names one; must be made before anything
    /// else in the process uses Qt Multimedia.
    QtAudioBackend();

    /// Fails at once for a file that cannot be read and when the system has no audio output (Qt's media
    /// backend cannot play without one); a file that is not audio fails later through onFailed.
    std::expected<std::unique_ptr<AudioPlayer>, QString> open(const QString& path) override;
};

}  // namespace corvane::slideshow
