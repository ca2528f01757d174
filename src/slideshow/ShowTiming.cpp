/*
 * Works out the whole timetable of a show: intro, photos, time per photo, end fade and playlist.
 * timeShow sizes the intro first, because an intro without its own music uses up part of the
 * show's music. It then tries to fit a single pass to the songs through fitPhotos, and a show that
 * is not fitted keeps the requested timing and gets a playlist that may loop. songList serves both
 * cases.
 */
#include "slideshow/ShowTiming.h"

#include "platform/BareName.h"
#include "platform/DataFolders.h"

#include <algorithm>
#include <cmath>

namespace corvane::slideshow {

namespace {
// Lower limit on the time per photo from which a manual fit derives its slide count; the fitted
// time itself has other limits.
constexpr double kShortestManualFitSlide = 3.0;
constexpr double kLoopMargin = 2.0;

double hold(double seconds) { return std::max(seconds, kShortestHold); }

// Each photo takes its hold, raised to the shortest allowed, plus one fade.
double photosLength(std::size_t count, double fade, double timePerPhoto) {
    return double(count) * (fade + hold(timePerPhoto));
}

/// Steps 8 (the song list of a fit) and 19 (the playlist without one) differ only in where the handed-over
/// song stands and which target the plan gets.
std::vector<QString> songList(const ShowRequest& request, const AppSettings& settings, double planTarget,
                              bool handedOverFirst) {
    // A chosen track without a usable file name does not stop the search: the next source is
    // tried. A music list that is not empty does end it, even if its plan comes out empty.
    const std::optional<MusicTrack> pinned = settings.chosenTrack();
    std::optional<QString> pinnedFile = pinned ? pinned->filePath() : std::nullopt;
    if (handedOverFirst && request.musicFile) return {*request.musicFile};
    if (pinnedFile) return {*pinnedFile};
    if (!handedOverFirst && request.musicFile) return {*request.musicFile};
    if (!settings.musicTracks.empty()) return trackFiles(planMusic(settings.musicTracks, planTarget));
    if (const std::optional<QString> legacy = settings.firstMusicURL()) return {*legacy};
    return {};
}
}  // namespace

std::optional<FittedPhotos> fitPhotos(const std::vector<ImageItem>& photos, double available,
                                      const AppSettings& settings, double fade, bool songHandedOver,
                                      const RandomIndex& random) {
    // The larger of the two automatic limits is used, so swapped settings still give the longest
    // time.
    const double perSlide = songHandedOver ? std::max(settings.autoMinPerSlide, settings.autoMaxPerSlide)
                                           : std::max(settings.slideDuration, kShortestManualFitSlide);
    const double quotient = available / (fade + perSlide);
    // Rounding up keeps a handed-over song from needing more than the longest time: 95 s at 9 s
    // plus a 1 s fade gives 9.5, so 10 slides of 8.5 s. A manual fit takes the nearest count, so
    // its time may land on either side of the setting.
    const double count = songHandedOver ? std::ceil(quotient) : std::round(quotient);
    // Compared before any conversion: a count this large may not fit an integer.
    if (!std::isfinite(count) || (count > double(photos.size()) && count > double(kMostPlannedSlides)))
        return std::nullopt;
    FittedPhotos fitted;
    // A count of zero or less, as when the intro outlasts the music, adds nothing and keeps all
    // photos.
    fitted.photos = fillWithRepeats(photos, count > 0 ? std::size_t(count) : 0, random);
    // Divides by the resulting list's size, which exceeds the count when there are more photos
    // than it asks for. The photos must not be empty; timeShow checks that before calling.
    fitted.timePerPhoto =
        std::clamp(available / double(fitted.photos.size()) - fade, kShortestFittedPhoto, kLongestFittedPhoto);
    return fitted;
}

ShowTiming timeShow(const ShowRequest& request, const AppSettings& settings, const DurationProbe& probe,
                    const RandomIndex& random) {
    ShowTiming timing;
    timing.fade = settings.dissolveDuration;
    timing.endFade = std::max(settings.endFadeDuration, kShortestEndFade);
    const double fade = timing.fade;
    const std::size_t photoCount = request.photos.size();

    // The intro: fitted to the welcome song when it opens.
    const std::optional<QString> welcomeSong =
        settings.welcomeMusicPath
            ? platform::fileInFolder(platform::DataFolders::musicFolder(), *settings.welcomeMusicPath)
            : std::nullopt;
    std::optional<double> welcomeLength;
    if (!request.welcomeSlides.empty() && welcomeSong) {
        const double length = probe(*welcomeSong);
        // A length of 0 means the file did not open, so the intro is sized without a song length.
        if (length > 0) welcomeLength = length;
    }
    timing.introDurations = fitWelcomeSlideDurations(request.welcomeSlides, welcomeLength, fade);
    if (!timing.introDurations.empty()) {
        for (double d : timing.introDurations) timing.introTime += d + 2 * fade;
        timing.introTime += kBlackAfterIntro + fade;
    }
    // A set welcome song whose name is not a usable file name counts as a missing file: the intro stays off the
    // show's music and plays in silence.
    timing.hasWelcomeMusic = timing.introTime > 0.5 && settings.welcomeMusicPath.has_value();
    if (timing.hasWelcomeMusic) timing.welcomeSong = welcomeSong;
    // An intro with its own welcome music takes nothing from the show's songs; otherwise its time
    // is counted against them.
    timing.introCounted = timing.hasWelcomeMusic ? 0 : timing.introTime;

    timing.photos = request.photos;
    timing.timePerPhoto = request.timePerPhoto.value_or(settings.slideDuration);

    // Only a single pass is fitted: always for a manual show, and for an Auto show that handed a song over.
    std::vector<QString> fittedSongs;
    if (request.singlePass && (!request.timePerPhoto || request.musicFile) && photoCount > 0) {
        // The fitted time is not known yet, so the songs are planned for the photos at the set
        // slide duration.
        const double planTarget =
            timing.introCounted + timing.endFade + photosLength(photoCount, fade, settings.slideDuration);
        fittedSongs = songList(request, settings, planTarget, true);
        const double music = musicDuration(fittedSongs, settings, probe);
        if (!fittedSongs.empty() && music > kShortestFittedMusic) {
            // What the photos may fill: the music less the part kept for the end and any intro
            // that plays over it.
            const double available = music - kMusicKeptForTheEnd - timing.introCounted;
            if (auto fitted =
                    fitPhotos(request.photos, available, settings, fade, request.musicFile.has_value(), random)) {
                timing.fitted = true;
                timing.photos = std::move(fitted->photos);
                timing.timePerPhoto = fitted->timePerPhoto;
            }
        }
    }

    const double showTotal = timing.introCounted + photosLength(photoCount, fade, timing.timePerPhoto) + timing.endFade;
    if (request.singlePass)
        timing.endsAfter = timing.introTime + photosLength(photoCount, fade, timing.timePerPhoto) + timing.endFade;

    if (timing.fitted) {
        timing.playlist = std::move(fittedSongs);
        timing.loopPlaylist = false;
    } else {
        // The list is chosen again because here the chosen song comes before a handed-over one,
        // the reverse of the fit.
        timing.playlist = songList(request, settings, showTotal, false);
        // A single pass loops its songs only when they fall more than 2 s short: for a 100 s show,
        // 98 s of music plays once and 97 s loops. A repeating show loops without its songs being
        // measured.
        timing.loopPlaylist =
            !request.singlePass || musicDuration(timing.playlist, settings, probe) + kLoopMargin < showTotal;
    }
    return timing;
}

}  // namespace corvane::slideshow
