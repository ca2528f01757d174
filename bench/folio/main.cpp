// Times saving and opening a Folio file of many photos against the zip and unzip commands packing and
// unpacking the same "payload" folder (stored, not compressed, as the Folio file stores its pictures), in
// the same run, and prints the times and their ratios.
//
//   bench_folio [--count N] [--reps R]
//
// Each photo has a display copy (1200 × 800) and a thumbnail (480 × 320), generated as JPEGs in a temporary
// folder; a handful of distinct pictures are reused so that generating stays quick.

#include "platform/Preferences.h"
#include "store/ContentStore.h"
#include "store/core/StoreRecords.h"

#include <QCommandLineParser>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

QTextStream out(stdout);

QByteArray jpeg(int width, int height, int seed) {
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(quint32(seed) + 1);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(24));
            line[x] = qRgb((x * 255 / width + grain + seed * 40) % 256, (y * 255 / height + grain) % 256,
                           (128 + grain + seed * 17) % 256);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// Best of `reps` runs of `work`, in milliseconds; `prepare` runs untimed before each.
double bestOf(int reps, const std::function<void()>& prepare, const std::function<bool()>& work) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < reps; ++i) {
        prepare();
        QElapsedTimer timer;
        timer.start();
        if (!work()) {
            out << "  a run failed\n";
            out.flush();
            std::exit(1);
        }
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}

int run(const QString& zipTool, const QString& unzipTool, int count, int reps) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) return 1;
    const QString base = scratch.path();
    qputenv("CORVANE_DATA_ROOT", (base + QStringLiteral("/data")).toUtf8());
    corvane::platform::Preferences prefs(base + QStringLiteral("/prefs.ini"));
    prefs.setValue(QStringLiteral("vmv.didSeedStarterContent"), true);
    corvane::store::StoreHooks hooks;
    hooks.preferences = &prefs;
    corvane::store::ContentStore store(hooks);

    out << "Generating " << count << " photos…\n";
    out.flush();
    constexpr int kVariants = 6;
    std::vector<QByteArray> displays, thumbs;
    for (int v = 0; v < kVariants; ++v) {
        displays.push_back(jpeg(1200, 800, v));
        thumbs.push_back(jpeg(480, 320, v));
    }
    const QString cache = base + QStringLiteral("/data/cache");
    QDir().mkpath(cache);
    std::vector<corvane::ImageItem> items;
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        corvane::ImageItem item;
        const QString stem = corvane::json::uuidText(item.id);
        item.filename = QStringLiteral("IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        item.displayPath = cache + QLatin1Char('/') + stem + QStringLiteral("_display.jpg");
        item.thumbnailPath = cache + QLatin1Char('/') + stem + QStringLiteral("_thumb.jpg");
        item.decision = corvane::Decision::yes;
        if (!writeBytes(item.displayPath, displays[i % kVariants]) ||
            !writeBytes(item.thumbnailPath, thumbs[i % kVariants]))
            return 1;
        bytes += displays[i % kVariants].size() + thumbs[i % kVariants].size();
        items.push_back(std::move(item));
    }
    store.setItems(items);

    // The reference input: the same payload folder the Folio file holds.
    const QString payload = base + QStringLiteral("/ref/payload");
    QDir().mkpath(payload + QStringLiteral("/assets"));
    if (!writeBytes(payload + QStringLiteral("/manifest.json"), *corvane::json::serialize(store.folioSnapshot())))
        return 1;
    for (const auto& item : items)
        for (const QString& path : {item.displayPath, item.thumbnailPath})
            QFile::copy(path, payload + QStringLiteral("/assets/") + QFileInfo(path).fileName());

    const QString folio = base + QStringLiteral("/Viewing.cvf");
    const QString refZip = base + QStringLiteral("/ref.zip");
    const QString unpacked = base + QStringLiteral("/unpacked");
    const auto tool = [](const QString& program, const QStringList& args, const QString& dir) {
        QProcess process;
        process.setWorkingDirectory(dir);
        process.start(program, args);
        return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    };

    out << "Timing (best of " << reps << ")…\n";
    out.flush();
    const double save = bestOf(
        reps, [&] { QFile::remove(folio); }, [&] { return store.saveFolio(folio); });
    const double zip = bestOf(
        reps, [&] { QFile::remove(refZip); },
        [&] {
            return tool(
                zipTool,
                {QStringLiteral("-r"), QStringLiteral("-0"), QStringLiteral("-q"), refZip, QStringLiteral("payload")},
                base + QStringLiteral("/ref"));
        });
    const double open = bestOf(
        reps, [] {}, [&] { return store.openFolioPackage(folio); });
    const double unzip = bestOf(
        reps, [&] { QDir(unpacked).removeRecursively(); },
        [&] {
            return tool(unzipTool, {QStringLiteral("-q"), QStringLiteral("-o"), refZip, QStringLiteral("-d"), unpacked},
                        base);
        });
    if (store.items().size() != items.size()) {
        out << "the opened Folio has " << store.items().size() << " photos, expected " << items.size() << "\n";
        return 1;
    }

    const auto ms = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral(" ms"); };
    const auto ratio = [](double a, double b) { return QString::number(a / b, 'f', 2) + QStringLiteral("×"); };
    out << "Photos: " << count << ", files: " << 2 * count
        << ", payload: " << QString::number(bytes / 1048576.0, 'f', 1) << " MiB; Folio file "
        << QString::number(QFileInfo(folio).size() / 1048576.0, 'f', 1) << " MiB, zip -0 "
        << QString::number(QFileInfo(refZip).size() / 1048576.0, 'f', 1) << " MiB\n";
    out << "  save Folio file   " << ms(save) << "   zip -r -0  " << ms(zip) << "   ratio " << ratio(save, zip) << "\n";
    out << "  open Folio file   " << ms(open) << "   unzip      " << ms(unzip) << "   ratio " << ratio(open, unzip)
        << "\n";
    out << "(open includes applying the Folio and writing library.json; ratios below 1 are faster than the tools)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption(
        {QStringLiteral("count"), QStringLiteral("Number of photos."), QStringLiteral("N"), QStringLiteral("1000")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Runs of each step; the best counts."),
                      QStringLiteral("R"), QStringLiteral("3")});
    parser.process(app);
    const QString zipTool = QStandardPaths::findExecutable(QStringLiteral("zip"));
    const QString unzipTool = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    if (zipTool.isEmpty() || unzipTool.isEmpty()) {
        out << "bench_folio needs the zip and unzip commands\n";
        return 1;
    }
    return run(zipTool, unzipTool, std::max(1, parser.value(QStringLiteral("count")).toInt()),
               std::max(1, parser.value(QStringLiteral("reps")).toInt()));
}
