// Working-state save of a large Folio (3,000 photos, 200 cart lines) and a preferences write, each beside a
// reference on the same bytes in the same run, medians of runs that alternate which side goes first:
//  - the main thread's snapshot and the save queue's encoding (no reference: their goals are printed);
//  - writing the encoded "library.json" whole against a QSaveFile write and commit of the same bytes;
//  - the whole working-state save ("globals.json" and "library.json", waited for) against encoding both
//    records and writing each through a QSaveFile;
//  - a preferences change written to its file against QSettings writing the same change to a file of its own.
//
//   bench-store-save [--reps N]
#include "BenchStats.h"
#include "BenchStore.h"
#include "model/Json.h"
#include "platform/Preferences.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/core/AtomicFile.h"
#include "store/core/StoreRecords.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using namespace corvane;

namespace {

/// Milliseconds `work` took; negative when it said it failed.
double timed(const std::function<bool()>& work) {
    // The sign is tested before scaling, so a failed run comes out as exactly -1, while 0.0042 s
    // becomes 4.2 ms.
    const double seconds = bench::secondsTaken(work);
    return seconds < 0 ? -1 : seconds * 1e3;
}

// QSaveFile writes to a temporary file and puts it under `path` only in commit(). The && chain
// skips the commit after a short write, and the destructor then drops the temporary file, so the
// previous contents of `path` stay.
bool saveFileWrite(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// Fills the store through its setters with made-up records; the image paths are only text, and no
// picture is created for them here. The items are built first because the shuffled order and the
// cart lines refer to them by id.
void fillStore(store::FolioDocument& store, const QString& root) {
    std::vector<ImageItem> items(3000);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& item = items[i];
        item.filename = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        item.originalPath = QStringLiteral("/Volumes/Shoot/2026-12-13/") + item.filename;
        item.displayPath = root + QStringLiteral("/cache/") + json::uuidText(item.id) + QStringLiteral("_display.jpg");
        item.thumbnailPath = root + QStringLiteral("/cache/") + json::uuidText(item.id) + QStringLiteral("_thumb.jpg");
        // Cycles through the values 0 to 3, so 3,000 photos give 750 of each decision.
        item.decision = Decision(i % 4);
        item.pixelWidth = 2560;
        item.pixelHeight = 1707;
        // A new id for each photo, so no two photos share a tag.
        item.tagIDs = {QUuid::createUuid()};
    }
    std::vector<QUuid> order;
    for (const auto& item : items) order.push_back(item.id);
    // A copy, which setOrders hands back below once the lines are added. The loop writes to
    // orders[0], so the order book must already hold at least one order.
    auto orders = store.orderBook().orders();
    for (int i = 0; i < 200; ++i) {
        CartItem line;
        line.title = QStringLiteral("Framed 20x16");
        line.subtitle = QStringLiteral("Brushed Oak, white mount");
        line.detail = QStringLiteral("Glass 16x12");
        line.thumbnailPath = root + QStringLiteral("/cart/line.png");
        line.price = 245;
        // Line i points at photo i, so there must be at least as many photos as cart lines.
        line.imageIDs = {items[static_cast<std::size_t>(i)].id};
        orders[0].cart.push_back(line);
    }
    store.photoLibrary().setItems(items);
    store.photoLibrary().setShuffledOrder(order);
    store.orderBook().setOrders(orders);
}

// The ratio is ours over theirs: medians of 12 ms and 10 ms print 1.20, and a figure below 1 means
// that the store's own code was faster.
void print(const char* what, const bench::Samples& ours, const char* reference, const bench::Samples& theirs) {
    std::printf("%-34s %s\n%-34s %s (ratio of medians %.2f)\n", what,
                qPrintable(ours.describe(2, QStringLiteral("ms"))), reference,
                qPrintable(theirs.describe(2, QStringLiteral("ms"))), ours.median() / theirs.median());
}

// For work that has no reference to alternate with. A failed run would enter the samples as -1;
// both uses in main end in true.
bench::Samples timedRuns(int reps, const std::function<bool()>& work) {
    bench::Samples samples;
    for (int i = 0; i < reps; ++i) samples.add(timed(work));
    return samples;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("reps"), QStringLiteral("Runs of each side; the median counts."),
                      QStringLiteral("N"), QStringLiteral("21")});
    parser.process(app);
    // toInt() gives 0 for text that is not a number, so such a value, like zero or a negative one,
    // becomes a single run.
    const int reps = std::max(1, parser.value(QStringLiteral("reps")).toInt());

    // Declared before the store so that it is destroyed after it: the folder is removed only once
    // the store that works in it is gone.
    QTemporaryDir dir;
    bench::BenchStore own(dir.path());
    store::FolioDocument& store = own.store;
    fillStore(store, dir.path());

    store::FolioData snapshot;
    // The comma expression keeps the result and reports success. The snapshot of the last run is
    // the one encoded below.
    const bench::Samples snapshotMs = timedRuns(reps, [&] { return (snapshot = store.folioSnapshot(), true); });
    QByteArray bytes;
    // The last encoding stays in `bytes`, and both sides of the next comparison write exactly
    // these bytes.
    const bench::Samples encodeMs = timedRuns(reps, [&] { return (bytes = json::serialize(snapshot).value(), true); });
    std::printf("Folio: 3000 photos, 200 cart lines, %lld bytes of JSON; medians of %d runs (lowest to highest)\n",
                static_cast<long long>(bytes.size()), reps);
    std::printf("%-34s %s (goal: under 10 ms)\n",
                "main thread snapshot:", qPrintable(snapshotMs.describe(2, QStringLiteral("ms"))));
    std::printf("%-34s %s\n", "save queue encoding:", qPrintable(encodeMs.describe(2, QStringLiteral("ms"))));

    bench::Samples write, saveFile;
    const QString target = dir.path() + QStringLiteral("/library-copy.json");
    const QString reference = dir.path() + QStringLiteral("/library-reference.json");
    // Each side keeps to a file of its own, so neither replaces what the other wrote; from the
    // second round on, both write over an existing file.
    bench::alternate(
        reps, [&] { return timed([&] { return store::writeFileAtomically(target, bytes).has_value(); }); },
        [&] { return timed([&] { return saveFileWrite(reference, bytes); }); }, write, saveFile);
    print("library.json written:", write, "reference, QSaveFile write:", saveFile);

    bench::Samples save, saveReference;
    const QString globalsReference = dir.path() + QStringLiteral("/globals-reference.json");
    bench::alternate(
        reps, [&] { return timed([&] { return (store.performSave(true), true); }); },
        [&] {
            // Snapshots and encoding are taken again inside the timed part, because the save on
            // the other side has to do that work too. The results are dereferenced only after both
            // have been checked, and the library goes over the reference file of the comparison
            // above.
            return timed([&] {
                const auto globals = json::serialize(store.globalsSnapshot());
                const auto folio = json::serialize(store.folioSnapshot());
                return globals && folio && saveFileWrite(globalsReference, *globals) &&
                       saveFileWrite(reference, *folio);
            });
        },
        save, saveReference);
    print("working-state save (both files):", save, "reference, encoded into QSaveFiles:", saveReference);

    bench::Samples prefs, settings;
    platform::Preferences preferences(dir.path() + QStringLiteral("/bench-prefs.ini"));
    QSettings plain(dir.path() + QStringLiteral("/reference-prefs.ini"), QSettings::IniFormat);
    // Both files start with the same 40 keys, so a later change is written into files of like
    // content.
    for (int i = 0; i < 40; ++i) {
        const QString key = QStringLiteral("vmv.bench.key%1").arg(i);
        preferences.setValue(key, QStringLiteral("value %1").arg(i));
        plain.setValue(key, QStringLiteral("value %1").arg(i));
    }
    // Written out before timing starts, so that the first timed round carries only its own change
    // and not these 40 keys.
    preferences.sync();
    plain.sync();
    // Shared by both sides and raised before each write: if one side stores 1, the other stores 2,
    // then 3 and so on. A file therefore never gets the value it already holds, and each sync has
    // a real change to write.
    int round = 0;
    bench::alternate(
        reps,
        [&] {
            return timed([&] {
                preferences.setValue(QStringLiteral("vmv.bench.changed"), ++round);
                return preferences.sync();
            });
        },
        [&] {
            return timed([&] {
                plain.setValue(QStringLiteral("vmv.bench.changed"), ++round);
                plain.sync();
                // QSettings::sync() returns nothing, so its success has to be read from the status
                // afterwards.
                return plain.status() == QSettings::NoError;
            });
        },
        prefs, settings);
    print("preferences change written:", prefs, "reference, QSettings sync:", settings);
    return 0;
}
