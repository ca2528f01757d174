// What opening a Folio costs for the size of its record, beside parsing the same record as JSON alone (the
// reference: the least any reader of it does), medians of `--reps` runs, alternating which goes first:
//  - crafted: a Folio file whose record is a few megabytes of empty cart lines ("{}"), which the application would
//    write back at hundreds of megabytes; refused;
//  - lines: a Folio the application saved with one order of a long cart of studio-sized lines; opened;
//  - photos: a Folio the application saved with many photos (their display copies and thumbnails not carried:
//    the record is what is measured); opened.
// Each case also prints the process's resident peak after it (run one case per process with --only, and
// --no-parse to leave the reference out, for the open's own peak, as /usr/bin/time -v gives it).
//
//   bench-folio-record [--crafted N] [--lines L] [--photos P] [--reps R] [--only crafted|lines|photos] [--no-parse]
#include "BenchMemory.h"
#include "BenchStats.h"
#include "BenchStore.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/folio/FolioArchive.h"
#include "store/folio/FolioRecordMeasure.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

using namespace corvane;

namespace {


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
    bench::Samples open, parse;
    const bool ran = bench::alternate(
        reps,
        [&] {
            return bench::secondsTaken([&] {
                opened = other.store.openFolioPackage(path);
                return opened == expectOpened;
            });
        },
        [&] { return parseToo ? bench::secondsTaken([&] { return json::parseText(record).has_value(); }) : 0.0; }, open,
        parse);
    std::printf("%s: %s, record %.1f MB, file %.1f MB\n", name, opened ? "opened" : "refused",
                double(record.size()) / 1e6, double(QFile(path).size()) / 1e6);
    if (!ran) {
        std::printf("  a run failed (the open %s)\n", opened ? "opened" : "was refused");
        return;
    }
    std::printf("  open:                 %s\n", qPrintable(open.describe(3, QStringLiteral(" s"))));
    if (parseToo) std::printf("  parse its record:     %s\n", qPrintable(parse.describe(3, QStringLiteral(" s"))));
    // What measuring the record costs beside reading it into the record the application holds (processor time of
    // this thread, unmoved by what else the machine runs).
    bench::Samples measure, decode;
    const auto cpu = [](const std::function<bool()>& run) {
        const double start = bench::threadCpuMs();
        return run() ? (bench::threadCpuMs() - start) / 1e3 : -1;
    };
    bench::alternate(
        reps,
        [&] {
            return cpu([&] {
                (void)store::folio::measureFolioRecord(record, store::folio::RecordPaths::relinked, INT64_MAX);
                return true;
            });
        },
        [&] { return cpu([&] { return json::parse<store::FolioData>(record).has_value(); }); }, measure, decode);
    std::printf("  measure its record:   %s CPU\n", qPrintable(measure.describe(3, QStringLiteral(" s"))));
    std::printf("  read its record:      %s CPU\n", qPrintable(decode.describe(3, QStringLiteral(" s"))));
    std::printf("  resident peak so far: %.0f MB\n", bench::ownStatusMB("VmHWM"));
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
        {QStringLiteral("only"), QStringLiteral("one case: crafted, lines or photos"), QStringLiteral("case")});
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
            std::vector<ImageItem> items;
            items.reserve(std::size_t(count));
            const QString cache = platform::DataFolders::cacheFolder();
            for (int i = 0; i < count; ++i) {
                ImageItem photo;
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
            saving.store.photoLibrary().setItems(std::move(items));
            if (!saving.store.saveFolio(path)) std::printf("the %d-photo Folio was not saved\n", count);
        }
        compare(qPrintable(QStringLiteral("saved, %1 photos").arg(count)), path, anotherComputer(), reps, true,
                parseToo);
    }
    return 0;
}
