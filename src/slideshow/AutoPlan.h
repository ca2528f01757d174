#pragma once
// The Auto plan: with the studio's Auto setting on, a show is timed to one song. The plan picks the song and
// the time each photo stays so that the photos fill it, or says why it cannot. Also the length of a show under
// manual timing, shown beside the music list. Pure functions over the settings; computed afresh whenever
// asked, nothing kept. Any thread.

#include "model/AppSettings.h"
#include "model/MusicTrack.h"
#include "model/WelcomeSlide.h"
#include "slideshow/MusicPlan.h"

#include <cstddef>
#include <vector>

namespace corvane::slideshow {

struct AutoPlan {
    enum class Kind {
        ready,    ///< play `song`, each photo `perSlide` seconds before its cross-fade
        tooLong,  ///< even at the shortest time per photo the photos fit no song that may be used
        noMusic,  ///< no usable song, or no photos
    };
    Kind kind = Kind::noMusic;
    MusicTrack song;
    double perSlide = 0;
    /// The song is longer than the photos fill at the longest time per photo: photos repeat to fill it.
    bool fadesEarly = false;
};

/// The plan for `photoCount` photos with `introSlides` playing before them (none when the welcome slides are
/// off). Only the chosen song is considered when there is one; otherwise the shortest song the photos fit
/// between the shortest and longest time per photo, else the shortest longer one at the longest time. When
/// no listed song is longer than 0.1 s, the fallback music file is opened with `probe` (a length of 0 counts
/// as a file that does not open).
AutoPlan makeAutoPlan(std::size_t photoCount, const AppSettings& settings, const std::vector<WelcomeSlide>& introSlides,
                      const DurationProbe& probe);

/// Seconds of a manually timed show: N × (max(S, 0.1) + D), plus Σ(d + D) + 1 over `introSlides` when any
/// play. Looks at no song and not at the welcome song.
double showLengthEstimate(std::size_t photoCount, const AppSettings& settings,
                          const std::vector<WelcomeSlide>& introSlides);

}  // namespace corvane::slideshow
