#pragma once
// Playing one audio file, behind an interface: the product plays through Qt Multimedia (QtAudioBackend), tests
// through a fake that they drive by hand. A player plays one file; whoever opens it owns it. Volume changes
// are immediate: fades are ramps the music player runs on the show clock. Main thread.

#include <QString>

#include <expected>
#include <functional>
#include <memory>

namespace corvane::slideshow {

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    /// Linear volume, 0 to 1 (values outside are held to it).
    virtual void setVolume(double volume) = 0;
    virtual double volume() const = 0;
    /// Whether the file starts again by itself, without a gap, each time it ends. Set before play().
    virtual void setLoopsForever(bool loops) = 0;
    virtual void play() = 0;
    /// Stops at once; no callback comes after this.
    virtual void stop() = 0;
    /// The file's length in seconds once known; 0 before that.
    virtual double duration() const = 0;

    /// The file played to its end (never for a file that loops for ever, never after stop()). Called from the
    /// event loop, never from inside a call on the player.
    std::function<void()> onFinished;
    /// The file turned out not to play after it was opened (undecodable, the output went away), with the
    /// reason. Called from the event loop; the player is dead afterwards.
    std::function<void(const QString& error)> onFailed;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    /// A player for the file at `path`, not playing yet, or the reason it cannot be opened.
    virtual std::expected<std::unique_ptr<AudioPlayer>, QString> open(const QString& path) = 0;
};

}  // namespace corvane::slideshow
