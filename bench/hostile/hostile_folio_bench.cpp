// Crafted Folios that used to stall the application, timed by hand:
//  - photos whose ids all fold to one value under a 32-bit fold of the id's words (the first 32 bits equal
//    to the last 32, the middle alike): deciding all of them, removing one, and the photo list following;
//  - large Folios in the older plain-JSON form (many photos, many cart lines): how long the open takes,
//    refused or not;
//  - a cart line of a price near the largest double: what the totals become.
//
//   bench-hostile-folio [--photos N] [--large M]
#include "BenchStore.h"
#include "model/Json.h"
#include "store/ContentStore.h"
#include "store/cart/OrderTotals.h"
#include "store/core/StoreRecords.h"
#include "store/lists/PhotoListModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdio>
#include <vector>

using namespace corvane;

namespace {

double seconds(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }

template <class F>
double timed(F&& f) {
    QElapsedTimer t;
    t.start();
    f();
    return seconds(t);
}

/// Ids whose words cancel out when folded: the first 32 bits repeat as the last 32, the rest is fixed.
QUuid foldingId(quint32 n) {
    const quint32 first = 0x10000000u + n;
    uchar d4[8] = {0xA1, 0xB2, 0xC3, 0xD4, 0, 0, 0, 0};
    qToBigEndian(first, d4 + 4);
    return QUuid(first, 0x4242, 0x4343, d4[0], d4[1], d4[2], d4[3], d4[4], d4[5], d4[6], d4[7]);
}

ImageItem photo(const QString& root, const QUuid& id, int i) {
    ImageItem item;
    item.id = id;
    item.filename = QStringLiteral("IMG_%1.jpg").arg(i, 6, 10, QLatin1Char('0'));
    item.originalPath = QStringLiteral("/media/shoot/2026-12-13/") + item.filename;
    item.displayPath = root + QStringLiteral("/cache/") + json::uuidText(id) + QStringLiteral("_display.jpg");
    item.thumbnailPath = root + QStringLiteral("/cache/") + json::uuidText(id) + QStringLiteral("_thumb.jpg");
    item.decision = Decision::yes;
    item.pixelWidth = 3840;
    item.pixelHeight = 2560;
    return item;
}

void writeJson(const QString& path, const store::FolioData& folio) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(json::serialize(folio).value());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption(
        {QStringLiteral("photos"), QStringLiteral("crafted photos"), QStringLiteral("N"), QStringLiteral("80000")});
    parser.addOption({QStringLiteral("large"), QStringLiteral("photos or lines of the large older-form Folios"),
                      QStringLiteral("M"), QStringLiteral("200000")});
    parser.process(app);
    const int count = parser.value(QStringLiteral("photos")).toInt();
    const int large = parser.value(QStringLiteral("large")).toInt();

    QTemporaryDir dir;
    bench::BenchStore own(dir.path());
    store::ContentStore& store = own.store;

    // ---- crafted ids -----------------------------------------------------------------------------------
    {
        std::vector<ImageItem> items;
        std::vector<QUuid> ids;
        items.reserve(std::size_t(count));
        for (int i = 0; i < count; ++i) {
            ids.push_back(foldingId(quint32(i)));
            items.push_back(photo(dir.path(), ids.back(), i));
        }
        store.setItems(items);
        store::PhotoListModel list(store.photoLibrary());
        std::printf("crafted ids: %d photos whose ids fold alike\n", count);
        std::printf("  decide all (No):         %8.3f s\n", timed([&] { store.setDecision(Decision::no, ids); }));
        std::printf("  remove one:              %8.3f s\n",
                    timed([&] { store.removeItems({ids[std::size_t(count / 2)]}); }));
        std::printf("  show order of all:       %8.3f s\n", timed([&] { (void)store.shuffledItems(); }));
        store.setItems({});
    }

    // ---- large older-form Folios ----------------------------------------------------------------------
    {
        store::FolioData photos;
        for (int i = 0; i < large; ++i) photos.items.push_back(photo(dir.path(), QUuid::createUuid(), i));
        const QString photosPath = dir.path() + QStringLiteral("/photos.json");
        writeJson(photosPath, photos);

        store::FolioData lines;
        CustomerOrder order;
        for (int i = 0; i < large; ++i) {
            CartItem line;
            line.title = QStringLiteral("Framed 20x16");
            line.subtitle = QStringLiteral("Brushed Oak, white mount");
            line.thumbnailPath = dir.path() + QStringLiteral("/cart/line.png");
            line.price = 245;
            order.cart.push_back(line);
        }
        lines.orders = std::vector{order};
        const QString linesPath = dir.path() + QStringLiteral("/lines.json");
        writeJson(linesPath, lines);

        for (const auto& [name, path] : {std::pair{"photos", photosPath}, std::pair{"cart lines", linesPath}}) {
            bool opened = false;
            const double took = timed([&] { opened = store.openFolioPackage(path); });
            std::printf("older form, %d %s, %lld bytes: %s in %.3f s\n", large, name,
                        static_cast<long long>(QFile(path).size()), opened ? "opened" : "refused", took);
        }
    }

    // ---- money --------------------------------------------------------------------------------------
    {
        const QString path = dir.path() + QStringLiteral("/money.json");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(R"({"items":[],"shuffledOrder":[],"orders":[{"cart":[{"price":1e308,"quantity":2}]}]})");
        file.close();
        const bool opened = store.openFolioPackage(path);
        const store::OrderTotals totals = store.orderTotals();
        std::printf("a line of 1e308 x 2: %s; gross %g, tax %g\n", opened ? "opened" : "refused", totals.gross,
                    totals.vat);
    }
    return 0;
}
