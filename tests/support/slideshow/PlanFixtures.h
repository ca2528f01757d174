#pragma once
// Small values the slideshow and Show tests build shows from: songs, photos, welcome slides, a song-length probe
// over a table of files, and a random source that answers from a script.

#include "model/AppSettings.h"
#include "model/ImageItem.h"
#include "model/MusicTrack.h"
#include "model/WelcomeSlide.h"
#include "slideshow/ShowTiming.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace corvane::test {

MusicTrack song(const QString& filename, double duration);
/// `count` photos named "p0.jpg", "p1.jpg", …
std::vector<ImageItem> photos(std::size_t count);
WelcomeSlide welcomeSlide(WelcomeSlide::Kind kind, double duration);
/// The file of `name` in the music folder.
QString musicFile(const QString& name);

/// Answers the lengths of the files it was given (0 for any other) and counts how often it was asked.
struct ProbeTable {
    QHash<QString, double> lengths;
    std::shared_ptr<int> calls = std::make_shared<int>(0);
    slideshow::DurationProbe probe() const;
};

/// Answers script[i] % bound for the i-th call, then 0 once the script is used up.
slideshow::RandomIndex scriptedRandom(std::vector<std::size_t> script);

}  // namespace corvane::test
