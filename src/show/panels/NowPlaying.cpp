#include "show/panels/NowPlaying.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace corvane::show {

namespace {

/// Milliseconds of the show elapsed at `now`, 0 before the start.
std::int64_t elapsedMs(const QDateTime& startedAt, const QDateTime& now) {
    return std::max<std::int64_t>(0, startedAt.msecsTo(now));
}

}  // namespace

std::optional<ImageItem> nowPlayingCurrentItem(const NowPlayingState& state) {
    if (state.currentIndex < 0 || std::size_t(state.currentIndex) >= state.runningItems.size()) return std::nullopt;
    return state.runningItems[std::size_t(state.currentIndex)];
}

QString nowPlayingTitle(const NowPlayingState& state) {
    if (state.inIntro) return QStringLiteral("Welcome sequence");
    const auto count = std::int64_t(state.runningItems.size());
    if (count == 0) return QStringLiteral("Slideshow");
    const std::int64_t position = std::min<std::int64_t>(std::int64_t(state.currentIndex) + 1, count);
    return QStringLiteral("Photo ") + QString::number(position) + QStringLiteral(" of ") + QString::number(count);
}

QString formatElapsed(double seconds) {
    // Truncated toward zero; anything beyond a day of days is no show length, so the cap only keeps the
    // conversion defined.
    const std::int64_t whole = std::isfinite(seconds) && seconds > 0 ? std::int64_t(std::min(seconds, 1e15)) : 0;
    return QString::number(whole / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(whole % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> nowPlayingTimeText(const NowPlayingState& state, const QDateTime& now) {
    if (!state.startedAt) return std::nullopt;
    const QDateTime tick = state.startedAt->addMSecs(elapsedMs(*state.startedAt, now) / 1000 * 1000);
    if (!state.endsAt) return formatElapsed(double(state.startedAt->msecsTo(tick)) / 1000.0);
    return formatElapsed(double(tick.msecsTo(*state.endsAt)) / 1000.0) + QStringLiteral(" left");
}

int millisecondsToNextTick(const NowPlayingState& state, const QDateTime& now) {
    if (!state.startedAt) return 1000;
    return int(1000 - elapsedMs(*state.startedAt, now) % 1000);
}

}  // namespace corvane::show
