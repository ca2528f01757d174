// Resident memory of the application: at launch, at its peak while it imports generated 24-megapixel JPEGs
// (the "new viewing from this folder" link handed to it by a second launch, as the file manager does), and
// idle some seconds after the import ended. Beside it, the combined peak of vipsthumbnail processes making
// the same two sizes from the same photos, as many at once as the import works on files.
//
//   bench_memory [--count N] [--idle SECONDS] [--photos FOLDER] [--app PATH] [--backend PATH] [--reps R]
//                [--no-reference]
//
// The application runs in a private home, data and runtime folder with the offscreen platform, signed in to an
// account of the local backend stand-in (a handed-in link waits behind the sign-in, as for a photographer).

#include "BenchAccount.h"
#include "BenchLaunch.h"
#include "BenchMemory.h"
#include "BenchPhotos.h"
#include "BenchPrograms.h"
#include "BenchStats.h"
#include "platform/Format.h"
#include "store/photos/PhotoDerivatives.h"
#include "store/photos/PhotoImportJob.h"
#include "store/photos/Vips.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

QTextStream out(stdout);
using corvane::bench::statusMB;

int threadCount(qint64 pid) { return int(QDir(QStringLiteral("/proc/%1/task").arg(pid)).count()) - 2; }

/// Processes events until `done` holds or `msecs` pass, calling `sample` every 20 ms; true when it holds.
bool waitSampling(const std::function<bool()>& done, int msecs, const std::function<void()>& sample = {}) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > msecs) return false;
        if (sample) sample();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return true;
}

int countFiles(const QString& folder, const QString& pattern) {
    return int(QDir(folder).entryList({pattern}, QDir::Files).size());
}

struct AppFigures {
    double launch = 0;
    double peak = 0;
    double idle = 0;
    double importSeconds = 0;
    int peakThreads = 0;
};

/// The application's environment: everything it writes stays under `root`.
QProcessEnvironment offscreenEnvironment(const QString& root) {
    QProcessEnvironment environment = corvane::bench::privateEnvironment(root);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool measureApplication(const QString& app, const QString& backend, const QString& photoFolder, int count,
                        int idleSeconds, AppFigures& figures) {
    QTemporaryDir root;
    const QString configHome = root.path() + QStringLiteral("/config");
    const QProcessEnvironment base = offscreenEnvironment(root.path());
    const auto account =
        corvane::bench::BenchAccount::create(backend, root.path() + QStringLiteral("/backend"), configHome);
    if (!account) return false;
    const QProcessEnvironment environment = account->environment(base);
    const QString tokenFile = configHome + QStringLiteral("/Corvane/Corvane View Tokens.json");
    const QByteArray storedTokens = fileBytes(tokenFile);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(app, {});
    if (!process.waitForStarted()) {
        out << "could not start " << app << Qt::endl;
        return false;
    }
    const qint64 pid = process.processId();
    const QString socket = root.path() + QStringLiteral("/run/corvane-view.sock");
    if (!waitSampling([&] { return QFileInfo::exists(socket); }, 60000)) {
        out << "the application did not start listening" << Qt::endl;
        return false;
    }
    // Signed in: the launch renewed the stored sign-in with the backend and stored the new tokens.
    if (!waitSampling([&] { return fileBytes(tokenFile) != storedTokens; }, 60000)) {
        out << "the application did not restore the sign-in" << Qt::endl;
        return false;
    }
    // Settled: the window is up and the start-up work done.
    waitSampling([] { return false; }, 5000);
    figures.launch = statusMB(pid, "VmRSS");

    QUrl link(QStringLiteral("corvaneview://new-folio"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("path"), QString::fromUtf8(QUrl::toPercentEncoding(photoFolder)));
    link.setQuery(query);
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(app, {link.toString(QUrl::FullyEncoded)});
    if (!second.waitForFinished(30000) || second.exitCode() != 0) {
        out << "the second launch did not hand the link over" << Qt::endl;
        return false;
    }

    const QString cache = root.path() + QStringLiteral("/data/cache");
    QElapsedTimer timer;
    timer.start();
    const bool imported =
        waitSampling([&] { return countFiles(cache, QStringLiteral("*_thumb.jpg")) >= count; }, 30 * 60000,
                     [&] { figures.peakThreads = std::max(figures.peakThreads, threadCount(pid)); });
    figures.importSeconds = timer.nsecsElapsed() / 1e9;
    if (!imported) {
        out << "the import did not finish" << Qt::endl;
        return false;
    }
    // The last photos are published just after their files are written.
    waitSampling([] { return false; }, 1000);
    figures.peak = statusMB(pid, "VmHWM");
    waitSampling([] { return false; }, idleSeconds * 1000);
    figures.idle = statusMB(pid, "VmRSS");

    process.terminate();
    if (!process.waitForFinished(30000)) process.kill();
    return true;
}

/// vipsthumbnail making the display copies and then the thumbnails of `paths` from the originals, split among
/// `workers` processes at a time; the highest sum of their resident memory, sampled every 20 ms.
double referencePeak(const QStringList& paths, int displayMax, int workers) {
    QTemporaryDir outFolder;
    double peak = 0;
    const auto runAll = [&](int maxPixel, const QString& suffix, double quality) {
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int w = 0; w < workers; ++w) {
            QStringList arguments{QStringLiteral("-s"), QStringLiteral("%1x%1>").arg(maxPixel), QStringLiteral("-o"),
                                  outFolder.path() + QStringLiteral("/%s") + suffix +
                                      QStringLiteral(".jpg[Q=%1]").arg(corvane::imaging::jpegQ(quality))};
            for (int i = w; i < paths.size(); i += workers) arguments.append(paths[i]);
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(QStringLiteral("vipsthumbnail"), arguments);
        }
        waitSampling(
            [&] {
                return std::all_of(processes.begin(), processes.end(),
                                   [](const auto& p) { return p->state() == QProcess::NotRunning; });
            },
            30 * 60000,
            [&] {
                double sum = 0;
                for (const auto& p : processes)
                    if (p->state() == QProcess::Running) sum += statusMB(p->processId(), "VmRSS");
                peak = std::max(peak, sum);
            });
    };
    runAll(displayMax, QStringLiteral("_display"), corvane::kDisplayQuality);
    runAll(corvane::kThumbnailMaxPixel, QStringLiteral("_thumb"), corvane::kThumbnailQuality);
    return peak;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, as the application does: libvips changes the environment as it starts.
    corvane::imaging::startVips();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("count"), QStringLiteral("Number of photos (at least 1)."), QStringLiteral("N"),
                      QStringLiteral("200")});
    parser.addOption({QStringLiteral("idle"), QStringLiteral("Seconds to wait after the import."),
                      QStringLiteral("SECONDS"), QStringLiteral("30")});
    parser.addOption({QStringLiteral("photos"), QStringLiteral("Folder of the generated source photos."),
                      QStringLiteral("FOLDER"), corvane::bench::cacheFolder(QStringLiteral("photos-24mp"))});
    parser.addOption({QStringLiteral("app"), QStringLiteral("The application to measure."), QStringLiteral("PATH"),
                      corvane::bench::builtApplicationPath()});
    parser.addOption({QStringLiteral("backend"), QStringLiteral("The local backend stand-in to sign in with."),
                      QStringLiteral("PATH"), corvane::bench::builtBackendPath()});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Launches measured (and reference runs); medians count."),
                      QStringLiteral("R"), QStringLiteral("3")});
    parser.addOption({QStringLiteral("no-reference"), QStringLiteral("Leave out the vipsthumbnail run.")});
    parser.process(app);
    const int count = std::max(1, parser.value(QStringLiteral("count")).toInt());
    const int idleSeconds = std::max(0, parser.value(QStringLiteral("idle")).toInt());

    // The photos go into a folder of their own, so the link imports exactly `count` of them.
    const QString folder = parser.value(QStringLiteral("photos"));
    const QStringList paths = corvane::bench::preparePhotos(folder, count);
    QTemporaryDir shoot;
    for (const QString& path : paths) QFile::link(path, shoot.path() + u'/' + QFileInfo(path).fileName());
    corvane::bench::warmPageCache(paths);

    const QString application = parser.value(QStringLiteral("app"));
    const QString backend = parser.value(QStringLiteral("backend"));
    const int workers = corvane::PhotoImportJob::concurrencyLimit();
    const bool withReference = !parser.isSet(QStringLiteral("no-reference"));
    const int reps = std::max(1, parser.value(QStringLiteral("reps")).toInt());
    using corvane::bench::Samples;
    Samples launch, peak, idle, seconds, threads, reference;
    const auto measure = [&] {
        AppFigures figures;
        if (!measureApplication(application, backend, shoot.path(), count, idleSeconds, figures)) return -1.0;
        launch.add(figures.launch);
        peak.add(figures.peak);
        idle.add(figures.idle);
        seconds.add(figures.importSeconds);
        threads.add(figures.peakThreads);
        return figures.importSeconds;
    };
    const auto measureReference = [&] {
        reference.add(referencePeak(paths, 2560, workers));
        return 0.0;
    };
    // The two sides take turns, so neither always runs on a machine the other has just warmed or loaded.
    Samples appRuns, referenceRuns;
    if (withReference) {
        if (!corvane::bench::alternate(reps, measure, measureReference, appRuns, referenceRuns)) return 1;
    } else {
        for (int i = 0; i < reps; ++i)
            if (measure() < 0) return 1;
    }

    const QString mb = QStringLiteral("MB");
    out << "photos: " << count << " of " << corvane::bench::kPhotoWidth << " x " << corvane::bench::kPhotoHeight
        << ", display copies at most 2560 px; medians of " << reps << " launches (lowest to highest)\n";
    out << "imported in                   " << seconds.describe(1, QStringLiteral("s")) << "\n";
    out << "resident at launch:           " << launch.describe(0, mb) << "\n";
    out << "resident peak during import:  " << peak.describe(0, mb) << "  (goal: under 700 MB; "
        << threads.describe(0, QStringLiteral("threads at most")) << ")\n";
    out << "resident " << idleSeconds << " s after the import:  " << idle.describe(0, mb) << "  (goal: under 350 MB)\n";
    if (withReference)
        out << "vipsthumbnail, " << workers << " processes at once, combined peak: " << reference.describe(0, mb)
            << "\n";
    out.flush();
    return 0;
}
