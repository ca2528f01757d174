/*
 * Builds shows' ingredients and two callables whose answers a test fixes beforehand.
 */
#include "PlanFixtures.h"

#include "platform/DataFolders.h"

namespace corvane::test {

MusicTrack song(const QString& filename, double duration) {
    MusicTrack track;
    track.filename = filename;
    track.duration = duration;
    return track;
}

std::vector<ImageItem> photos(std::size_t count) {
    std::vector<ImageItem> list(count);
    for (std::size_t i = 0; i < count; ++i) list[i].filename = QStringLiteral("p%1.jpg").arg(i);
    return list;
}

WelcomeSlide welcomeSlide(WelcomeSlide::Kind kind, double duration) {
    WelcomeSlide slide;
    slide.kind = kind;
    slide.duration = duration;
    return slide;
}

QString musicFile(const QString& name) { return platform::DataFolders::musicFolder() + QLatin1Char('/') + name; }

slideshow::DurationProbe ProbeTable::probe() const {
    // Copies the table, so lengths added after probe() are not seen, but shares the counter, so
    // the test can read it from its own ProbeTable.
    return [lengths = lengths, calls = calls](const QString& path) {
        ++*calls;
        return lengths.value(path, 0);
    };
}

slideshow::RandomIndex scriptedRandom(std::vector<std::size_t> script) {
    // Shared, so that copies of the callable go on from one position. The script {5, 1} with bound
    // 3 answers 2, 1, then 0. A bound of 0 is not allowed, because of the modulo.
    auto state = std::make_shared<std::pair<std::vector<std::size_t>, std::size_t>>(std::move(script), 0);
    return [state](std::size_t bound) {
        const std::size_t value = state->second < state->first.size() ? state->first[state->second] : 0;
        ++state->second;
        return value % bound;
    };
}

}  // namespace corvane::test
