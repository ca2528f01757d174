#include "make/export/ExportRun.h"

#include "make/export/ExportFrames.h"
#include "make/export/ExportTimeline.h"
#include "make/export/Soundtrack.h"
#include "platform/AtomicWrite.h"
#include "platform/AudioDuration.h"
#include "platform/BareName.h"
#include "platform/DataFolders.h"
#include "platform/RegularFile.h"
#include "platform/Text.h"
#include "platform/UnfinishedWrites.h"
#include "render/slideshow/IntroSlide.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <optional>

#include <unistd.h>

namespace corvane::make {

namespace {

constexpr double kShortestFade = 0.1;
constexpr double kShortestSlide = 0.3;
constexpr double kRenderShare = 0.88;
constexpr double kMusicShare = 0.9;

QString upperUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(); }

/// Removes a file of ours; a file already gone is fine.
void discard(const QString& path) {
    if (!path.isEmpty()) QFile::remove(path);
}

/// The welcome slides that play, each with its rendered frame and its hold.
struct Intro {
    std::vector<QImage> images;
    std::vector<double> durations;
    QString song;  ///< the intro song's file; empty when none is set
    double songLength = 0;
};

Intro prepareIntro(const ExportRequest& request, const std::vector<WelcomeSlide>& slides, double fade, QSize size,
                   const slideshow::DurationProbe& probe) {
    Intro intro;
    const AppSettings& settings = request.settings;
    std::optional<double> songLength;
    if (settings.welcomeMusicPath) {
        if (const auto file =
                platform::fileInFolder(platform::DataFolders::musicFolder(), *settings.welcomeMusicPath)) {
            intro.song = *file;
            const double length = probe(*file);
            if (length > 0) songLength = length;
            intro.songLength = std::max(length, 0.0);
        }
    }
    const std::vector<double> durations = fitWelcomeSlideDurations(slides, songLength, fade);
    // A slide that cannot be drawn goes with its own hold, so the slides after it keep theirs.
    for (const slideshow::IntroSlide& slide : slideshow::makeIntroSlides(slides, durations, request.customerName)) {
        if (auto image = renderIntroSlide(slide.content, size)) {
            intro.images.push_back(std::move(*image));
            intro.durations.push_back(slide.duration);
        }
    }
    return intro;
}

std::vector<QString> songList(const AppSettings& settings, double target) {
    if (const auto pinned = settings.chosenTrack()) {
        if (const auto file = pinned->filePath()) return {*file};
        return {};
    }
    if (!settings.musicTracks.empty()) return slideshow::trackFiles(slideshow::planMusic(settings.musicTracks, target));
    if (const auto legacy = settings.firstMusicURL()) return {*legacy};
    return {};
}

/// The photo as the studio knows it, to stand in a sentence: its file name.
QString photoName(const ImageItem& photo) {
    return platform::isolated(photo.filename.isEmpty() ? QFileInfo(photo.originalPath).fileName() : photo.filename);
}

ExportError unreadablePhoto(const ImageItem& photo) {
    return ExportError::exportFailed(QStringLiteral("the photo \"%1\" cannot be read").arg(photoName(photo)));
}

/// Renders the timeline into a silent movie at `path`. Returns false when it stopped at a cancel.
std::expected<bool, ExportError> renderVideo(const ExportTimeline& timeline, QSize size,
                                             const std::vector<ImageItem>& photos, std::vector<QImage> intro,
                                             const QString& path, ExportProgress& progress,
                                             const MovieEncoding& encoding) {
    auto opened = MovieWriter::open(path, size, encoding);
    if (!opened) return std::unexpected(ExportError::writer(opened.error()));
    MovieWriter& writer = **opened;
    FrameComposer composer(size, std::move(intro), photos);
    SegmentCursor cursor(timeline.segments);
    const int total = totalFrameCount(timeline.totalLength());
    QImage frame(size, QImage::Format_RGB32);
    if (frame.isNull()) return std::unexpected(ExportError::writer(QStringLiteral("out of memory")));
    progress.setStatus(QStringLiteral("Rendering video…"));
    if (progress.isCanceled()) return false;
    std::optional<std::size_t> drawnSegment;
    for (int i = 0; i < total; ++i) {
        const double t = double(i) / kExportFps;
        const std::size_t index = cursor.seek(t);
        const Seg& segment = timeline.segments[index];
        std::expected<void, QString> written;
        // Every frame of a hold or a black gap is the picture already converted.
        if (drawnSegment == index && segment.isStill()) {
            written = writer.repeatFrame();
        } else {
            composer.compose(frame, segment, cursor.progress(t));
            if (const auto unreadable = composer.unreadablePhoto())
                return std::unexpected(unreadablePhoto(photos[std::size_t(*unreadable)]));
            written = writer.writeFrame(frame);
            drawnSegment = index;
        }
        if (!written) return std::unexpected(ExportError::writer(written.error()));
        composer.advance(segment);
        if (i % 4 == 0) progress.setProgress(kRenderShare * i / total);
        if (i + 1 < total && progress.isCanceled()) return false;
    }
    if (auto finished = writer.finish(); !finished) return std::unexpected(ExportError::writer(finished.error()));
    return true;
}

/// What the preparation settles before anything is drawn.
struct ExportPlan {
    Intro intro;
    std::vector<QString> songs;
    std::vector<double> songLengths;
    bool introOnOwnSong = false;    ///< the intro plays over its own song, the songs start after it
    std::vector<ImageItem> photos;  ///< the running order, with repeats when fitted to the music
    ExportTimeline timeline;
};

/// Refuses a photo whose files are gone (the display copy stands in for a moved original): its place in the
/// film would be black.
std::expected<void, ExportError> checkPhotosPresent(const std::vector<ImageItem>& photos, ExportProgress& progress) {
    for (const ImageItem& photo : photos) {
        if (progress.isCanceled()) return std::unexpected(ExportError::cancelled());
        if (!platform::isRegularFile(photo.originalPath) && !platform::isRegularFile(photo.displayPath))
            return std::unexpected(
                ExportError::exportFailed(QStringLiteral("the photo \"%1\" is missing").arg(photoName(photo))));
    }
    return {};
}

/// The intro, the songs, the fit to the music and the timeline. A cancel is seen between every step and every
/// song, so a slow song or a long plan never holds it up. Fails with exportFailed for a missing photo,
/// cancelled, or noPhotos for an empty timeline.
std::expected<ExportPlan, ExportError> planExport(const ExportRequest& request, QSize size, ExportProgress& progress,
                                                  const slideshow::DurationProbe& probe,
                                                  const slideshow::RandomIndex& random) {
    if (auto present = checkPhotosPresent(request.photos, progress); !present) return std::unexpected(present.error());
    const AppSettings& settings = request.settings;
    const double fade = std::max(settings.dissolveDuration, kShortestFade);
    const double basePerPhoto = std::max(settings.slideDuration, kShortestSlide);
    const double endFade = std::max(settings.endFadeDuration, slideshow::kShortestEndFade);
    const std::vector<WelcomeSlide> slides =
        request.includeWelcomeSlides ? request.welcomeSlides : std::vector<WelcomeSlide>{};

    ExportPlan plan;
    plan.intro = prepareIntro(request, slides, fade, size, probe);
    if (progress.isCanceled()) return std::unexpected(ExportError::cancelled());
    plan.songs = songList(settings, (fade + basePerPhoto) * double(request.photos.size()));
    double musicLength = 0;
    for (const QString& song : plan.songs) {
        plan.songLengths.push_back(std::max(probe(song), 0.0));
        musicLength += plan.songLengths.back();
        if (progress.isCanceled()) return std::unexpected(ExportError::cancelled());
    }

    // Fit the show to its music: repeats fill a show shorter than the songs, and the photos share the time.
    plan.photos = request.photos;
    double perPhoto = basePerPhoto;
    plan.introOnOwnSong = request.includeWelcomeSlides && settings.welcomeMusicPath.has_value();
    if (musicLength > slideshow::kShortestFittedMusic) {
        double introTime = 0;
        for (double d : plan.intro.durations) introTime += d + 2 * fade;
        if (!plan.intro.images.empty()) introTime += slideshow::kBlackAfterIntro + fade;
        if (plan.introOnOwnSong) introTime = 0;
        const double available = musicLength - slideshow::kMusicKeptForTheEnd - introTime;
        if (available > slideshow::kShortestFittedMusic) {
            if (auto fitted = slideshow::fitPhotos(request.photos, available, settings, fade, false, random)) {
                plan.photos = std::move(fitted->photos);
                perPhoto = fitted->timePerPhoto;
            }
        }
    }
    if (progress.isCanceled()) return std::unexpected(ExportError::cancelled());

    plan.timeline =
        buildSegments(plan.intro.images.size(), plan.intro.durations, int(plan.photos.size()), fade, perPhoto, endFade);
    if (plan.timeline.segments.empty() || !(plan.timeline.totalLength() > 0))
        return std::unexpected(ExportError::noPhotos());
    return plan;
}

/// A new file beside `output` that the final movie is written into before it takes the output's place, under the
/// temporary name of every whole-file write, with the export's `token`. What an export of the same file that was
/// stopped left there goes first: the folder is one the person chose, which no start lists.
std::expected<QString, ExportError> reservePartialFile(const QString& output, const QString& token) {
    platform::removeLeftoversOf(output);
    auto created = platform::createTemporaryBeside(output, 0666, token);
    if (!created) return std::unexpected(ExportError::exportFailed(platform::systemErrorText(created.error())));
    ::close(created->fd);
    return created->path;
}

}  // namespace

QString temporaryMovieName() { return QStringLiteral("velmora-show-") + upperUuid() + QStringLiteral(".mov"); }

std::expected<void, ExportError> runExport(const ExportRequest& request, ExportProgress& progress,
                                           const ExportEnvironment& environment) {
    if (request.photos.empty()) return std::unexpected(ExportError::noPhotos());
    const slideshow::DurationProbe probe = environment.probe ? environment.probe : platform::audioDuration;
    const slideshow::RandomIndex random = environment.random ? environment.random : slideshow::systemRandomIndex();
    const AppSettings& settings = request.settings;
    progress.setProgress(0);
    progress.setStatus(QStringLiteral("Preparing slides…"));

    const QSize size = frameSize(request.quality);
    auto planned = planExport(request, size, progress, probe, random);
    if (!planned) return std::unexpected(planned.error());
    const ExportPlan& plan = *planned;
    const ExportTimeline& timeline = plan.timeline;
    const double total = timeline.totalLength();

    // The destination's folder is tried before minutes of rendering, and the new movie goes there under a
    // name of its own until it is complete. Should the export be killed, the next start removes both files.
    const QString temporaryFolder =
        environment.temporaryFolder.isEmpty() ? QDir::tempPath() : environment.temporaryFolder;
    const QString movie = QDir(temporaryFolder).filePath(temporaryMovieName());
    const platform::UnfinishedWrite unfinished =
        platform::UnfinishedWrite::begin({QFileInfo(request.outputPath).path()}, {movie});
    auto partial = reservePartialFile(request.outputPath, unfinished.token());
    if (!partial) return std::unexpected(partial.error());
    const auto cleanUp = [&] {
        discard(movie);
        discard(*partial);
    };

    const auto rendered =
        renderVideo(timeline, size, plan.photos, plan.intro.images, movie, progress, environment.encoding);
    if (!rendered) {
        cleanUp();
        return std::unexpected(rendered.error());
    }
    if (!*rendered || progress.isCanceled()) {
        cleanUp();
        return std::unexpected(ExportError::cancelled());
    }

    progress.setStatus(QStringLiteral("Adding music…"));
    progress.setProgress(kMusicShare);
    const QString introSong = plan.introOnOwnSong ? plan.intro.song : QString();
    const std::vector<AudioClip> clips =
        planSoundtrack(plan.songs, plan.songLengths, introSong, plan.intro.songLength, timeline.introLength, total);
    auto written = writeWithSoundtrack(movie, *partial, clips, MusicFade::forMovie(total, settings.endFadeDuration));
    // On the disk before it takes the chosen file's place, and named lastingly.
    if (written)
        if (auto placed = platform::placeWritten(*partial, request.outputPath); !placed)
            written = std::unexpected(platform::systemErrorText(placed.error()));
    cleanUp();
    if (!written) return std::unexpected(ExportError::exportFailed(written.error()));
    progress.setProgress(1.0);
    progress.setStatus(QStringLiteral("Done"));
    return {};
}

}  // namespace corvane::make
