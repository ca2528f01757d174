/*
 * Checks that a file is readable, then passes it to a player backend from the media module. The
 * module is looked up on the first readable file, and its backend is kept for later opens.
 */
#include "slideshow/QtAudioBackend.h"

#include "platform/LazyModule.h"

#include <QFileInfo>

namespace corvane::slideshow {

void chooseMediaBackend() {
    // A variable set to an empty value counts as set and is left alone.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
}

QtAudioBackend::QtAudioBackend() { chooseMediaBackend(); }

QtAudioBackend::~QtAudioBackend() = default;

std::expected<std::unique_ptr<AudioPlayer>, QString> QtAudioBackend::open(const QString& path) {
    const QFileInfo file(path);
    if (!file.isFile() || !file.isReadable()) return std::unexpected(QStringLiteral("The file could not be read."));
    if (!m_players) {
        // The lookup runs once per process, so a failed one is not retried by later opens.
        static const auto entry = platform::moduleFunction<AudioBackendEntry>("media", kAudioBackendEntry);
        if (entry) m_players = entry();
        if (!m_players) return std::unexpected(QStringLiteral("Audio playback could not be loaded."));
    }
    return m_players->open(path);
}

}  // namespace corvane::slideshow
