/*
 * Splits one audio file into a player, which the code under test owns, and a FakeTrack shared by
 * that player and the backend, so the record outlives the player. The track's raw pointer leads
 * back to the player, which finish() and fail() need to reach its handlers.
 */
#include "FakeAudio.h"

#include <QFileInfo>

namespace corvane::test {

namespace {
class FakePlayer final : public slideshow::AudioPlayer {
public:
    explicit FakePlayer(std::shared_ptr<FakeTrack> track) : m_track(std::move(track)) { m_track->player = this; }
    ~FakePlayer() override {
        m_track->alive = false;
        m_track->player = nullptr;
    }
    void setVolume(double volume) override { m_track->volume = std::clamp(volume, 0.0, 1.0); }
    double volume() const override { return m_track->volume; }
    void setLoopsForever(bool loops) override { m_track->loopsForever = loops; }
    void play() override { m_track->playing = true; }
    // Leaves stopped set for good: play() does not clear it, so playing() no longer lists the
    // track.
    void stop() override {
        m_track->playing = false;
        m_track->stopped = true;
    }
    double duration() const override { return 0; }

private:
    std::shared_ptr<FakeTrack> m_track;
};
}  // namespace

std::expected<std::unique_ptr<slideshow::AudioPlayer>, QString> FakeAudioBackend::open(const QString& path) {
    // Refused before a track is made, so openedNames() leaves the file out.
    if (unreadable.contains(path)) return std::unexpected(QStringLiteral("The file could not be read."));
    auto track = std::make_shared<FakeTrack>();
    track->path = path;
    tracks.push_back(track);
    return std::make_unique<FakePlayer>(track);
}

std::shared_ptr<FakeTrack> FakeAudioBackend::last(const QString& path) const {
    // Newest first, as a path opened twice has two tracks.
    for (auto it = tracks.rbegin(); it != tracks.rend(); ++it)
        if ((*it)->path == path) return *it;
    return nullptr;
}

std::vector<std::shared_ptr<FakeTrack>> FakeAudioBackend::playing() const {
    std::vector<std::shared_ptr<FakeTrack>> list;
    for (const auto& track : tracks)
        if (track->alive && track->playing && !track->stopped) list.push_back(track);
    return list;
}

QStringList FakeAudioBackend::openedNames() const {
    QStringList names;
    for (const auto& track : tracks) names << QFileInfo(track->path).fileName();
    return names;
}

// Leaves the track's flags alone: playing() still lists it until the player is stopped or
// destroyed.
void FakeAudioBackend::finish(const FakeTrack& track) {
    if (track.player && track.player->onFinished) track.player->onFinished();
}

void FakeAudioBackend::fail(const FakeTrack& track, const QString& error) {
    if (track.player && track.player->onFailed) track.player->onFailed(error);
}

}  // namespace corvane::test
