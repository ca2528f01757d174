// The media module's audio players: one Qt Multimedia player and audio output per file. Main thread.
#include "platform/LazyModule.h"
#include "slideshow/QtAudioBackend.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace corvane::media {

namespace {

using slideshow::AudioBackend;
using slideshow::AudioPlayer;

class QtAudioPlayer final : public AudioPlayer {
public:
    explicit QtAudioPlayer(const QString& path) : m_path(path), m_holder(new QObject) {
        m_media = new QMediaPlayer(m_holder);
        m_output = new QAudioOutput(m_holder);
        m_media->setAudioOutput(m_output);
        QObject::connect(m_media, &QMediaPlayer::mediaStatusChanged, m_holder,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::InvalidMedia)
                                 fail(m_media->errorString());
                             else if (status == QMediaPlayer::EndOfMedia && !m_stopped && onFinished)
                                 onFinished();
                         });
        QObject::connect(m_media, &QMediaPlayer::errorOccurred, m_holder,
                         [this](QMediaPlayer::Error, const QString& text) { fail(text); });
    }

    ~QtAudioPlayer() override {
        QObject::disconnect(m_media, nullptr, m_holder, nullptr);
        m_media->stop();
        // Not at once: the owner may drop a player from inside one of its own signals, and the sound server
        // still calls the output's sink from its own thread for a moment after a song ends or stops (Qt 6.4's
        // PulseAudio sink then crashes when it is deleted meanwhile). A stopped player costs nothing while it
        // waits; one still waiting when the application quits goes with the process.
        QTimer::singleShot(kSettleMilliseconds, m_holder, &QObject::deleteLater);
    }

    void setVolume(double volume) override { m_output->setVolume(float(std::clamp(volume, 0.0, 1.0))); }
    double volume() const override { return m_output->volume(); }
    void setLoopsForever(bool loops) override {
        m_media->setLoops(loops ? QMediaPlayer::Infinite : QMediaPlayer::Once);
    }
    void play() override {
        // The file is opened here rather than when the player is made: a file that does not open reports it at
        // once, and the owner has set onFailed by now.
        if (m_media->source().isEmpty()) m_media->setSource(QUrl::fromLocalFile(m_path));
        if (!m_failed) m_media->play();
    }
    void stop() override {
        m_stopped = true;
        m_media->stop();
    }
    double duration() const override { return double(m_media->duration()) / 1000.0; }

private:
    static constexpr int kSettleMilliseconds = 1000;

    void fail(const QString& text) {
        if (m_stopped || m_failed) return;
        m_failed = true;
        if (onFailed) onFailed(text.isEmpty() ? QStringLiteral("The file could not be played.") : text);
    }

    QString m_path;
    QObject* m_holder;
    QMediaPlayer* m_media;
    QAudioOutput* m_output;
    bool m_stopped = false;
    bool m_failed = false;
};

class QtAudioPlayers final : public AudioBackend {
public:
    /// The caller has found `path` a readable file.
    std::expected<std::unique_ptr<AudioPlayer>, QString> open(const QString& path) override {
        if (QMediaDevices::audioOutputs().isEmpty())
            return std::unexpected(QStringLiteral("No audio output is available."));
        return std::make_unique<QtAudioPlayer>(path);
    }
};

}  // namespace

}  // namespace corvane::media

CORVANE_MODULE_ENTRY std::unique_ptr<corvane::slideshow::AudioBackend> corvane_media_audio_backend() {
    return std::make_unique<corvane::media::QtAudioPlayers>();
}
static_assert(std::is_same_v<decltype(&corvane_media_audio_backend), corvane::slideshow::AudioBackendEntry>);
