// Times the make run's copy of an order's photos against `cp` on the same files, in the same run, as medians:
// every photo of a growing shoot is ordered and copied from the shoot's folder into a fresh order folder.
// Ours runs as the job the Make screen starts, while a 1 ms timer on the main thread measures the longest the
// main thread was kept from it; `cp` copies the same files into another fresh folder, and is timed alone and
// together with the `sync -f` that puts its copies on the disk, as ours does before it ends. The disk is synced
// and the order folders removed between runs, untimed.
//
//   bench_order_copy [--count N] [--reps R] [--photos FOLDER]
//
// Goals: within 1.1× of `cp` with its `sync -f` (ours ends only once its copies are on the disk, which `cp` alone
// does not wait for); the main thread never blocked over 50 ms.

#include "BenchPhotos.h"
#include "BenchStats.h"
#include "jobs/Job.h"
#include "make/order/MakeRunner.h"
#include "store/photos/Vips.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

#include <algorithm>

namespace {

using namespace corvane;
using corvane::bench::Samples;

QTextStream out(stdout);

/// Seconds the copy job took into `destination`, and in `stall` the longest gap between ticks of a 1 ms
/// timer on this thread while it ran; negative when the copy did not copy every photo.
double timeOurCopy(const make::MakeRunner::CopyRequest& request, double& stall) {
    QObject context;
    QEventLoop loop;
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    int copied = -1;
    QElapsedTimer timer;
    timer.start();
    sinceTick.start();
    ticks.start();
    jobs::start(
        &context, [request](jobs::Job& job) { return make::MakeRunner::copyOrderedImages(request, &job); },
        [&](std::expected<make::MakeRunner::Result, make::MakeRunner::CopyError> result) {
            copied = result ? result->copied : -1;
            loop.quit();
        });
    loop.exec();
    const double seconds = timer.nsecsElapsed() / 1e9;
    ticks.stop();
    stall = std::max(stall, longest);
    return copied == int(request.photos.size()) ? seconds : -1;
}

/// Seconds `cp` took to copy `paths` into `destination`, and in `synced` the seconds of that copy and of the
/// `sync -f` after it that puts it on the disk, as our copy does before it ends.
double timeCp(const QStringList& paths, const QString& destination, Samples& synced) {
    QDir().mkpath(destination);
    QElapsedTimer timer;
    timer.start();
    const int status = QProcess::execute(QStringLiteral("cp"), QStringList(paths) << destination);
    const double seconds = timer.nsecsElapsed() / 1e9;
    const int flushed = QProcess::execute(QStringLiteral("sync"), {QStringLiteral("-f"), destination});
    if (status == 0 && flushed == 0) synced.add(timer.nsecsElapsed() / 1e9);
    return status == 0 ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread exists, as the application does: libvips changes the environment as it starts.
    corvane::imaging::startVips();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("count"), QStringLiteral("Photos in the order (at least 1)."), QStringLiteral("N"),
                      QStringLiteral("300")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Repetitions of each side (at least 1)."),
                      QStringLiteral("R"), QStringLiteral("5")});
    parser.addOption({QStringLiteral("photos"), QStringLiteral("Folder of the generated source photos."),
                      QStringLiteral("FOLDER"), corvane::bench::cacheFolder(QStringLiteral("photos-24mp"))});
    parser.process(app);
    const int count = std::max(1, parser.value(QStringLiteral("count")).toInt());
    const int reps = std::max(1, parser.value(QStringLiteral("reps")).toInt());

    const QStringList paths = corvane::bench::preparePhotos(parser.value(QStringLiteral("photos")), count);
    corvane::bench::warmPageCache(paths);
    qint64 bytes = 0;
    make::MakeRunner::CopyRequest request;
    request.sourceFolder = QFileInfo(paths.front()).absolutePath();
    for (const QString& path : paths) {
        ImageItem photo;
        photo.filename = QFileInfo(path).fileName();
        request.orderedIDs.insert(photo.id);
        request.photos.push_back(photo);
        bytes += QFileInfo(path).size();
    }
    // The order folders go beside the photos, on the same disk, as an order folder inside the source would.
    QTemporaryDir work(request.sourceFolder + QStringLiteral("/../order-copy-XXXXXX"));
    request.destination = work.path() + QStringLiteral("/ours");
    const QString cpDestination = work.path() + QStringLiteral("/cp");

    Samples ours, cp, cpSynced;
    double stall = 0;
    const bool ok = corvane::bench::alternate(
        reps, [&] { return timeOurCopy(request, stall); }, [&] { return timeCp(paths, cpDestination, cpSynced); }, ours,
        cp,
        [&] {
            QDir(request.destination).removeRecursively();
            QDir(cpDestination).removeRecursively();
            ::sync();
        });
    if (!ok) {
        out << "a run failed\n";
        return 1;
    }
    out << QStringLiteral("order copy of %1 photos (%2 MB), %3 repetitions each\n")
               .arg(count)
               .arg(bytes / 1e6, 0, 'f', 0)
               .arg(reps);
    out << "  ours (job): " << ours.describe(3, QStringLiteral(" s")) << '\n';
    out << "  cp:         " << cp.describe(3, QStringLiteral(" s")) << '\n';
    out << "  cp, sync -f: " << cpSynced.describe(3, QStringLiteral(" s")) << '\n';
    out << QStringLiteral("  ratio of medians to cp: %1x\n").arg(ours.median() / cp.median(), 0, 'f', 3);
    if (!cpSynced.empty())
        out << QStringLiteral("  ratio of medians to cp, sync -f: %1x (goal: at most 1.1x)\n")
                   .arg(ours.median() / cpSynced.median(), 0, 'f', 3);
    out << QStringLiteral("  longest main-thread stall during our copy: %1 ms (goal: under 50 ms)\n")
               .arg(stall, 0, 'f', 1);
    return 0;
}
