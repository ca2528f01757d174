// Times the photo import (display copy and thumbnail of each photo) against the vipsthumbnail command making
// the same two sizes from the same files in the same run, and prints photos per second for both.
//
//   bench_import [--count N] [--display PIXELS] [--photos FOLDER]
//
// The source photos (6000 × 4000 pixels, 24 megapixels) are generated once into FOLDER, by default
// $XDG_CACHE_HOME/corvane-bench/import-24mp (~/.cache when unset), and reused by later runs.

#include "platform/Format.h"
#include "store/photos/PhotoImportJob.h"
#include "store/photos/Vips.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <vips/vips8>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 6000;
constexpr int kHeight = 4000;

QString defaultPhotoFolder() {
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/corvane-bench/import-24mp");
}

/// A photo-like 24-megapixel image: smooth colour fields with fine grain, so it compresses and decodes
/// roughly as a camera JPEG does.
void generatePhoto(const QString& path, int seed) {
    const auto noise = [](int width, int height, double sigma, int bandSeed) {
        return vips::VImage::gaussnoise(
            width, height, vips::VImage::option()->set("sigma", sigma)->set("mean", 0.0)->set("seed", bandSeed));
    };
    std::vector<vips::VImage> bands;
    for (int band = 0; band < 3; ++band) {
        const vips::VImage fields = noise(kWidth / 40, kHeight / 40, 60, seed * 3 + band).resize(40) + 128;
        bands.push_back(fields + noise(kWidth, kHeight, 6, 1000 + seed * 3 + band));
    }
    vips::VImage image = vips::VImage::bandjoin(bands)
                             .cast(VIPS_FORMAT_UCHAR)
                             .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    const QString partial = path + QStringLiteral(".part");
    image.jpegsave(QFile::encodeName(partial).constData(), vips::VImage::option()->set("Q", 92));
    QFile::rename(partial, path);
}

QStringList preparePhotos(const QString& folder, int count) {
    QDir().mkpath(folder);
    QStringList paths;
    QStringList missing;
    std::vector<int> seeds;
    for (int i = 0; i < count; ++i) {
        const QString path = folder + QStringLiteral("/bench-%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        paths.append(path);
        if (!QFileInfo::exists(path)) {
            missing.append(path);
            seeds.push_back(i);
        }
    }
    if (!missing.isEmpty()) {
        QTextStream(stdout) << "generating " << missing.size() << " photos of " << kWidth << " x " << kHeight << " in "
                            << folder << " ..." << Qt::endl;
        std::atomic<int> next = 0;
        std::vector<std::thread> workers;
        for (int t = 0; t < std::max(1, QThread::idealThreadCount() / 2); ++t) {
            workers.emplace_back([&] {
                for (int i = next++; i < missing.size(); i = next++) generatePhoto(missing[i], seeds[i]);
            });
        }
        for (auto& worker : workers) worker.join();
    }
    return paths;
}

/// Reads every file once, so neither contender pays for the first read from disk.
void warmPageCache(const QStringList& paths) {
    for (const QString& path : paths) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.read(1 << 20).isEmpty()) {
            }
        }
    }
}

double timeImport(const QStringList& paths, int displayMax, const QString& outFolder, int& imported) {
    QElapsedTimer timer;
    timer.start();
    auto job = corvane::PhotoImportJob::create(paths, displayMax, outFolder);
    QObject context;
    bool finished = false;
    job->start(
        &context, [](std::vector<corvane::ImageItem>) {},
        [&](const corvane::PhotoImportJob::Summary& summary) {
            imported = summary.imported;
            finished = true;
        });
    while (!finished) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return timer.nsecsElapsed() / 1e9;
}

bool runTool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("vipsthumbnail"), arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

/// vipsthumbnail in as many processes as the import runs files at once, each making the display copies of
/// its share and then the thumbnails from those display copies, as the import does.
double timeVipsThumbnail(const QStringList& paths, int displayMax, const QString& outFolder, int processes, bool& ok) {
    std::vector<QStringList> shares(static_cast<std::size_t>(processes));
    for (int i = 0; i < paths.size(); ++i) shares[std::size_t(i % processes)].append(paths[i]);
    std::atomic<bool> allOk = true;
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> workers;
    for (const QStringList& share : shares) {
        if (share.isEmpty()) continue;
        workers.emplace_back([&, share] {
            const QString size = QStringLiteral("%1x%1>").arg(displayMax);
            QStringList displayArgs{QStringLiteral("-s"), size, QStringLiteral("-o"),
                                    outFolder + QStringLiteral("/%s_display.jpg[Q=90]")};
            QStringList thumbArgs{QStringLiteral("-s"), QStringLiteral("480x480>"), QStringLiteral("-o"),
                                  outFolder + QStringLiteral("/%s_thumb.jpg[Q=80]")};
            for (const QString& path : share) {
                displayArgs.append(path);
                thumbArgs.append(outFolder + u'/' + QFileInfo(path).completeBaseName() +
                                 QStringLiteral("_display.jpg"));
            }
            if (!runTool(displayArgs) || !runTool(thumbArgs)) allOk = false;
        });
    }
    for (auto& worker : workers) worker.join();
    ok = allOk;
    return timer.nsecsElapsed() / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("count"), QStringLiteral("Number of photos (at least 1)."), QStringLiteral("N"),
                      QStringLiteral("100")});
    parser.addOption({QStringLiteral("display"), QStringLiteral("Long side of the display copies."),
                      QStringLiteral("PIXELS"), QStringLiteral("2560")});
    parser.addOption({QStringLiteral("photos"), QStringLiteral("Folder of the generated source photos."),
                      QStringLiteral("FOLDER"), defaultPhotoFolder()});
    parser.process(app);
    const int count = std::max(1, parser.value(QStringLiteral("count")).toInt());
    const int displayMax = std::max(1, parser.value(QStringLiteral("display")).toInt());

    if (!corvane::imaging::startVips()) return 1;
    const QStringList paths = preparePhotos(parser.value(QStringLiteral("photos")), count);
    warmPageCache(paths);

    QTemporaryDir ours;
    QTemporaryDir theirs;
    // The reference runs first, so whatever a first run pays (cold caches, page faults) is not the import's gain.
    bool toolOk = false;
    const int processes = corvane::PhotoImportJob::concurrencyLimit();
    const double toolSeconds = timeVipsThumbnail(paths, displayMax, theirs.path(), processes, toolOk);
    int imported = 0;
    const double ourSeconds = timeImport(paths, displayMax, ours.path(), imported);
    const qsizetype toolFiles = QDir(theirs.path()).entryList(QDir::Files).size();

    using corvane::platform::format::fixed;
    QTextStream out(stdout);
    out << "photos: " << count << " of " << kWidth << " x " << kHeight << ", display copies at most " << displayMax
        << " px, thumbnails at most 480 px, " << processes << " at once\n";
    out << "import:        " << fixed(ourSeconds, 3) << " s  " << fixed(count / ourSeconds, 2) << " photos/s  ("
        << imported << " imported)\n";
    out << "vipsthumbnail: " << fixed(toolSeconds, 3) << " s  " << fixed(count / toolSeconds, 2) << " photos/s  ("
        << toolFiles << " files written by " << processes << " processes)" << (toolOk ? "" : "  FAILED") << "\n";
    out << "ratio (import time / vipsthumbnail time): " << fixed(ourSeconds / toolSeconds, 3) << "  (goal: at most 1.2)"
        << Qt::endl;
    return imported == count && toolOk ? 0 : 1;
}
