// Times the slideshow video export of a show of generated 24-megapixel photos against the ffmpeg command line
// making the same film (each photo fitted to 1920 × 1080 on black, faded in, cross-faded, faded out at the
// end) with the same encoder settings (libx264, the same preset, High profile, yuv420p, the same bit rate, a
// key frame at least every 30 frames, BT.709 limited range, 30 frames a second, moov first), in the same
// run, and prints the medians and spreads of both and their ratio.
//
//   bench_export [--count N] [--reps R] [--fade F] [--hold P] [--photos FOLDER]
//
// The reference decodes and scales each JPEG once (one still input per photo, repeated by the loop filter)
// and joins them with xfade; "-loop 1" would decode every photo again for every frame. Neither side adds
// music. The two sides alternate which runs first.

#include "BenchPhotos.h"
#include "BenchStats.h"
#include "make/export/ExportRun.h"
#include "make/export/MovieWriter.h"
#include "store/photos/Allocator.h"
#include "store/photos/Vips.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

using corvane::bench::Samples;
using namespace corvane::make;

struct Show {
    QStringList paths;
    double fade = 1;
    double hold = 2;
    double endFade = 1;
    QString encoderPreset = MovieEncoding().preset;
};

struct QuietProgress : ExportProgress {
    void setStatus(const QString&) override {}
    void setProgress(double) override {}
    bool isCanceled() const override { return false; }
};

double timeExport(const Show& show, const QString& output, const QString& temporary) {
    ExportRequest request;
    for (const QString& path : show.paths) {
        corvane::ImageItem item;
        item.originalPath = path;
        request.photos.push_back(item);
    }
    request.settings.dissolveDuration = show.fade;
    request.settings.slideDuration = show.hold;
    request.settings.endFadeDuration = show.endFade;
    request.settings.musicTracks.clear();
    request.settings.musicPath.reset();
    request.settings.welcomeMusicPath.reset();
    request.outputPath = output;
    ExportEnvironment environment;
    environment.temporaryFolder = temporary;
    environment.encoding.preset = show.encoderPreset;
    QuietProgress progress;
    QElapsedTimer timer;
    timer.start();
    const auto result = runExport(request, progress, environment);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!result) QTextStream(stderr) << "export failed: " << result.error().description() << "\n";
    return result ? seconds : -1;
}

/// The ffmpeg arguments for the same film: clip k lasts F + P + F (the last F + P + E), consecutive clips
/// overlap by F in an xfade, the first fades in from black and the whole fades out over E.
QStringList ffmpegArguments(const Show& show, const QString& output) {
    const int n = int(show.paths.size());
    const auto number = [](double v) { return QString::number(v, 'f', 4); };
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-y"};
    for (const QString& path : show.paths)
        arguments << "-framerate"
                  << "30"
                  << "-i" << path;
    QStringList graph;
    double length = 0;
    for (int k = 0; k < n; ++k) {
        const double clip = k + 1 < n ? 2 * show.fade + show.hold : show.fade + show.hold + show.endFade;
        const int frames = int(std::lround(clip * 30));
        graph << QStringLiteral(
                     "[%1:v]scale=1920:1080:force_original_aspect_ratio=decrease:flags=bicubic,"
                     "pad=1920:1080:(ow-iw)/2:(oh-ih)/2:black,setsar=1,format=yuv420p,"
                     "loop=loop=%2:size=1:start=0,setpts=N/(30*TB)[c%1]")
                     .arg(k)
                     .arg(frames - 1);
        if (k == 0) {
            graph << QStringLiteral("[c0]fade=t=in:st=0:d=%1[j0]").arg(number(show.fade));
            length = clip;
        } else {
            graph << QStringLiteral("[j%1][c%2]xfade=transition=fade:duration=%3:offset=%4[j%2]")
                         .arg(k - 1)
                         .arg(k)
                         .arg(number(show.fade), number(length - show.fade));
            length += clip - show.fade;
        }
    }
    graph << QStringLiteral("[j%1]fade=t=out:st=%2:d=%3,scale=out_color_matrix=bt709:out_range=tv,format=yuv420p[v]")
                 .arg(n - 1)
                 .arg(number(length - show.endFade), number(show.endFade));
    arguments << "-filter_complex" << graph.join(';') << "-map"
              << "[v]"
              << "-c:v"
              << "libx264"
              << "-preset" << show.encoderPreset << "-profile:v"
              << "high"
              << "-b:v" << QString::number(MovieEncoding::bitRate(QSize(1920, 1080))) << "-g"
              << "30"
              << "-r"
              << "30"
              << "-colorspace"
              << "bt709"
              << "-color_primaries"
              << "bt709"
              << "-color_trc"
              << "bt709"
              << "-color_range"
              << "tv"
              << "-movflags"
              << "+faststart" << output;
    return arguments;
}

double timeFfmpeg(const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("ffmpeg"), arguments);
    const bool ok =
        process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ok ? timer.nsecsElapsed() / 1e9 : -1;
}

}  // namespace

int main(int argc, char** argv) {
    // As the application does, before any thread exists: libvips changes the environment as it starts.
    corvane::memory::boundAllocator();
    corvane::imaging::startVips();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({"count", "Number of photos (at least 2).", "N", "30"});
    parser.addOption({"reps", "Repetitions of each side (at least 1).", "R", "3"});
    parser.addOption({"fade", "Cross-fade F in seconds.", "F", "1"});
    parser.addOption({"hold", "Time per photo P in seconds.", "P", "2"});
    parser.addOption({"photos", "Folder of the generated source photos.", "FOLDER",
                      corvane::bench::cacheFolder(QStringLiteral("photos-24mp"))});
    parser.process(app);
    Show show;
    const int count = std::max(2, parser.value("count").toInt());
    const int reps = std::max(1, parser.value("reps").toInt());
    show.fade = std::max(0.1, parser.value("fade").toDouble());
    show.hold = std::max(0.3, parser.value("hold").toDouble());
    show.paths = corvane::bench::preparePhotos(parser.value("photos"), count);
    corvane::bench::warmPageCache(show.paths);

    QTemporaryDir scratch;
    const QString ours = scratch.filePath("export.mp4");
    const QString theirs = scratch.filePath("ffmpeg.mp4");
    const QStringList arguments = ffmpegArguments(show, theirs);
    const auto clean = [&] {
        QFile::remove(ours);
        QFile::remove(theirs);
    };
    Samples exportSeconds;
    Samples ffmpegSeconds;
    const bool ok = corvane::bench::alternate(
        reps, [&] { return timeExport(show, ours, scratch.path()); }, [&] { return timeFfmpeg(arguments); },
        exportSeconds, ffmpegSeconds, clean);

    QTextStream out(stdout);
    const double seconds = count * (show.fade + show.hold) + show.endFade;
    out << count << " photos of 6000 x 4000, F " << show.fade << " s, P " << show.hold << " s: a " << seconds
        << " s film, " << int(std::lround(seconds * 30)) << " frames at 1920 x 1080, libx264 " << show.encoderPreset
        << ", " << reps << " repetitions\n";
    if (!ok) {
        out << "a run failed\n";
        return 1;
    }
    out << "export:  " << exportSeconds.describe(2, QStringLiteral("s")) << "\n";
    out << "ffmpeg:  " << ffmpegSeconds.describe(2, QStringLiteral("s")) << "\n";
    out << "ratio (export / ffmpeg): " << QString::number(exportSeconds.median() / ffmpegSeconds.median(), 'f', 2)
        << "\n";
    QStringList shown = arguments;
    for (QString& argument : shown)
        if (argument.contains(';') || argument.contains('[')) argument = '"' + argument + '"';
    out << "reference: ffmpeg " << shown.join(' ') << "\n";
    return 0;
}
