// What opening a Folio costs for the size of its record, beside `cp` of the same file and parsing its record as JSON
// alone (the least any reader of it does), with what a start reads of it (its revision), medians of `--reps` runs,
// the order rotating:
//  - crafted: a Folio file whose record is a few megabytes of empty cart lines ("{}"), which the application would
//    write back at hundreds of megabytes; refused;
//  - lines: a Folio the application saved with one order of a long cart of studio-sized lines; opened;
//  - photos: a Folio the application saved with many photos (their display copies and thumbnails not carried:
//    the record is what is measured); opened;
//  - save: saving a Folio of many photos whose display copies and originals this computer no longer has (each
//    named as left out), beside `cp` of the file it writes; --keep DIR keeps that file and the names it left out.
// Each open case also prints the process's resident peak after its opens, and again after the references that
// build its record whole (run one case per process with --only, and --no-parse to leave the parse out, for the
// open's own peak).
//
//   bench-folio-record [--crafted N] [--lines L] [--photos P] [--reps R] [--only crafted|lines|photos|save]
//                      [--no-parse] [--keep DIR]
#include "BenchMemory.h"
#include "BenchStats.h"
#include "BenchStore.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/folio/FolioArchive.h"
#include "store/folio/FolioReader.h"
#include "store/folio/FolioRecordBound.h"
#include "store/folio/FolioRecordMeasure.h"
#include "store/folio/FolioWriter.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace corvane;

namespace {

/// Processor time of the whole process, every thread's, in seconds: the work an open does however long it waits
/// for a core on a loaded machine.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

/// The seconds `cp` takes to copy the file at `path` beside itself, or -1 when it fails.
double copySeconds(const QString& path) {
    const QString copy = path + QStringLiteral(".cp");
    QFile::remove(copy);
    const double seconds = bench::secondsTaken([&] {
        return QProcess::execute(QStringLiteral("cp"), {path, copy}) == 0;
    });
    QFile::remove(copy);
    return seconds;
}

/// Runs each contender `reps` times, the one that goes first rotating, each run giving its seconds (below 0: it
/// failed, which stops the runs). False when any run failed.
bool rotate(int reps, const std::vector<std::pair<std::function<double()>, bench::Samples*>>& contenders) {
    for (int i = 0; i < reps; ++i)
        for (std::size_t k = 0; k < contenders.size(); ++k) {
            const auto& [run, samples] = contenders[(std::size_t(i) + k) % contenders.size()];
            const double seconds = run();
            if (seconds < 0) return false;
            samples->add(seconds);
        }
    return true;
}

/// The record a Folio file at `path` holds, as its reader reads it.
QByteArray recordOf(const QString& path) {
    const auto archive = store::folio::FolioArchiveReader::open(path);
    return archive ? (*archive)->manifest() : QByteArray();
}

/// Opens the Folio at `path` with a store of its own in `folder` (another computer), `reps` times, beside parsing
/// its record, and prints both with what the open said and the resident peak.
void compare(const char* name, const QString& path, const QString& folder, int reps, bool expectOpened, bool parseToo) {
    const QByteArray record = recordOf(path);
    bench::BenchStore other(folder);
    bool opened = false;
    bench::Samples open, openCpu, parse, copy, revision;
    std::vector<std::pair<std::function<double()>, bench::Samples*>> contenders{
        {[&] {
             const double cpuBefore = processCpuSeconds();
             const double seconds = bench::secondsTaken([&] {
                 opened = other.store.openFolioPackage(path);
                 return opened == expectOpened;
             });
             openCpu.add(processCpuSeconds() - cpuBefore);
             return seconds;
         },
         &open},
        {[&] { return copySeconds(path); }, &copy},
        {[&] {
             return bench::secondsTaken([&] {
                 (void)store::readFolioRevision(path);
                 return true;
             });
         },
         &revision}};
    if (parseToo)
        contenders.push_back(
            {[&] { return bench::secondsTaken([&] { return json::parseText(record).has_value(); }); }, &parse});
    const bool ran = rotate(reps, contenders);
    std::printf("%s: %s, record %.1f MB, file %.1f MB\n", name, opened ? "opened" : "refused",
                double(record.size()) / 1e6, double(QFile(path).size()) / 1e6);
    if (!ran) {
        std::printf("  a run failed (the open %s)\n", opened ? "opened" : "was refused");
        return;
    }
    std::printf("  open:                 %s, CPU of all its threads %s\n",
                qPrintable(open.describe(3, QStringLiteral(" s"))),
                qPrintable(openCpu.describe(3, QStringLiteral(" s"))));
    std::printf("  cp of the file:       %s\n", qPrintable(copy.describe(3, QStringLiteral(" s"))));
    std::printf("  its revision (start): %s\n", qPrintable(revision.describe(3, QStringLiteral(" s"))));
    if (parseToo) std::printf("  parse its record:     %s\n", qPrintable(parse.describe(3, QStringLiteral(" s"))));
    // Before the references below build the record whole: with --only and --no-parse, the open's own peak.
    std::printf("  resident peak, opens: %.0f MB\n", bench::ownStatusMB("VmHWM"));
    // What measuring the record costs beside reading it into the record the application holds (processor time of
    // this thread, unmoved by what else the machine runs).
    bench::Samples measure, bound, decode;
    const auto cpu = [](const std::function<bool()>& run) {
        const double start = bench::threadCpuMs();
        return run() ? (bench::threadCpuMs() - start) / 1e3 : -1;
    };
    std::optional<std::int64_t> bounded;
    rotate(reps, {{[&] {
                       return cpu([&] {
                           (void)store::folio::measureFolioRecord(record, store::folio::RecordPaths::relinked,
                                                                  INT64_MAX);
                           return true;
                       });
                   },
                   &measure},
                  {[&] {
                       return cpu([&] {
                           bounded = store::folio::folioRecordBound(record, store::folio::RecordPaths::relinked);
                           return true;
                       });
                   },
                   &bound},
                  {[&] { return cpu([&] { return json::parse<store::FolioData>(record).has_value(); }); }, &decode}});
    std::printf("  measure its record:   %s CPU\n", qPrintable(measure.describe(3, QStringLiteral(" s"))));
    if (bounded)
        std::printf("  bound its record:     %s CPU, %.1f MB\n", qPrintable(bound.describe(3, QStringLiteral(" s"))),
                    double(*bounded) / 1e6);
    else
        std::printf("  bound its record:     %s CPU, none (measured)\n",
                    qPrintable(bound.describe(3, QStringLiteral(" s"))));
    std::printf("  read its record:      %s CPU\n", qPrintable(decode.describe(3, QStringLiteral(" s"))));
    std::printf("  resident peak so far: %.0f MB\n", bench::ownStatusMB("VmHWM"));
}

/// `count` photos with ids, names and paths that are the same in every run, as a computer holds them whose data
/// folder and card no longer have their files.
std::vector<ImageItem> photosWithoutFiles(int count) {
    std::vector<ImageItem> items;
    items.reserve(std::size_t(count));
    const QString cache = platform::DataFolders::cacheFolder();
    for (int i = 0; i < count; ++i) {
        ImageItem photo;
        photo.id = QUuid(quint32(i + 1), 0x5eed, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
        const QString stem = json::uuidText(photo.id);
        photo.filename = QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0'));
        photo.originalPath = QStringLiteral("/media/shoot/2026-12-13/") + photo.filename;
        photo.displayPath = cache + u'/' + stem + QStringLiteral("_display.jpg");
        photo.thumbnailPath = cache + u'/' + stem + QStringLiteral("_thumb.jpg");
        photo.decision = Decision::yes;
        photo.pixelWidth = 3840;
        photo.pixelHeight = 2560;
        items.push_back(std::move(photo));
    }
    return items;
}

/// Saves, `reps` times, a Folio of `count` photos whose files this computer no longer has, as Save does (each
/// display copy looked for and its original tried), beside `cp` of the file written, with `folder` as the data
/// folder; `keep`, when set, is the data folder instead (emptied first), and keeps the file and the names the save
/// left out ("left-out.txt"), the same in every run for the same code.
void saveWithoutFiles(QString folder, int count, int reps, const QString& keep) {
    if (!keep.isEmpty()) {
        folder = keep + QStringLiteral("/computer");
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
    }
    bench::BenchStore saving(folder);
    store::FolioData folio;
    folio.items = photosWithoutFiles(count);
    const QString path = folder + QStringLiteral("/left-out.cvf");
    store::FolioWriteJob job = store::FolioWriteJob::make(std::move(folio), path);
    job.remakeDisplayMax = 2560;
    store::FolioWriteResult result;
    bench::Samples save, copy;
    const bool ran = rotate(reps, {{[&] {
                                        return bench::secondsTaken([&] {
                                            result = store::writeFolioPackage(job);
                                            return result.outcome == store::FolioWriteOutcome::written;
                                        });
                                    },
                                    &save},
                                   {[&] { return QFile::exists(path) ? copySeconds(path) : 0.0; }, &copy}});
    std::printf("save, %d photos without their files: %s, %lld named as left out, file %.1f MB\n", count,
                ran ? "saved" : "a run failed", qlonglong(result.leftOut.size()), double(QFile(path).size()) / 1e6);
    if (!ran) return;
    std::printf("  save:                 %s\n", qPrintable(save.describe(3, QStringLiteral(" s"))));
    std::printf("  cp of the file:       %s\n", qPrintable(copy.describe(3, QStringLiteral(" s"))));
    if (keep.isEmpty()) return;
    QFile names(keep + QStringLiteral("/left-out.txt"));
    if (names.open(QIODevice::WriteOnly)) names.write(result.leftOut.join(u'\n').toUtf8());
}

/// A zipped Folio file at `path` whose record is `count` empty cart lines in its single cart.
void writeCrafted(const QString& path, qsizetype count) {
    QByteArray record = R"({"items":[],"shuffledOrder":[],"cart":[)";
    record.reserve(record.size() + count * 3 + 2);
    for (qsizetype i = 0; i < count; ++i) record += i ? ",{}" : "{}";
    record += "]}";
    // Written by the application's own archive writer, as any zip tool could write it.
    (void)store::folio::writeFolioArchive(record, {}, path);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("crafted"), QStringLiteral("empty cart lines of the crafted Folio"),
                      QStringLiteral("N"), QStringLiteral("1300000")});
    parser.addOption({QStringLiteral("lines"), QStringLiteral("cart lines of the saved Folio"), QStringLiteral("L"),
                      QStringLiteral("100000")});
    parser.addOption({QStringLiteral("photos"), QStringLiteral("photos of the saved Folio"), QStringLiteral("P"),
                      QStringLiteral("200000")});
    parser.addOption({QStringLiteral("reps"), QStringLiteral("repetitions"), QStringLiteral("R"), QStringLiteral("3")});
    parser.addOption(
        {QStringLiteral("only"), QStringLiteral("one case: crafted, lines, photos or save"), QStringLiteral("case")});
    parser.addOption({QStringLiteral("keep"),
                      QStringLiteral("save: the data folder, kept with the file written and the names left out"),
                      QStringLiteral("DIR")});
    parser.addOption({QStringLiteral("no-parse"),
                      QStringLiteral("leave the reference out, so that the resident peak is the open's own")});
    parser.process(app);
    const bool parseToo = !parser.isSet(QStringLiteral("no-parse"));
    const int reps = parser.value(QStringLiteral("reps")).toInt();
    const QString only = parser.value(QStringLiteral("only"));
    const auto runs = [&only](const char* name) { return only.isEmpty() || only == QLatin1String(name); };

    QTemporaryDir dir;
    const QString root = dir.path();
    int computer = 0;
    const auto anotherComputer = [&] {
        const QString folder = root + QStringLiteral("/computer-%1").arg(++computer);
        QDir().mkpath(folder);
        return folder;
    };

    if (runs("crafted")) {
        const QString path = root + QStringLiteral("/crafted.cvf");
        const qsizetype count = parser.value(QStringLiteral("crafted")).toLongLong();
        writeCrafted(path, count);
        compare(qPrintable(QStringLiteral("crafted, %1 empty cart lines").arg(count)), path, anotherComputer(), reps,
                false, parseToo);
    }
    if (runs("lines")) {
        const QString path = root + QStringLiteral("/lines.cvf");
        const int count = parser.value(QStringLiteral("lines")).toInt();
        {
            bench::BenchStore saving(anotherComputer());
            CustomerOrder order = saving.store.orderBook().orders()[0];
            for (int i = 0; i < count; ++i) {
                CartItem line;
                line.title = QStringLiteral("Framed print %1").arg(i + 1);
                line.subtitle = QStringLiteral("16 × 20 in · Walnut moulding · Ivory mount");
                line.detail = QStringLiteral("IMG_%1.jpg, black and white, cropped to the faces").arg(4000 + i);
                line.price = 185;
                line.notes = QStringLiteral("Deliver with the album");
                order.cart.push_back(std::move(line));
            }
            saving.store.orderBook().setOrders({order});
            if (!saving.store.saveFolio(path)) std::printf("the %d-line Folio was not saved\n", count);
        }
        compare(qPrintable(QStringLiteral("saved, a cart of %1 lines").arg(count)), path, anotherComputer(), reps, true,
                parseToo);
    }
    if (runs("photos")) {
        const QString path = root + QStringLiteral("/photos.cvf");
        const int count = parser.value(QStringLiteral("photos")).toInt();
        {
            const QString folder = anotherComputer();
            bench::BenchStore saving(folder);
            saving.store.photoLibrary().setItems(photosWithoutFiles(count));
            if (!saving.store.saveFolio(path)) std::printf("the %d-photo Folio was not saved\n", count);
        }
        compare(qPrintable(QStringLiteral("saved, %1 photos").arg(count)), path, anotherComputer(), reps, true,
                parseToo);
    }
    if (runs("save"))
        saveWithoutFiles(anotherComputer(), parser.value(QStringLiteral("photos")).toInt(), reps,
                         parser.value(QStringLiteral("keep")));
    return 0;
}
