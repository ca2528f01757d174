#include "slideshow/AutoPlan.h"

#include "slideshow/ShowTiming.h"

#include <QFileInfo>

#include <algorithm>

namespace corvane::slideshow {

namespace {

/// The first of the shortest songs of `songs` that `keep` accepts; null when none does.
template <class Keep>
const MusicTrack* shortest(const std::vector<MusicTrack>& songs, Keep keep) {
    const MusicTrack* best = nullptr;
    for (const MusicTrack& song : songs)
        if (keep(song) && (!best || song.duration < best->duration)) best = &song;
    return best;
}

AutoPlan ready(const MusicTrack& song, double perSlide, bool fadesEarly) {
    return AutoPlan{AutoPlan::Kind::ready, song, perSlide, fadesEarly};
}
}  // namespace

AutoPlan makeAutoPlan(std::size_t photoCount, const AppSettings& settings, const std::vector<WelcomeSlide>& introSlides,
                      const DurationProbe& probe) {
    if (photoCount == 0) return {};

    std::vector<MusicTrack> candidates;
    for (const MusicTrack& song : settings.musicTracks)
        if (song.duration > kShortestUsableSong) candidates.push_back(song);
    if (candidates.empty()) {
        const std::optional<QString> fallback = settings.firstMusicURL();
        if (!fallback) return {};
        const double length = probe(*fallback);
        if (!(length > 0)) return {};
        MusicTrack measured;
        measured.filename = QFileInfo(*fallback).fileName();
        measured.duration = length;
        candidates.push_back(measured);
    }

    const double fade = settings.dissolveDuration;
    const double lo = settings.autoMinPerSlide;
    const double hi = std::max(settings.autoMaxPerSlide, lo);
    double intro = 0;
    if (!introSlides.empty() && !settings.welcomeMusicPath) {
        for (const WelcomeSlide& slide : introSlides) intro += slide.duration + 2 * fade;
        intro += fade + kBlackAfterIntro;
    }
    const double n = double(photoCount);
    const auto perPhoto = [&](const MusicTrack& song) {
        return ((song.duration - kMusicKeptForTheEnd) - intro) / n - fade;
    };

    if (const std::optional<MusicTrack> chosen = settings.chosenTrack()) {
        const double p = perPhoto(*chosen);
        if (!(p >= lo)) return AutoPlan{AutoPlan::Kind::tooLong};
        return ready(*chosen, std::min(p, hi), p > hi);
    }
    if (const MusicTrack* fitting =
            shortest(candidates, [&](const MusicTrack& song) { return lo <= perPhoto(song) && perPhoto(song) <= hi; }))
        return ready(*fitting, perPhoto(*fitting), false);
    if (const MusicTrack* longer = shortest(candidates, [&](const MusicTrack& song) { return perPhoto(song) > hi; }))
        return ready(*longer, hi, true);
    return AutoPlan{AutoPlan::Kind::tooLong};
}

double showLengthEstimate(std::size_t photoCount, const AppSettings& settings,
                          const std::vector<WelcomeSlide>& introSlides) {
    const double fade = settings.dissolveDuration;
    double total = double(photoCount) * (std::max(settings.slideDuration, kShortestHold) + fade);
    if (!introSlides.empty()) {
        for (const WelcomeSlide& slide : introSlides) total += slide.duration + fade;
        total += kBlackAfterIntro;
    }
    return total;
}

}  // namespace corvane::slideshow
