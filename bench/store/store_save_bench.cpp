// Working-state save of a large Folio: how long the main thread spends taking the snapshot, and how long
// the save queue spends encoding it, for 3,000 photos and 200 cart lines. The reference is a plain copy of
// the same bytes to disk (the floor any writer pays).
#include "BenchStore.h"
#include "model/Json.h"
#include "store/FolioDocument.h"
#include "store/OrderBook.h"
#include "store/PhotoLibrary.h"
#include "store/StudioCatalogue.h"
#include "store/core/AtomicFile.h"
#include "store/core/StoreRecords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace corvane;

namespace {

double millis(QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

template <class F>
double bestOf(int runs, F&& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        f();
        best = std::min(best, millis(t));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    bench::BenchStore own(dir.path());
    store::FolioDocument& store = own.store;

    std::vector<ImageItem> items(3000);
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& item = items[i];
        item.filename = QStringLiteral("IMG_%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
        item.originalPath = QStringLiteral("/Volumes/Shoot/2026-12-13/") + item.filename;
        item.displayPath = dir.path() + QStringLiteral("/cache/") + json::uuidText(item.id) + QStringLiteral("_display.jpg");
        item.thumbnailPath = dir.path() + QStringLiteral("/cache/") + json::uuidText(item.id) + QStringLiteral("_thumb.jpg");
        item.decision = Decision(i % 4);
        item.pixelWidth = 2560;
        item.pixelHeight = 1707;
        item.tagIDs = {QUuid::createUuid()};
    }
    std::vector<QUuid> order;
    for (const auto& item : items) order.push_back(item.id);
    auto orders = store.orderBook().orders();
    for (int i = 0; i < 200; ++i) {
        CartItem line;
        line.title = QStringLiteral("Framed 20x16");
        line.subtitle = QStringLiteral("Brushed Oak, white mount");
        line.detail = QStringLiteral("Glass 16x12");
        line.thumbnailPath = dir.path() + QStringLiteral("/cart/line.png");
        line.price = 245;
        line.imageIDs = {items[static_cast<std::size_t>(i)].id};
        orders[0].cart.push_back(line);
    }
    store.photoLibrary().setItems(items);
    store.photoLibrary().setShuffledOrder(order);
    store.orderBook().setOrders(orders);

    store::FolioData snapshot;
    const double snapshotMs = bestOf(10, [&] { snapshot = store.folioSnapshot(); });
    QByteArray bytes;
    const double encodeMs = bestOf(10, [&] { bytes = json::serialize(snapshot).value(); });
    const QString target = dir.path() + QStringLiteral("/library-copy.json");
    const double writeMs = bestOf(10, [&] { (void)store::writeFileAtomically(target, bytes); });
    const double copyMs = bestOf(10, [&] {
        QFile::remove(target + QStringLiteral(".plain"));
        QFile::copy(target, target + QStringLiteral(".plain"));
    });

    std::printf("Folio: 3000 photos, 200 cart lines, %lld bytes of JSON\n", static_cast<long long>(bytes.size()));
    std::printf("main thread snapshot: %8.2f ms (goal: under 10 ms)\n", snapshotMs);
    std::printf("save queue encoding:  %8.2f ms\n", encodeMs);
    std::printf("save queue write:     %8.2f ms\n", writeMs);
    std::printf("reference file copy:  %8.2f ms (write / copy = %.2f)\n", copyMs, writeMs / copyMs);
    return 0;
}
