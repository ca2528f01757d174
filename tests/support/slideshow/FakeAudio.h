#pragma once
// A stand-in for the audio backend: files "open" unless the test says they fail, nothing sounds, and every
// player leaves a record the test can read after the player is gone. The test ends files and makes them fail.

#include "slideshow/AudioPlayback.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace corvane::test {

/// What happened to one opened file.
struct FakeTrack {
    QString path;
    double volume = 1;
    bool loopsForever = false;
    bool playing = false;
    bool stopped = false;
    bool alive = true;  ///< its player still exists
    slideshow::AudioPlayer* player = nullptr;
};

class FakeAudioBackend final : public slideshow::AudioBackend {
public:
    /// Files whose open fails at once.
    QSet<QString> unreadable;
    /// Every file opened, in order.
    std::vector<std::shared_ptr<FakeTrack>> tracks;

    std::expected<std::unique_ptr<slideshow::AudioPlayer>, QString> open(const QString& path) override;

    /// The last opened track of `path`; null when none.
    std::shared_ptr<FakeTrack> last(const QString& path) const;
    /// The tracks still playing (alive, playing, not stopped).
    std::vector<std::shared_ptr<FakeTrack>> playing() const;
    /// The file names (last path component) of every opened track, in order.
    QStringList openedNames() const;

    /// The track's file plays to its end.
    static void finish(const FakeTrack& track);
    /// The track's file turns out not to play.
    static void fail(const FakeTrack& track, const QString& error = QStringLiteral("broken"));
};

}  // namespace corvane::test
