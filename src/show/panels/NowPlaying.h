#pragma once
// What the now-playing panel says about the show on the customer screen: the photo up, its place in the
// show, and the time played (a repeating show) or left (a single pass). Pure functions over a copy of the
// slideshow controller's published state; any thread.

#include "model/ImageItem.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace corvane::show {

/// The slideshow controller's published values the panel follows.
struct NowPlayingState {
    std::optional<QDateTime> startedAt;
    std::optional<QDateTime> endsAt;  ///< none while the show repeats
    bool inIntro = false;
    std::vector<ImageItem> runningItems;
    int currentIndex = 0;
};

/// The photo at `currentIndex` of the running items; none when the index is outside them.
std::optional<ImageItem> nowPlayingCurrentItem(const NowPlayingState& state);
/// "Welcome sequence" during the intro; "Slideshow" with no running items; else "Photo N of M", N never
/// past M.
QString nowPlayingTitle(const NowPlayingState& state);
/// Seconds truncated toward zero as "%d:%02d", minutes not limited to 59; a negative or non-finite value
/// reads as 0:00.
QString formatElapsed(double seconds);
/// The time label at `now`, read at the last whole-second tick since the start: the time played of a
/// repeating show, or the time left followed by " left" of a single pass (never below 0:00). None before
/// the show has a start.
std::optional<QString> nowPlayingTimeText(const NowPlayingState& state, const QDateTime& now);
/// Milliseconds from `now` to the next whole-second tick since the start (1 to 1000).
int millisecondsToNextTick(const NowPlayingState& state, const QDateTime& now);

}  // namespace corvane::show
