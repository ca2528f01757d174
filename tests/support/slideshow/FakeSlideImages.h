#pragma once
// A stand-in for the slideshow's picture source: answers each file with a small picture of its own colour
// (none for files it is told are unreadable), at once or after a load time on the test's clock.

#include "slideshow/ShowClock.h"
#include "slideshow/SlideImageSource.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

namespace corvane::test {

class FakeSlideImages final : public slideshow::SlideImageSource {
public:
    explicit FakeSlideImages(slideshow::ManualShowClock& clock) : m_clock(clock) {}

    QSet<QString> unreadable;
    /// The picture of a file; a file not listed gets a small picture of its own colour.
    QHash<QString, QImage> pictures;
    /// Seconds a load of the file takes on the clock (0 when not listed: at once).
    QHash<QString, double> loadTime;
    QStringList loads;
    QStringList prefetches;

    void load(const QString& path, QObject* context, std::function<void(const QImage&)> done) override;
    void prefetch(const QString& path) override { prefetches << path; }

    /// The picture it answers for `path`.
    QImage imageFor(const QString& path) const;

private:
    slideshow::ManualShowClock& m_clock;
};

}  // namespace corvane::test
