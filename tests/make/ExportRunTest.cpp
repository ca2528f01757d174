#include "ExportFixture.h"
#include "MovieProbe.h"
#include "make/export/ExportRun.h"
#include "make/export/SlideshowExporter.h"
#include "jobs/Job.h"
#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "support/DiskFaults.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>

#include <cmath>
#include <unistd.h>

namespace corvane::test {
namespace {

using make::ExportError;
using make::ExportProgress;

/// Records what the run reports; asks to cancel once `cancelAfter` progress values arrived.
struct RecordedProgress : ExportProgress {
    QStringList statuses;
    std::vector<double> values;
    int cancelAfter = -1;
    void setStatus(const QString& text) override { statuses << text; }
    void setProgress(double share) override { values.push_back(share); }
    bool isCanceled() const override { return cancelAfter >= 0 && int(values.size()) >= cancelAfter; }
};

double rms(const std::vector<float>& sound, double from, double to) {
    double sum = 0;
    const auto a = std::size_t(from * 48000), b = std::min(sound.size(), std::size_t(to * 48000));
    for (std::size_t i = a; i < b; ++i) sum += double(sound[i]) * sound[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0;
}

/// Sign changes per second between `from` and `to`: twice the pitch of a sine.
double crossingsPerSecond(const std::vector<float>& sound, double from, double to) {
    int crossings = 0;
    const auto a = std::size_t(from * 48000), b = std::min(sound.size(), std::size_t(to * 48000));
    for (std::size_t i = a + 1; i < b; ++i) crossings += (sound[i - 1] < 0) != (sound[i] < 0);
    return crossings / (to - from);
}

bool near(QRgb pixel, QColor expected, int tolerance = 10) {
    return std::abs(qRed(pixel) - expected.red()) <= tolerance &&
           std::abs(qGreen(pixel) - expected.green()) <= tolerance &&
           std::abs(qBlue(pixel) - expected.blue()) <= tolerance;
}

class ExportRun : public ExportFixture {};

TEST_F(ExportRun, shortHdShowWithIntroSongAndSong) {
    // One welcome slide over a 6 s intro song at 440 Hz: its hold is fitted to 2 s, so the intro ends at 6 s;
    // then the two photos and a 5 s song at 880 Hz, cut at the end of the 10 s movie.
    song("intro.wav", 440, 6);
    song("song.wav", 880, 5);
    const QString output = m_outputs + "/Show.mp4";
    make::ExportRequest request = plainShow(output);
    request.settings.welcomeMusicPath = "intro.wav";
    MusicTrack track;
    track.filename = "song.wav";
    track.duration = 5;
    request.settings.musicTracks = {track};
    WelcomeSlide notice;
    notice.kind = WelcomeSlide::Kind::notice;
    request.welcomeSlides = {notice};
    request.includeWelcomeSlides = true;

    RecordedProgress progress;
    const auto result = make::runExport(request, progress, environment());
    ASSERT_TRUE(result) << result.error().description().toStdString();
    EXPECT_EQ(progress.statuses, (QStringList{"Preparing slides…", "Rendering video…", "Adding music…", "Done"}));
    EXPECT_EQ(progress.values.front(), 0);
    EXPECT_EQ(progress.values.back(), 1.0);
    EXPECT_NEAR(progress.values[progress.values.size() - 3], 0.88 * 296 / 300, 1e-9);

    const MovieInfo info = probeMovie(output);
    EXPECT_EQ(info.streams, 2);
    EXPECT_EQ(info.videoCodec, "h264");
    EXPECT_EQ(info.profile, "High");
    EXPECT_EQ(QSize(info.width, info.height), QSize(1920, 1080));
    EXPECT_EQ(info.fpsNum / std::max(info.fpsDen, 1), 30);
    EXPECT_TRUE(info.bt709);
    EXPECT_NEAR(info.videoFrames, 300, 1);
    EXPECT_NEAR(info.duration, 10.0, 1.0 / 30 + 0.03);
    EXPECT_EQ(info.audioCodec, "aac");
    EXPECT_EQ(info.sampleRate, 48000);
    EXPECT_EQ(info.channels, 2);
    EXPECT_LT(info.topBoxes.indexOf("moov"), info.topBoxes.indexOf("mdat")) << info.topBoxes.join(' ').toStdString();
    EXPECT_EQ(leftovers({"Show.mp4"}), QStringList());

    // Frame 0 is black; mid cross-fade (7.5 s) the blue portrait lies at half over the red landscape.
    const QImage first = decodedFrame(output, 0);
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(near(first.pixel(960, 540), Qt::black, 6));
    const QImage blend = decodedFrame(output, 225);
    ASSERT_FALSE(blend.isNull());
    EXPECT_TRUE(near(blend.pixel(960, 540), QColor(125, 30, 125))) << std::hex << blend.pixel(960, 540);
    EXPECT_TRUE(near(blend.pixel(200, 540), QColor(220, 30, 30))) << std::hex << blend.pixel(200, 540);

    // The intro song's pitch until 6 s, the song's after; the music falls over the last 1.5 s.
    const std::vector<float> sound = decodedSound(output);
    EXPECT_NEAR(crossingsPerSecond(sound, 4.5, 5.5), 880, 40);
    EXPECT_NEAR(crossingsPerSecond(sound, 6.5, 7.5), 1760, 60);
    const double full = rms(sound, 7.9, 8.3);
    EXPECT_GT(full, 0.25);
    EXPECT_LT(rms(sound, 9.0, 9.2), 0.75 * full);
    EXPECT_LT(rms(sound, 9.6, 9.8), 0.3 * full);
}

TEST_F(ExportRun, noSongMeansNoSoundAndAnExistingFileIsReplaced) {
    const QString output = m_outputs + "/Show.mp4";
    writeFile(output, "an older movie");
    RecordedProgress progress;
    ASSERT_TRUE(make::runExport(plainShow(output), progress, environment()));
    const MovieInfo info = probeMovie(output);
    EXPECT_EQ(info.streams, 1);
    EXPECT_FALSE(info.hasAudio);
    EXPECT_NEAR(info.videoFrames, 150, 1);
    EXPECT_EQ(leftovers({"Show.mp4"}), QStringList());
}

TEST_F(ExportRun, failuresAndCancelLeaveNothingBehindAndTheOldFileAsItWas) {
    const QString output = m_outputs + "/Show.mp4";
    writeFile(output, "an older movie");
    // A destination whose folder cannot be written: a file where the folder should be, and (not as root,
    // which may write anywhere) a folder without write permission.
    writeFile(root() + "/blocker", "x");
    QStringList unwritable{root() + "/blocker/Show.mp4"};
    if (::geteuid() != 0) {
        QDir().mkpath(root() + "/locked");
        QFile::setPermissions(root() + "/locked", QFile::ReadOwner | QFile::ExeOwner);
        unwritable << root() + "/locked/Show.mp4";
    }
    for (const QString& path : unwritable) {
        RecordedProgress progress;
        const auto result = make::runExport(plainShow(path), progress, environment());
        ASSERT_FALSE(result) << path.toStdString();
        EXPECT_EQ(result.error().kind, ExportError::Kind::exportFailed);
        EXPECT_TRUE(result.error().description().startsWith("The export failed: "));
        EXPECT_EQ(leftovers({"Show.mp4"}), QStringList());
    }

    // The writer cannot start: the encoder refuses its settings.
    make::ExportEnvironment broken = environment();
    broken.encoding.preset = "no-such-preset";
    RecordedProgress refused;
    const auto writer = make::runExport(plainShow(output), refused, broken);
    ASSERT_FALSE(writer);
    EXPECT_EQ(writer.error().kind, ExportError::Kind::writer);
    EXPECT_TRUE(writer.error().description().startsWith("Couldn't start the video writer: "));

    // A cancel in the middle of the render pass.
    RecordedProgress cancelling;
    cancelling.cancelAfter = 5;
    EXPECT_EQ(make::runExport(plainShow(output), cancelling, environment()), std::unexpected(ExportError::cancelled()));
    EXPECT_EQ(cancelling.statuses.back(), "Rendering video…");

    EXPECT_EQ(readFile(output), "an older movie");
    EXPECT_EQ(leftovers({"Show.mp4"}), QStringList());
}

// The movie is on the disk before it takes the chosen file's place: a disk that does not take it fails the export,
// leaving the older file as it was. What an export of the same file that was killed left beside it goes with the next
// export of that file; another file's stays.
TEST_F(ExportRun, theMovieTakesItsNameOnlyOnceOnTheDiskAndClearsWhatAKilledExportOfItLeft) {
    const QString output = m_outputs + "/Show.mp4";
    writeFile(output, "an older movie");
    {
        const FlushesRefusedIn refused(m_outputs);
        RecordedProgress progress;
        const auto result = make::runExport(plainShow(output), progress, environment());
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().kind, ExportError::Kind::exportFailed);
    }
    EXPECT_EQ(readFile(output), "an older movie");
    EXPECT_EQ(leftovers({"Show.mp4"}), QStringList());

    const auto temporaryOf = [](const QString& path) {
        return QFileInfo(platform::temporaryPathBeside(path)).fileName();
    };
    const QString another = temporaryOf(m_outputs + "/Other.mp4");
    for (const QString& name :
         {temporaryOf(output), QStringLiteral(".Show.mp4-0F8FAD5B-D9CB-469F-A165-70867728950E.part"), another})
        writeFile(m_outputs + u'/' + name, "the start of a movie");
    RecordedProgress progress;
    ASSERT_TRUE(make::runExport(plainShow(output), progress, environment()));
    EXPECT_EQ(leftovers({"Show.mp4", another}), QStringList());
}

TEST_F(ExportRun, exporterPublishesItsStateAndTakesACancel) {
    make::SlideshowExporter exporter;
    QSignalSpy exporting(&exporter, &make::SlideshowExporter::isExportingChanged);

    // No photos: an answer at once, nothing published.
    std::optional<make::ExportResult> result;
    exporter.exportShow({}, [&](make::ExportResult r) { result = r; });
    EXPECT_EQ(result, std::unexpected(ExportError::noPhotos()));
    EXPECT_EQ(exporting.count(), 0);
    EXPECT_EQ(exporter.statusText(), "");

    const QString output = m_outputs + "/Show.mp4";
    result.reset();
    exporter.exportShow(
        plainShow(output), [&](make::ExportResult r) { result = r; }, environment());
    EXPECT_TRUE(exporter.isExporting());
    exporter.job()->finish();
    ASSERT_TRUE(result && *result);
    EXPECT_FALSE(exporter.isExporting());
    EXPECT_EQ(exporter.progress(), 1.0);
    EXPECT_EQ(exporter.statusText(), "Done");
    EXPECT_EQ(exporting.count(), 2);

    // A cancel asked right after the start stops the render before its first frame.
    const QByteArray written = readFile(output);
    result.reset();
    exporter.exportShow(
        plainShow(output), [&](make::ExportResult r) { result = r; }, environment());
    exporter.cancel();
    exporter.job()->finish();
    EXPECT_EQ(result, std::unexpected(ExportError::cancelled()));
    EXPECT_FALSE(exporter.isExporting());
    EXPECT_EQ(readFile(output), written);
    EXPECT_EQ(leftovers({"Show.mp4"}), QStringList());
}

TEST_F(ExportRun, destroyingTheExporterStopsItsExport) {
    std::optional<make::ExportResult> result;
    {
        make::SlideshowExporter exporter;
        exporter.exportShow(
            plainShow(m_outputs + "/Show.mp4"), [&](make::ExportResult r) { result = r; }, environment());
    }
    EXPECT_FALSE(result);
    EXPECT_EQ(leftovers(), QStringList());
}

TEST_F(ExportRun, aCancelWhileTheSongsAreMeasuredStopsBeforeAnythingIsMade) {
    const QString output = m_outputs + "/Show.mp4";
    writeFile(output, "an older movie");
    make::ExportRequest request = plainShow(output);
    // Two songs of 3 s each cover the 4 s the plan asks for.
    request.settings.musicTracks = {MusicTrack{}, MusicTrack{}};
    request.settings.musicTracks[0].filename = "a.mp3";
    request.settings.musicTracks[1].filename = "b.mp3";
    for (MusicTrack& track : request.settings.musicTracks) track.duration = 3;
    RecordedProgress progress;
    make::ExportEnvironment measuring = environment();
    int measured = 0;
    measuring.probe = [&](const QString&) {
        ++measured;
        progress.cancelAfter = 0;  // the person cancels while the first song is measured
        return 3600.0;
    };
    EXPECT_EQ(make::runExport(request, progress, measuring), std::unexpected(ExportError::cancelled()));
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(progress.statuses, QStringList{"Preparing slides…"});
    EXPECT_EQ(readFile(output), "an older movie");
    EXPECT_EQ(leftovers({"Show.mp4"}), QStringList());
}

TEST_F(ExportRun, aSongThatClaimsAWeekIsExportedForTheSecondsItHolds) {
    ASSERT_TRUE(QFile::copy(sourceDir() + "/fixtures/songs/claims-a-week.mp3",
                            platform::DataFolders::musicFolder() + "/week.mp3"));
    const QString output = m_outputs + "/Show.mp4";
    make::ExportRequest request = plainShow(output);
    request.settings.musicPath = "week.mp3";
    RecordedProgress progress;
    progress.cancelAfter = 200;  // a film of the week would end here, cancelled; the 5 s show needs 40 values
    const auto result = make::runExport(request, progress, environment());
    ASSERT_TRUE(result) << result.error().description().toStdString();
    const MovieInfo info = probeMovie(output);
    EXPECT_NEAR(info.videoFrames, 150, 1);
    EXPECT_TRUE(info.hasAudio);
}

TEST_F(ExportRun, aPhotoThatCannotBeHadIsRefusedAndNoFilmIsLeft) {
    enum class Damage { originalGone, bothGone, notAPicture };
    const struct Row {
        const char* what;
        Damage damage;
        std::optional<QString> error;  // none: the display copy stands in and the film is made
    } rows[] = {
        {"the original moved away", Damage::originalGone, std::nullopt},
        {"both files gone", Damage::bothGone, "The export failed: the photo \"\u2068blue.jpg\u2069\" is missing"},
        {"a file that is no picture", Damage::notAPicture,
         "The export failed: the photo \"\u2068blue.jpg\u2069\" cannot be read"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString output = m_outputs + "/Show.mp4";
        QFile::remove(output);
        make::ExportRequest request = plainShow(output);
        ImageItem& blue = request.photos[1];
        blue.displayPath = root() + "/display/blue.jpg";
        writeFile(blue.displayPath, readFile(blue.originalPath));
        switch (row.damage) {
            case Damage::originalGone:
                QFile::remove(blue.originalPath);
                break;
            case Damage::bothGone:
                QFile::remove(blue.originalPath);
                QFile::remove(blue.displayPath);
                break;
            case Damage::notAPicture:
                writeFile(blue.originalPath, "not a picture");
                writeFile(blue.displayPath, "not a picture");
                break;
        }

        make::SlideshowExporter exporter;
        std::optional<make::ExportResult> result;
        exporter.exportShow(
            request, [&](make::ExportResult r) { result = r; }, environment());
        exporter.job()->finish();
        ASSERT_TRUE(result);
        EXPECT_FALSE(exporter.isExporting());
        if (!row.error) {
            EXPECT_TRUE(*result);
            EXPECT_TRUE(QFile::exists(output));
            continue;
        }
        ASSERT_FALSE(*result);
        EXPECT_EQ(result->error().description(), *row.error);
        EXPECT_FALSE(QFile::exists(output));
        EXPECT_EQ(leftovers(), QStringList());
        // Missing files are found before a frame is made.
        if (row.damage == Damage::bothGone) {
            EXPECT_EQ(exporter.statusText(), "Preparing slides…");
        }
    }
}

}  // namespace
}  // namespace corvane::test
