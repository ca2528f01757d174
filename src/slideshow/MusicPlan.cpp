/*
 * Picks songs greedily to cover a show's length, words the result for the user and measures song
 * lists. The summary reruns planMusic, so its text and the songs played follow the same choice.
 * musicDuration sums stored lengths and falls back on the probe, and trackFiles turns a plan into
 * paths.
 */
#include "slideshow/MusicPlan.h"

#include "platform/Format.h"

#include <cmath>

namespace corvane::slideshow {

namespace {
constexpr double kPlanTolerance = 0.5;

/// The first of the longest songs.
const MusicTrack* longest(const std::vector<const MusicTrack*>& pool) {
    const MusicTrack* best = nullptr;
    for (const MusicTrack* song : pool)
        if (!best || song->duration > best->duration) best = song;
    return best;
}
}  // namespace

std::vector<MusicTrack> planMusic(const std::vector<MusicTrack>& songs, double target) {
    std::vector<const MusicTrack*> pool;
    for (const MusicTrack& song : songs)
        if (song.duration > kShortestUsableSong) pool.push_back(&song);
    if (pool.empty()) return {};
    // Written as a negation so that a target that is not a number also ends here.
    if (!(target > kPlanTolerance)) return {*longest(pool)};

    std::vector<MusicTrack> plan;
    double remaining = target;
    // With songs of 200, 120 and 90 s and a target of 250, nothing covers 250, so the 200 goes
    // first; of the two that cover the remaining 50, the shorter 90 is taken.
    while (remaining > kPlanTolerance && !pool.empty()) {
        const MusicTrack* pick = nullptr;
        for (const MusicTrack* song : pool)
            if (song->duration >= remaining && (!pick || song->duration < pick->duration)) pick = song;
        if (!pick) pick = longest(pool);
        plan.push_back(*pick);
        const QUuid id = pick->id;
        // At least the picked song leaves the pool on each turn, so the loop ends even for an
        // unreachable target.
        std::erase_if(pool, [&](const MusicTrack* song) { return song->id == id; });
        remaining -= plan.back().duration;
    }
    return plan;
}

QString musicPlanSummary(const std::vector<MusicTrack>& songs, double target) {
    const std::vector<MusicTrack> plan = planMusic(songs, target);
    if (plan.empty()) return QStringLiteral("No songs added");
    QString text = platform::format::lld(std::int64_t(plan.size())) + QStringLiteral(" song");
    if (plan.size() != 1) text += QLatin1Char('s');
    if (target > kPlanTolerance) {
        double total = 0;
        // A 290 s plan covers a 250 s target; a 410 s plan for 600 s is reported as 190 s short.
        for (const MusicTrack& song : plan) total += song.duration;
        if (target <= total + kPlanTolerance)
            text += QStringLiteral(" · covers the ") + formatMinutesSeconds(target) + QStringLiteral(" show");
        else
            text += QStringLiteral(" · ") + formatMinutesSeconds(target - total) +
                    QStringLiteral(" short — songs repeat to fill");
    }
    return text;
}

double musicDuration(const std::vector<QString>& files, const AppSettings& settings, const DurationProbe& probe) {
    double total = 0;
    for (const QString& file : files) {
        // A track without a usable file name compares unequal to every path.
        const auto stored = std::find_if(settings.musicTracks.begin(), settings.musicTracks.end(),
                                         [&](const MusicTrack& track) { return track.filePath() == file; });
        total += stored != settings.musicTracks.end() ? stored->duration : probe(file);
    }
    return total;
}

std::vector<QString> trackFiles(const std::vector<MusicTrack>& tracks) {
    std::vector<QString> files;
    for (const MusicTrack& track : tracks)
        if (const std::optional<QString> file = track.filePath()) files.push_back(*file);
    return files;
}

}  // namespace corvane::slideshow
