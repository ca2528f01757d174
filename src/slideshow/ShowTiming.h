#pragma once
// The one set of rules that fits a single-pass slideshow to its music: the intro's length, which songs play,
// how much time the photos get, how many slides the show needs and how photos repeat to make them, how long
// each photo stays, the end fade and the end time, and the playlist the music starts with. Pure computation
// on values; the only outside inputs are the song-length probe and the random source. Any thread.

#include "model/AppSettings.h"
#include "model/ImageItem.h"
#include "model/WelcomeSlide.h"
#include "slideshow/MusicPlan.h"
#include "slideshow/PhotoRepeats.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace corvane::slideshow {

/// Rules every user of the show timing shares: a photo or slide is held at least this long, the intro ends with
/// this much black, and a fitted show leaves this much of its music for the end.
inline constexpr double kShortestHold = 0.1;
inline constexpr double kBlackAfterIntro = 1.0;
inline constexpr double kMusicKeptForTheEnd = 5.0;
/// The end fade is never shorter than this.
inline constexpr double kShortestEndFade = 0.5;
/// Music this long or shorter is not fitted to; a fitted photo stays between these lengths.
inline constexpr double kShortestFittedMusic = 10.0;
inline constexpr double kShortestFittedPhoto = 1.0;
inline constexpr double kLongestFittedPhoto = 30.0;
/// A fit never repeats photos to more slides than this: over eight hours of the shortest slides a manual fit
/// plans, longer than any viewing. Music that would need more (a song file whose stated length is absurd) is
/// not fitted to.
inline constexpr std::size_t kMostPlannedSlides = 10'000;

/// What the Show screen hands to a show.
struct ShowRequest {
    std::vector<ImageItem> photos;            ///< the running order
    std::optional<double> timePerPhoto;       ///< from the Auto plan; none for a manual show
    bool singlePass = true;                   ///< false: repeat until stopped
    std::optional<QString> musicFile;         ///< the Auto plan's song (a file in the music folder)
    std::vector<WelcomeSlide> welcomeSlides;  ///< the welcome slides that will play, in order
};

/// How a show is timed, and the music it starts with.
struct ShowTiming {
    std::vector<ImageItem> photos;       ///< the running order, lengthened with repeats when fitted
    double timePerPhoto = 0;             ///< seconds a photo stays after its cross-fade
    double fade = 0;                     ///< F: the cross-fade used in the arithmetic
    double endFade = 0;                  ///< the final fade to black and of the music
    std::vector<double> introDurations;  ///< one per welcome slide, fitted to the welcome song
    double introTime = 0;                ///< Σ(d + 2F) + 1 + F; 0 without slides
    /// The intro plays over its own song (set, and intro slides play); the show's songs start as it ends.
    bool hasWelcomeMusic = false;
    std::optional<QString> welcomeSong;  ///< that song's file; none when its stored name is no usable file name
    double introCounted = 0;             ///< intro time that eats into the show's music
    bool fitted = false;                 ///< the photos were fitted to the song list
    std::vector<QString> playlist;       ///< the show's songs, in play order (may be empty: silence)
    bool loopPlaylist = false;           ///< the songs start again after the last
    std::optional<double> endsAfter;     ///< seconds from the start to the end of a single pass
};

/// Times a show for the on-screen player. `probe` opens the welcome song and songs without a stored length;
/// `random` places the repeats. Never fails: absurd settings give an unfitted show.
ShowTiming timeShow(const ShowRequest& request, const AppSettings& settings, const DurationProbe& probe,
                    const RandomIndex& random);

/// The photos of a show fitted into `available` seconds of music, and how long each stays.
struct FittedPhotos {
    std::vector<ImageItem> photos;  ///< the running order, lengthened with repeats to the slide count
    double timePerPhoto = 0;        ///< available / slides − fade, between the fitted bounds
};

/// Fits `photos` (not empty) into `available` seconds. The slide count is A / (F + max(S, 3)) to the nearest
/// whole number for a manual show, or A / (F + max(min, max)) rounded up when a song was handed over; fewer
/// photos than that are lengthened with fillWithRepeats, more are all kept. None when the count is not a
/// number of slides a show can hold: not finite, or more than both the photos and kMostPlannedSlides.
std::optional<FittedPhotos> fitPhotos(const std::vector<ImageItem>& photos, double available,
                                      const AppSettings& settings, double fade, bool songHandedOver,
                                      const RandomIndex& random);

}  // namespace corvane::slideshow
