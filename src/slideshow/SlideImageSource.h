#pragma once
// Where the slideshow player gets its pictures: the display copies of the photos and the pictures of the intro
// slides, decoded off the main thread and kept in the shared image cache so that the next photo is usually
// ready before it is needed. Tests put a source of their own in its place. Main thread.

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>

namespace corvane::slideshow {

class SlideImageSource {
public:
    virtual ~SlideImageSource() = default;
    /// Hands the whole image of `path` (null when it cannot be read) to `done` on the main thread: at once when
    /// it is at hand, else later; never after `context` has been destroyed.
    virtual void load(const QString& path, QObject* context, std::function<void(const QImage&)> done) = 0;
    /// Starts reading `path` into memory when it is not there yet; returns at once.
    virtual void prefetch(const QString& path) = 0;
};

/// The shared image cache of the application.
class CachedSlideImages final : public SlideImageSource {
public:
    void load(const QString& path, QObject* context, std::function<void(const QImage&)> done) override;
    void prefetch(const QString& path) override;
};

}  // namespace corvane::slideshow
