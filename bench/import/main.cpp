// Times the photo import (display copy and thumbnail of each photo) against the vipsthumbnail command making
// the same two sizes from the same original files, in the same run, and prints the medians and spreads of
// wall and processor time and of the resident peak for both, and their ratio; then how soon a cancelled
// import's workers end.
//
//   bench_import [--count N] [--reps R] [--display PIXELS] [--photos FOLDER] [--import-only] [--keep FOLDER]
//
// The reference splits the files among as many workers as the import works on files at once; each worker
// starts vipsthumbnail once per output size over its share. The two sides alternate which runs first. The
// import's peak is this process's own (everything else it holds is small); the reference's is the largest sum
// of its processes' resident sizes, sampled every 20 ms. --import-only runs the import alone, R times, for a
// profiler (perf record, heaptrack) to watch. --keep imports the photos once more into FOLDER and names each
// photo's files after its source ("photo-0001.jpg_display.jpg"), so two builds' files can be compared.

#include "BenchMemory.h"
#include "BenchPhotos.h"
#include "BenchStats.h"
#include "platform/Format.h"
#include "store/photos/Allocator.h"
#include "store/photos/PhotoDerivatives.h"
#include "store/photos/PhotoImportJob.h"
#include "store/photos/VectorCode.h"
#include "store/photos/Vips.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/resource.h>
#include <vips/vector.h>

#include <cstdlib>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using corvane::bench::Samples;

/// Processor seconds (user and system) of this process, or of its waited-for children.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/// The system's one-minute load average, or -1 when it is not known. Other work on the machine slows both
/// sides unevenly, so the figures are printed beside it.
double loadAverage() {
    double load = -1;
    return getloadavg(&load, 1) == 1 ? load : -1;
}

struct Contender {
    Samples wall;
    Samples cpu;
    Samples peakMB;
};

/// The processes of the reference that are running, and the largest sum of their resident sizes while a
/// sampling thread watched them.
class ChildMemory {
public:
    void add(qint64 pid) {
        const std::lock_guard lock(m_mutex);
        m_pids.push_back(pid);
    }
    void remove(qint64 pid) {
        const std::lock_guard lock(m_mutex);
        std::erase(m_pids, pid);
    }
    /// Samples every 20 ms until `stop`; gives the largest sum seen.
    double watch(const std::atomic<bool>& stop) {
        double peak = 0;
        while (!stop.load()) {
            double sum = 0;
            {
                const std::lock_guard lock(m_mutex);
                for (const qint64 pid : m_pids) sum += corvane::bench::statusMB(pid, "VmRSS");
            }
            peak = std::max(peak, sum);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return peak;
    }

private:
    std::mutex m_mutex;
    std::vector<qint64> m_pids;
};

/// Whether the import ran libvips's vector code, as vipsthumbnail does unless told otherwise: the comparison
/// is only fair when both have it.
QString vectorCodeState() {
    if (!vips_vector_isenabled()) return QStringLiteral("off");
    const corvane::imaging::VectorCodeCounts counts = corvane::imaging::vectorCodeCounts();
    return QStringLiteral("on (%1 programs compiled, %2 freed under the lock)").arg(counts.compiled).arg(counts.freed);
}

/// One import of `paths` into `outFolder`; the seconds it took, or -1 when a photo was missing.
double timeImport(const QStringList& paths, int displayMax, const QString& outFolder, Contender& side) {
    const bool peakReset = corvane::bench::resetOwnPeak();
    const double cpuBefore = cpuSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    auto job = corvane::PhotoImportJob::create(paths, displayMax, outFolder);
    QObject context;
    QEventLoop loop;
    int imported = -1;
    job->start(
        &context, [](std::vector<corvane::ImageItem>) {},
        [&](const corvane::ImportReport& report) {
            imported = report.imported;
            loop.quit();
        });
    // Waits in the event loop as the application does (processEvents with a time limit never sleeps: it
    // would spin a core beside the import's workers).
    loop.exec();
    job->waitForDone();
    const double seconds = timer.nsecsElapsed() / 1e9;
    side.cpu.add(cpuSeconds(RUSAGE_SELF) - cpuBefore);
    if (peakReset) side.peakMB.add(corvane::bench::ownStatusMB("VmHWM"));
    return imported == paths.size() ? seconds : -1;
}

/// An import of `paths` cancelled once a third of them are delivered; the seconds from the cancel until the
/// last worker ended (what quitting during an import waits for).
double timeCancel(const QStringList& paths, int displayMax, const QString& outFolder) {
    auto job = corvane::PhotoImportJob::create(paths, displayMax, outFolder);
    QObject context;
    QEventLoop loop;
    qsizetype delivered = 0;
    job->start(
        &context,
        [&](std::vector<corvane::ImageItem> photos) {
            delivered += qsizetype(photos.size());
            if (delivered >= paths.size() / 3) loop.quit();
        },
        [&](const corvane::ImportReport&) { loop.quit(); });
    if (delivered < paths.size() / 3) loop.exec();
    QElapsedTimer timer;
    timer.start();
    job->cancel();
    job->waitForDone();
    return timer.nsecsElapsed() / 1e9;
}

/// One import of `paths` into `folder`, each photo's files renamed after its source file; false when a photo
/// is missing.
bool keepImport(const QStringList& paths, int displayMax, const QString& folder) {
    auto job = corvane::PhotoImportJob::create(paths, displayMax, folder);
    QObject context;
    QEventLoop loop;
    bool ok = true;
    job->start(
        &context,
        [&](std::vector<corvane::ImageItem> photos) {
            for (const corvane::ImageItem& photo : photos) {
                const QString name = folder + u'/' + photo.filename;
                ok = QFile::rename(photo.displayPath, name + QStringLiteral("_display.jpg")) &&
                     QFile::rename(photo.thumbnailPath, name + QStringLiteral("_thumb.jpg")) && ok;
            }
        },
        [&](const corvane::ImportReport& report) {
            ok = ok && report.imported == paths.size();
            loop.quit();
        });
    loop.exec();
    job->waitForDone();
    return ok;
}

bool runTool(const QStringList& arguments, ChildMemory& memory) {
    QProcess process;
    process.start(QStringLiteral("vipsthumbnail"), arguments);
    if (process.waitForStarted(-1)) memory.add(process.processId());
    const bool finished = process.waitForFinished(-1);
    memory.remove(process.processId());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

/// vipsthumbnail over `paths` split among `workers`: each worker starts it once for the display copies and
/// once for the thumbnails of its share, both from the originals.
double timeVipsThumbnail(const QStringList& paths, int displayMax, const QString& outFolder, int workers,
                         Contender& side) {
    std::vector<QStringList> shares(static_cast<std::size_t>(workers));
    for (int i = 0; i < paths.size(); ++i) shares[std::size_t(i % workers)].append(paths[i]);
    const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
    std::atomic<bool> allOk = true;
    ChildMemory memory;
    std::atomic<bool> ended = false;
    double peak = 0;
    std::thread sampler([&] { peak = memory.watch(ended); });
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> threads;
    for (const QStringList& share : shares) {
        if (share.isEmpty()) continue;
        threads.emplace_back([&, share] {
            const auto arguments = [&](int maxPixel, const QString& suffix, double quality) {
                const QString target = outFolder + QStringLiteral("/%s") + suffix +
                                       QStringLiteral(".jpg[Q=%1]").arg(corvane::imaging::jpegQ(quality));
                return QStringList{QStringLiteral("-s"), QStringLiteral("%1x%1>").arg(maxPixel), QStringLiteral("-o"),
                                   target} +
                       share;
            };
            if (!runTool(arguments(displayMax, QStringLiteral("_display"), corvane::kDisplayQuality), memory) ||
                !runTool(arguments(corvane::kThumbnailMaxPixel, QStringLiteral("_thumb"), corvane::kThumbnailQuality),
                         memory))
                allOk = false;
        });
    }
    for (auto& thread : threads) thread.join();
    const double seconds = timer.nsecsElapsed() / 1e9;
    ended = true;
    sampler.join();
    side.cpu.add(cpuSeconds(RUSAGE_CHILDREN) - cpuBefore);
    side.peakMB.add(peak);
    const bool complete = QDir(outFolder).entryList(QDir::Files).size() == 2 * paths.size();
    return allOk && complete ? seconds : -1;
}

}  // namespace

int main(int argc, char** argv) {
    // As the application does, before any thread exists: libvips changes the environment as it starts.
    corvane::memory::boundAllocator();
    corvane::imaging::startVips();
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("count"), QStringLiteral("Number of photos (at least 1)."), QStringLiteral("N"),
                      QStringLiteral("100")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Repetitions of each side (at least 1)."),
                      QStringLiteral("R"), QStringLiteral("5")});
    parser.addOption({QStringLiteral("display"), QStringLiteral("Long side of the display copies."),
                      QStringLiteral("PIXELS"), QStringLiteral("2560")});
    parser.addOption({QStringLiteral("photos"), QStringLiteral("Folder of the generated source photos."),
                      QStringLiteral("FOLDER"), corvane::bench::cacheFolder(QStringLiteral("photos-24mp"))});
    parser.addOption({QStringLiteral("import-only"), QStringLiteral("Run only the import, for a profiler.")});
    parser.addOption({QStringLiteral("keep"), QStringLiteral("Keep one import's files, named after their sources."),
                      QStringLiteral("FOLDER")});
    parser.process(app);
    const int count = std::max(1, parser.value(QStringLiteral("count")).toInt());
    const int reps = std::max(1, parser.value(QStringLiteral("reps")).toInt());
    const int displayMax = std::max(1, parser.value(QStringLiteral("display")).toInt());

    const QStringList paths = corvane::bench::preparePhotos(parser.value(QStringLiteral("photos")), count);
    corvane::bench::warmPageCache(paths);
    // Photos generated just now leave their images' memory in the allocator, resident: the first run's peak,
    // started again from the present size, would count it (a run after generating 24 photos peaked at 1008 MB
    // instead of 395). The application gives such memory back after every import in the same way.
    corvane::memory::releaseFreeMemory();
    const int workers = std::min(corvane::PhotoImportJob::concurrencyLimit(), count);

    using corvane::platform::format::fixed;
    QTextStream out(stdout);
    if (const QString keep = parser.value(QStringLiteral("keep")); !keep.isEmpty()) {
        if (!QDir().mkpath(keep) || !keepImport(paths, displayMax, keep)) {
            out << "FAILED: the photos could not all be imported into " << keep << Qt::endl;
            return 1;
        }
    }
    Contender ours;
    Contender theirs;
    std::unique_ptr<QTemporaryDir> outFolder;
    if (parser.isSet(QStringLiteral("import-only"))) {
        for (int i = 0; i < reps; ++i) {
            outFolder = std::make_unique<QTemporaryDir>();
            const double seconds = timeImport(paths, displayMax, outFolder->path(), ours);
            if (seconds < 0) return 1;
            ours.wall.add(seconds);
        }
        out << "import: wall " << ours.wall.describe(3, QStringLiteral("s")) << "  cpu "
            << ours.cpu.describe(2, QStringLiteral("s")) << "  peak " << ours.peakMB.describe(0, QStringLiteral("MB"))
            << Qt::endl;
        out << "vector code of the import: " << vectorCodeState() << Qt::endl;
        return 0;
    }

    const double loadBefore = loadAverage();
    const bool ok = corvane::bench::alternate(
        reps, [&] { return timeImport(paths, displayMax, outFolder->path(), ours); },
        [&] { return timeVipsThumbnail(paths, displayMax, outFolder->path(), workers, theirs); }, ours.wall,
        theirs.wall, [&] { outFolder = std::make_unique<QTemporaryDir>(); });

    const double loadAfter = loadAverage();
    Samples cancel;
    for (int i = 0; ok && i < 3; ++i) {
        outFolder = std::make_unique<QTemporaryDir>();
        cancel.add(timeCancel(paths, displayMax, outFolder->path()) * 1000);
    }

    out << "photos: " << count << " of " << corvane::bench::kPhotoWidth << " x " << corvane::bench::kPhotoHeight
        << ", display copies at most " << displayMax << " px, thumbnails at most " << corvane::kThumbnailMaxPixel
        << " px; " << workers << " files at once; medians of " << reps << " runs (lowest to highest)\n";
    out << "load average (1 min) before and after the runs: " << fixed(loadBefore, 2) << ", " << fixed(loadAfter, 2)
        << " on " << std::thread::hardware_concurrency() << " processors\n";
    const QString mb = QStringLiteral("MB");
    out << "import:        wall " << ours.wall.describe(3, QStringLiteral("s")) << "  cpu "
        << ours.cpu.describe(2, QStringLiteral("s")) << "  peak " << ours.peakMB.describe(0, mb)
        << "  (goal: under 700 MB)\n";
    out << "vipsthumbnail: wall " << theirs.wall.describe(3, QStringLiteral("s")) << "  cpu "
        << theirs.cpu.describe(2, QStringLiteral("s")) << "  peak " << theirs.peakMB.describe(0, mb) << "  (" << workers
        << " workers, 2 processes each; peak of their sum)\n";
    out << "vector code of the import: " << vectorCodeState()
        << "; of vipsthumbnail: " << (qEnvironmentVariableIsSet("VIPS_NOVECTOR") ? "off" : "on") << '\n';
    out << "cancelled a third of the way: workers ended " << cancel.describe(0, QStringLiteral("ms"))
        << " after the cancel\n";
    if (!ok) {
        out << "FAILED: a run did not make every file" << Qt::endl;
        return 1;
    }
    out << "ratio (import wall time / vipsthumbnail wall time): " << fixed(ours.wall.median() / theirs.wall.median(), 3)
        << "  (goal: at most 0.45)" << Qt::endl;
    return 0;
}
