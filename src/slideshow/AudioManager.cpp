#include "slideshow/AudioManager.h"

#include "platform/Log.h"

#include <QFileInfo>

namespace corvane::slideshow {

namespace {
constexpr double kStopAfterCrossfade = 0.2;
}

AudioManager::AudioManager(AudioBackend& backend, ShowClock& clock)
    : m_backend(backend), m_clock(clock), m_ramp(clock) {}

AudioManager::~AudioManager() {
    *m_alive = false;
    for (ShowClock::TimerId id : m_deferred) m_clock.cancel(id);
    for (Fading& fading : m_fading) m_clock.cancel(fading.stopTimer);
    m_ramp.cancel();
}

void AudioManager::later(std::function<void()> action) {
    // Deferred through the clock so that a player is never dropped inside its own callback.
    auto id = std::make_shared<ShowClock::TimerId>(0);
    *id = m_clock.at(m_clock.now(), [this, alive = std::weak_ptr<bool>(m_alive), id, action = std::move(action)] {
        if (alive.expired()) return;
        std::erase(m_deferred, *id);
        action();
    });
    m_deferred.push_back(*id);
}

void AudioManager::playCurrent(double fadeIn) {
    m_failuresInARow = 0;
    play(fadeIn);
}

void AudioManager::play(double fadeIn) {
    if (m_index < 0 || m_index >= int(m_playlist.size())) return;
    const QString file = m_playlist[std::size_t(m_index)];
    std::expected<std::unique_ptr<AudioPlayer>, QString> opened = m_backend.open(file);
    if (!opened) return failed(file, opened.error());

    dropPlayer();
    m_player = std::move(*opened);
    AudioPlayer* player = m_player.get();
    player->onFinished = [this, player] {
        later([this, player] {
            if (m_player.get() == player) finished();
        });
    };
    player->onFailed = [this, player, file](const QString& error) {
        later([this, player, file, error] {
            if (m_player.get() == player) failed(file, error);
        });
    };
    player->setLoopsForever(m_playlist.size() == 1 && m_loopPlaylist);
    player->setVolume(fadeIn > 0 ? 0.0 : m_volume);
    player->play();
    if (fadeIn > 0) m_ramp.start(*player, m_volume, fadeIn);
}

void AudioManager::failed(const QString& file, const QString& error) {
    platform::logLine(QStringLiteral("Corvane: audio playback failed for ") + QFileInfo(file).fileName() +
                      QStringLiteral(": ") + error);
    dropPlayer();
    // Once every file of the playlist has failed in a row there is nothing left to try.
    if (++m_failuresInARow >= int(m_playlist.size())) return;
    m_index += 1;
    if (m_index >= int(m_playlist.size())) {
        if (!m_loopPlaylist || m_playlist.empty()) return;
        m_index = 0;
    }
    play(0);
}

void AudioManager::finished() {
    m_failuresInARow = 0;
    m_index += 1;
    if (m_index >= int(m_playlist.size())) {
        if (m_playlist.empty() || !m_loopPlaylist) return dropPlayer();  // silent, the index left past the end
        m_index = 0;
    }
    play(0);
}

void AudioManager::crossfade(std::vector<QString> files, bool loop, double volume, double fade) {
    if (m_player) {
        m_ramp.cancel();
        Fading& fading = m_fading.emplace_back();
        fading.player = std::move(m_player);
        fading.player->onFinished = nullptr;  // its end must not move the new playlist on
        fading.player->onFailed = nullptr;
        fading.ramp = std::make_unique<VolumeRamp>(m_clock);
        fading.ramp->start(*fading.player, 0.0, fade);
        const auto it = std::prev(m_fading.end());
        fading.stopTimer = m_clock.at(m_clock.now() + std::max(fade, 0.0) + kStopAfterCrossfade, [this, it] {
            it->ramp->cancel();
            it->player->stop();
            m_fading.erase(it);
        });
    }
    m_volume = volume;
    m_loopPlaylist = loop;
    m_playlist = std::move(files);
    m_index = 0;
    m_failuresInARow = 0;
    if (m_playlist.empty()) return;
    play(fade);
}

void AudioManager::fadeOut(double seconds) {
    if (m_player) m_ramp.start(*m_player, 0.0, seconds);
}

void AudioManager::stop() {
    dropPlayer();
    m_playlist.clear();
    m_index = 0;
}

void AudioManager::dropPlayer() {
    m_ramp.cancel();
    if (!m_player) return;
    m_player->onFinished = nullptr;
    m_player->onFailed = nullptr;
    m_player->stop();
    m_player.reset();
}

}  // namespace corvane::slideshow
