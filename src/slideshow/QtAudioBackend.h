#pragma once
// Audio playback through Qt Multimedia's FFmpeg media backend, which plays MP3, M4A/AAC, WAV and AIFF with the
// FFmpeg libraries the program also uses for video. Each file gets its own media player and audio output on
// the system's default output device. The players live in the media module (platform/LazyModule.h), opened
// by the first file played. Main thread.

#include "slideshow/AudioPlayback.h"

namespace corvane::slideshow {

/// Chooses the FFmpeg media backend unless QT_MEDIA_BACKEND already names one. It may add that variable to the
/// environment: call it first thing in main, before any thread starts, since a thread reading the environment
/// meanwhile (every file date read asks for the time zone) may read the table as it moves, and crash.
void chooseMediaBackend();

class QtAudioBackend final : public AudioBackend {
public:
    /// Chooses the media backend as chooseMediaBackend() does, for a program whose main did not; must be made
    /// before anything else in the process uses Qt Multimedia.
    QtAudioBackend();
    ~QtAudioBackend() override;

    /// Fails at once for a file that cannot be read, when the system has no audio output (Qt's media backend
    /// cannot play without one) and when the media module cannot be loaded; a file that is not audio fails
    /// later through onFailed.
    std::expected<std::unique_ptr<AudioPlayer>, QString> open(const QString& path) override;

private:
    std::unique_ptr<AudioBackend> m_players;  ///< the module's, made by the first open
};

/// The media module's entry behind QtAudioBackend: a backend of players on Qt Multimedia.
using AudioBackendEntry = std::unique_ptr<AudioBackend> (*)();
inline constexpr char kAudioBackendEntry[] = "corvane_media_audio_backend";

}  // namespace corvane::slideshow
