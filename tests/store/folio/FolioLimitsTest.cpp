// Folio files that would fill the disk or hang the application: members that inflate past what they
// declare, sizes implausible for what a member is, more in all than the Folio's photos or the file's own size
// can hold, pipes named like a Folio or an asset. Each is refused before it writes past its limit, leaves every
// local file as it was, and is logged with its cause. Pictures that pack far, packed so by a zip tool, are none
// of these.
#include "FolioFixture.h"

#include "model/Json.h"
#include "platform/AtomicWrite.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/folio/FolioArchive.h"
#include "store/folio/FolioAssets.h"
#include "store/folio/FolioReader.h"
#include "store/folio/FolioRecordBound.h"
#include "store/folio/FolioRecordMeasure.h"
#include "support/FileSizeCap.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRandomGenerator>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <future>
#include <unistd.h>

namespace corvane::test {
namespace {

using Error = store::folio::ArchiveError;
using platform::DataFolders;

/// Bytes that do not compress, as pictures do not.
QByteArray pictureLike(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    return bytes;
}

class FolioLimitsTest : public FolioTest {
protected:
    /// The local files a refused open must leave alone: every file of the data folder's derived folders.
    QMap<QString, QByteArray> localFiles() const {
        QMap<QString, QByteArray> files;
        for (const QString& folder :
             {DataFolders::cacheFolder(), DataFolders::cartFolder(), DataFolders::designsFolder()})
            for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
                files.insert(info.filePath(), readFile(info.filePath()));
        return files;
    }
};

TEST_F(FolioLimitsTest, hostileArchivesAreRefusedBeforeTheyWritePastTheirLimits) {
    ImageItem first = makePhoto(QStringLiteral("first.jpg"));
    ImageItem second = makePhoto(QStringLiteral("second.jpg"));
    const auto member = [](const QString& path) {
        return QStringLiteral("payload/assets/") + QFileInfo(path).fileName();
    };
    store::FolioData folio;
    folio.items = {first, second};
    const QByteArray manifest = folioJson(folio);
    const QByteArray zeros(80 << 20, '\0');

    // A small file whose manifest lists enough photos for their budget to pass the floor, each display copy
    // zeros within what a display copy may be: all of it honest, and a few hundred kilobytes unpacking to
    // more than a quarter of a gigabyte.
    store::FolioData many;
    std::vector<ZipMember> bomb{{}};
    const QByteArray displayOfZeros(24 << 20, '\0');
    for (int i = 0; i < 11; ++i) {
        many.items.push_back(makePhoto(QStringLiteral("many-%1.jpg").arg(i)));
        bomb.push_back({member(many.items.back().displayPath), displayOfZeros});
    }
    bomb[0] = {QStringLiteral("payload/manifest.json"), folioJson(many)};

    struct Row {
        const char* name;
        std::vector<ZipMember> members;
        QString claimedMember;  // when set, the central directory claims `claimed` bytes for it
        quint32 claimed = 0;
        Error expected;
    };
    const Row rows[] = {
        {"a display copy inflating past the 4 KiB it declares",
         {{QStringLiteral("payload/manifest.json"), manifest}, {member(first.displayPath), zeros}},
         member(first.displayPath),
         4096,
         Error::damaged},
        {"a manifest inflating past what it declares",
         {{QStringLiteral("payload/manifest.json"), manifest + QByteArray(4 << 20, ' ')}},
         QStringLiteral("payload/manifest.json"),
         quint32(manifest.size()),
         Error::damaged},
        {"a display copy of 80 MiB",
         {{QStringLiteral("payload/manifest.json"), manifest}, {member(first.displayPath), zeros}},
         {},
         0,
         Error::tooLarge},
        {"photos of zeros, each within its kind and its budget, far more in all than the file's size",
         bomb,
         {},
         0,
         Error::tooLarge},
        {"a thumbnail larger than any thumbnail",
         {{QStringLiteral("payload/manifest.json"), manifest},
          {member(first.thumbnailPath), pictureLike(5 << 20), false, true}},
         {},
         0,
         Error::tooLarge},
        {"two display copies, each plausible, more in all than two photos hold",
         {{QStringLiteral("payload/manifest.json"), manifest},
          {member(first.displayPath), pictureLike(40 << 20), false, true},
          {member(second.displayPath), pictureLike(40 << 20), false, true}},
         {},
         0,
         Error::tooLarge},
        {"a manifest packed far, more than its own small file allows",
         {{QStringLiteral("payload/manifest.json"), manifest + QByteArray(9 << 20, ' ')}},
         {},
         0,
         Error::tooLarge},
        {"a manifest declaring more than any manifest",
         {{QStringLiteral("payload/manifest.json"), manifest}},
         QStringLiteral("payload/manifest.json"),
         0x7FFFFFF0u,
         Error::tooLarge},
    };

    store->photoLibrary().setItems({makePhoto(QStringLiteral("current.jpg"))});
    const QString path = folioPath(QStringLiteral("hostile.cvf"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(path);
        writeZip(path, row.members);
        if (!row.claimedMember.isEmpty()) claimSize(path, row.claimedMember, row.claimed);
        const auto before = localFiles();
        const auto items = store->photoLibrary().items();

        {
            // Far below what the hostile members unpack to: a reader that does not stop in time fails to write.
            const FileSizeCap cap(64 << 10);
            const auto read = store::readFolioPackage(path, 2560);
            ASSERT_FALSE(read.has_value());
            EXPECT_EQ(read.error().error, row.expected) << read.error().detail.toStdString();
        }
        platform::LogCapture log;
        EXPECT_FALSE(store->openFolioPackage(path));
        EXPECT_TRUE(log.contains(QStringLiteral("Corvane: openFolio failed: hostile.cvf: ")));
        EXPECT_EQ(store->photoLibrary().items(), items);
        EXPECT_EQ(localFiles(), before) << "nothing unpacked, replaced or left behind";
    }
}

TEST_F(FolioLimitsTest, olderFoliosAreHeldToTheLimitOfAManifest) {
    // The older form is the manifest alone, carrying nothing: the limit a manifest without members has.
    const qsizetype limit = qsizetype(store::folio::ArchiveLimits{}.manifestBaseBytes);
    // Records added in one go, as many as take the text past the limit.
    const auto filled = [&](auto add) {
        store::FolioData probe;
        add(probe, 100);
        store::FolioData folio;
        add(folio, int(100 * limit / folioJson(probe).size()) + 1000);
        return folioJson(folio);
    };
    const QByteArray manyPhotos = filled([](store::FolioData& folio, int n) {
        for (int i = 0; i < n; ++i) {
            ImageItem photo;
            photo.filename = QStringLiteral("IMG_%1.jpg").arg(folio.items.size(), 6, 10, QLatin1Char('0'));
            photo.displayPath =
                DataFolders::cacheFolder() + u'/' + json::uuidText(photo.id) + QStringLiteral("_display.jpg");
            photo.thumbnailPath =
                DataFolders::cacheFolder() + u'/' + json::uuidText(photo.id) + QStringLiteral("_thumb.jpg");
            folio.items.push_back(photo);
        }
    });
    const QByteArray manyLines = filled([](store::FolioData& folio, int n) {
        if (!folio.cart) folio.cart.emplace();
        for (int i = 0; i < n; ++i) folio.cart->push_back(CartItem{});
    });
    // Just under the limit: white space after a small record.
    QByteArray padded = folioJson(store::FolioData{});
    padded.append(QByteArray(limit - padded.size(), ' '));

    struct Row {
        const char* name;
        QByteArray bytes;
        bool opens;
    };
    const Row rows[] = {
        {"photos past the limit", manyPhotos, false},
        {"cart lines past the limit", manyLines, false},
        {"a record of exactly the limit", padded, true},
    };
    store->photoLibrary().setItems({makePhoto(QStringLiteral("current.jpg"))});
    const QString path = folioPath(QStringLiteral("older.cvf"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto items = store->photoLibrary().items();
        ASSERT_EQ(row.bytes.size() > limit, !row.opens);
        writeFile(path, row.bytes);
        const auto read = store::readFolioPackage(path, 2560);
        EXPECT_EQ(read.has_value(), row.opens);
        if (row.opens) continue;
        EXPECT_EQ(read.error().error, Error::tooLarge) << read.error().detail.toStdString();
        platform::LogCapture log;
        EXPECT_FALSE(store->openFolioPackage(path));
        EXPECT_TRUE(log.contains(QStringLiteral("Corvane: openFolio failed: older.cvf: ")));
        EXPECT_EQ(store->photoLibrary().items(), items);
    }
}

// Folios the application saves near what each limit allows open on another computer with everything they carry.
TEST_F(FolioLimitsTest, largeFoliosTheApplicationSavedOpenOnAnotherComputer) {
    struct Row {
        const char* name;
        std::function<void()> fill;   // makes the Folio that is saved
        std::function<void()> saved;  // looks at the file written
        std::function<void()> check;  // looks at the Folio opened on the other computer
    };
    const Row rows[] = {
        {"display copies and thumbnails near the sizes a 3840-pixel import makes, one large for its kind, and a "
         "cart picture",
         [&] {
             ImageItem big = makePhoto(QStringLiteral("big.jpg"));
             ImageItem small = makePhoto(QStringLiteral("small.jpg"));
             writeFile(big.displayPath, pictureLike(30 << 20));
             writeFile(big.thumbnailPath, pictureLike(400 << 10));
             writeFile(small.displayPath, pictureLike(3 << 20));
             store->photoLibrary().setItems({big, small});
             CustomerOrder order = store->orderBook().orders()[0];
             order.cart = {makeCartLine(QStringLiteral("Canvas"))};
             writeFile(order.cart[0].thumbnailPath, pictureLike(6 << 20));
             store->orderBook().setOrders({order});
         },
         {},
         [&] {
             ASSERT_EQ(store->photoLibrary().items().size(), 2u);
             EXPECT_EQ(QFileInfo(store->photoLibrary().items()[0].displayPath).size(), 30 << 20);
             EXPECT_EQ(QFileInfo(store->orderBook().orders()[0].cart[0].thumbnailPath).size(), 6 << 20);
         }},
        {"three photos and a cart of 12,000 lines of the size a studio's lines have: a manifest of about 10 MB, "
         "more than a manifest's fixed allowance for a Folio carrying six files",
         [&] {
             store->photoLibrary().setItems({makePhoto(QStringLiteral("a.jpg")), makePhoto(QStringLiteral("b.jpg")),
                                             makePhoto(QStringLiteral("c.jpg"))});
             const auto& photos = store->photoLibrary().items();
             CustomerOrder order = store->orderBook().orders()[0];
             for (int i = 0; i < 12000; ++i) {
                 CartItem line;
                 line.title = QStringLiteral("Framed print %1").arg(i + 1);
                 line.subtitle = QStringLiteral("16 × 20 in · Walnut moulding · Ivory mount");
                 line.detail = QStringLiteral("IMG_%1.jpg, black and white, cropped to the faces").arg(4000 + i);
                 line.thumbnailPath =
                     DataFolders::cartFolder() + u'/' + json::uuidText(line.id) + QStringLiteral(".png");
                 line.price = 185;
                 line.imageIDs = {photos[std::size_t(i) % 3].id};
                 line.notes = QStringLiteral("Deliver with the album");
                 order.cart.push_back(std::move(line));
             }
             order.cart[842].notes = QStringLiteral("Second copy for the grandparents");
             store->orderBook().setOrders({order});
         },
         [&] {
             const auto archive = store::folio::FolioArchiveReader::open(folioPath());
             ASSERT_TRUE(archive.has_value()) << archive.error().reason().toStdString();
             EXPECT_GT((*archive)->manifest().size(), 9 << 20);
         },
         [&] {
             ASSERT_EQ(store->orderBook().orders()[0].cart.size(), 12000u);
             EXPECT_EQ(store->orderBook().orders()[0].cart[842].notes,
                       QStringLiteral("Second copy for the grandparents"));
             EXPECT_EQ(store->photoLibrary().items().size(), 3u);
         }},
        {"a 42-megapixel photo imported at full size: a display copy larger than the fixed allowance of a photo",
         [&] {
             ImageItem large = makePhoto(QStringLiteral("large.jpg"));
             large.pixelWidth = 7952;
             large.pixelHeight = 5304;
             writeFile(large.displayPath, pictureLike(40 << 20));
             store->photoLibrary().setItems({large});
         },
         {},
         [&] {
             ASSERT_EQ(store->photoLibrary().items().size(), 1u);
             EXPECT_EQ(readFile(store->photoLibrary().items()[0].displayPath), pictureLike(40 << 20));
         }},
    };
    int computer = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        store.reset();
        QFile::remove(folioPath());
        moveToAnotherComputer(QStringLiteral("saving-%1").arg(++computer));
        store = makeDocument();
        row.fill();
        ASSERT_TRUE(store->saveFolio(folioPath()));
        if (row.saved) {
            ASSERT_NO_FATAL_FAILURE(row.saved());
        }
        store.reset();

        moveToAnotherComputer(QStringLiteral("opening-%1").arg(computer));
        store = makeDocument();
        ASSERT_TRUE(store->openFolioPackage(folioPath()));
        ASSERT_NO_FATAL_FAILURE(row.check());
    }
}

// A few characters of a record can stand for a record the application writes at length: an empty cart line is
// written with every field a line has. A record that would take more to write than a Folio file can hold is
// refused before any of it is built, as the application could not save it again; measuring it holds one line at a
// time, however many it names.
TEST_F(FolioLimitsTest, aRecordTooLargeToSaveAgainIsRefusedBeforeItIsBuilt) {
    using store::folio::RecordPaths;
    const auto emptyLines = [](qsizetype count) {
        QByteArray lines = "[";
        lines.reserve(count * 3 + 2);
        for (qsizetype i = 0; i < count; ++i) lines += i ? ",{}" : "{}";
        return lines + "]";
    };
    const auto inCart = [](const QByteArray& lines) {
        return R"({"items":[],"shuffledOrder":[],"cart":)" + lines + "}";
    };
    const auto inOrder = [](const QByteArray& lines) {
        return R"({"items":[],"shuffledOrder":[],"orders":[{"cart":)" + lines + "}]}";
    };
    // 1,300,000 lines: a record of under 4 MB. The older plain form holds no more than 8 MB, 2,700,000 lines.
    const QByteArray many = emptyLines(1'300'000);
    struct Row {
        const char* name;
        QByteArray record;
        bool zipped;
    };
    const Row rows[] = {
        {"a Folio file whose single cart holds empty lines", inCart(many), true},
        {"a Folio file whose order holds empty lines", inOrder(many), true},
        {"an older plain Folio file of empty lines", inCart(emptyLines(2'700'000)), false},
    };
    store->photoLibrary().setItems({makePhoto(QStringLiteral("current.jpg"))});
    const QString path = folioPath(QStringLiteral("lines.cvf"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.zipped)
            writeZip(path, {{QStringLiteral("payload/manifest.json"), row.record}});
        else
            writeFile(path, row.record);
        const auto read = store::readFolioPackage(path, 2560);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().error, Error::recordTooLarge) << read.error().detail.toStdString();
        EXPECT_EQ(read.error().reason().toStdString(),
                  "It is too large to open: its photos, orders and designs would take more than 256.0 MB to record, "
                  "the most a Folio file can hold, so it could not be saved again.");
        const auto items = store->photoLibrary().items();
        platform::LogCapture log;
        EXPECT_FALSE(store->openFolioPackage(path));
        EXPECT_TRUE(log.contains(QStringLiteral("Corvane: openFolio failed: lines.cvf: ")));
        EXPECT_EQ(store->photoLibrary().items(), items);
    }

    // Measured without a limit, the lines are held one at a time: no more values at once than for one line.
    const auto measure = [](const QByteArray& record) {
        return store::folio::measureFolioRecord(record, RecordPaths::relinked, INT64_MAX);
    };
    const auto one = measure(inOrder(emptyLines(1)));
    const auto all = measure(inOrder(many));
    ASSERT_TRUE(one.has_value() && all.has_value());
    EXPECT_EQ(all->mostValuesHeld, one->mostValuesHeld);
    const std::int64_t lineBytes = json::serialize(CartItem{})->size();
    EXPECT_EQ(all->bytes, one->bytes + 2 * (lineBytes + 1) * (1'300'000 - 1))
        << "each line as the writer writes it, in its order and in the single-customer cart beside it";
    EXPECT_GT(all->bytes, store::folio::ArchiveLimits{}.manifestMaxBytes);
}

// The measure is what the writer takes for the Folio the application holds once it opened the record, the size it
// holds to the most a Folio file can hold: what the reader takes, the application can save again.
TEST_F(FolioLimitsTest, theRecordIsMeasuredAsTheApplicationWritesItAgain) {
    using store::folio::RecordPaths;
    store::FolioData folio;
    folio.items = {makePhoto(QStringLiteral("a.jpg")), makePhoto(QStringLiteral("b.jpg"), Decision::undecided)};
    folio.shuffledOrder = {folio.items[1].id, folio.items[0].id};
    CustomerOrder order;
    order.customerName = QStringLiteral("Ana \"Ní\" Bhriain");
    order.cart = {makeCartLine(QStringLiteral("Canvas")), makeCartLine(QStringLiteral("Album"))};
    order.payments = {Payment{QUuid::createUuid(), 120.5, QStringLiteral("Card")}};
    folio.orders = {order, CustomerOrder{}};
    folio.savedDesigns = {makeDesign(QStringLiteral("Wall of three"))};
    folio.folioTags = {TagDef{}};
    // Written by this computer, then given as another computer's record may be: its paths elsewhere, fields left
    // out, a line's picture named oddly.
    QByteArray withOrders = folioJson(folio);
    withOrders.replace(DataFolders::dataRoot().toUtf8(), "/Users/studio/Library/Corvane View");
    withOrders.insert(withOrders.indexOf(R"("cart":[)") + 8, R"({},{"price":12.0,"thumbnailPath":"/x/odd name.png"},)");
    // The layout of a single-customer Folio: its cart becomes the one order.
    folio.orders.reset();
    folio.cart = order.cart;
    folio.payments = order.payments;
    folio.customerName = order.customerName;
    const QByteArray singleCustomer = folioJson(folio);

    struct Row {
        const char* name;
        QByteArray record;
        RecordPaths paths;
    };
    const Row rows[] = {
        {"a zipped Folio with orders", withOrders, RecordPaths::relinked},
        {"an older plain Folio with orders", withOrders, RecordPaths::keptInDataFolder},
        {"a zipped single-customer Folio", singleCustomer, RecordPaths::relinked},
    };
    const QString path = folioPath(QStringLiteral("measured.cvf"));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto measured = store::folio::measureFolioRecord(row.record, row.paths, INT64_MAX);
        ASSERT_TRUE(measured.has_value()) << measured.error().error.text().toStdString();
        if (row.paths == RecordPaths::relinked)
            writeZip(path, {{QStringLiteral("payload/manifest.json"), row.record}});
        else
            writeFile(path, row.record);
        ASSERT_TRUE(store->openFolioPackage(path));
        const std::int64_t written = folioJson(store->folioSnapshot()).size();
        // All but the room kept for the document's own revision number, up to 18 more digits.
        EXPECT_GE(measured->bytes, written);
        EXPECT_LE(measured->bytes, written + 18);
        EXPECT_TRUE(store::folio::measureFolioRecord(row.record, row.paths, measured->bytes).has_value());
        const auto past = store::folio::measureFolioRecord(row.record, row.paths, measured->bytes - 1);
        ASSERT_FALSE(past.has_value());
        EXPECT_EQ(past.error().kind, store::folio::RecordMeasureFailure::Kind::tooLarge);
    }

    // What does not read as a Folio record is refused with where it fails, in the words of the record's own reader.
    using Kind = store::folio::RecordMeasureFailure::Kind;
    const struct {
        const char* name;
        QByteArray record;
        Kind kind;
    } wrong[] = {
        {"a line of a kind there is none of",
         R"({"items":[],"shuffledOrder":[],"orders":[{},{"cart":[{},{"kind":"no such kind"}]}]})", Kind::notFolio},
        {"a photo without its id's text", R"({"items":[{"id":5}],"shuffledOrder":[]})", Kind::notFolio},
        {"a record missing its photos", R"({"shuffledOrder":[],"cart":[{}]})", Kind::notFolio},
        {"a list where the record belongs", "[{},{}]", Kind::notFolio},
        {"text cut short", R"({"items":[],"shuffledOrder":[],"cart":[{},{)", Kind::notJson},
    };
    for (const auto& row : wrong) {
        SCOPED_TRACE(row.name);
        const auto measured = store::folio::measureFolioRecord(row.record, RecordPaths::relinked, INT64_MAX);
        ASSERT_FALSE(measured.has_value());
        EXPECT_EQ(measured.error().kind, row.kind);
        const auto parsed = json::parse<store::FolioData>(row.record);
        ASSERT_FALSE(parsed.has_value());
        EXPECT_EQ(measured.error().error.text(), parsed.error().text());
    }
}

// Picture names the name rule changes are numbered apart from every other name of the record (a later one's number
// can depend on a name hundreds of photos earlier, or in a list the text gives later), and the measure numbers them
// as the open does: what the measure takes, the application writes.
TEST_F(FolioLimitsTest, picturesOfOneNameAreNumberedAlikeByTheMeasureAndTheOpen) {
    using store::folio::RecordPaths;
    const auto photo = [](const QByteArray& name) {
        return R"({"decision":"yes","displayPath":"/x/)" + name + R"(","thumbnailPath":"/x/t.jpg"})";
    };
    // The first thirty photos' names are left as they are; the last thirty's become those names, hundreds of photos
    // later. (Each number is a few bytes: thirty of them pass the room the measure keeps for a revision number.)
    QByteArray photos = "[";
    for (int i = 0; i < 300; ++i) {
        const QByteArray name = i < 30     ? "\\u2024s" + QByteArray::number(i) + ".jpg"
                                : i >= 270 ? ".s" + QByteArray::number(i - 270) + ".jpg"
                                           : "IMG_" + QByteArray::number(i) + ".jpg";
        photos += (i ? "," : "") + photo(name);
    }
    photos += "]";
    const QByteArray acrossPhotos = R"({"shuffledOrder":[],"items":)" + photos + "}";
    // Lines' pictures of one changed name two by two: the open names the single-customer cart's before the orders',
    // whatever the text's order, and the first order's lines are written twice.
    QByteArray orderLines, singleLines;
    for (int i = 0; i < 10; ++i) {
        orderLines +=
            QByteArray(i ? "," : "") + R"({"thumbnailPath":"/x/.q)" + QByteArray::number(i) + R"(\u0001.png"})";
        singleLines += QByteArray(i ? "," : "") + R"({"thumbnailPath":"/x/.q)" + QByteArray::number(i) + R"(.png"})";
    }
    const QByteArray ordersFirst = R"({"shuffledOrder":[],"items":[],"orders":[{"cart":[)" + orderLines + R"(]}],)" +
                                   R"("cart":[)" + singleLines + "]}";
    const struct {
        const char* name;
        QByteArray record;
        std::function<QString(const store::FolioData&)> numbered;  // the picture that takes a number
        QString named;
    } rows[] = {
        {"across three hundred photos", acrossPhotos,
         [](const store::FolioData& folio) { return folio.items.back().displayPath; },
         QStringLiteral("\u2024s29 2.jpg")},
        {"orders before the single-customer cart", ordersFirst,
         [](const store::FolioData& folio) { return folio.orders->front().cart.front().thumbnailPath; },
         QStringLiteral("\u2024q0 2.png")},
    };
    const QString path = folioPath(QStringLiteral("numbered.cvf"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto measured = store::folio::measureFolioRecord(row.record, RecordPaths::relinked, INT64_MAX);
        ASSERT_TRUE(measured.has_value()) << measured.error().error.text().toStdString();
        writeZip(path, {{QStringLiteral("payload/manifest.json"), row.record}});
        ASSERT_TRUE(store->openFolioPackage(path));
        const store::FolioData opened = store->folioSnapshot();
        EXPECT_EQ(QFileInfo(row.numbered(opened)).fileName(), row.named);
        const std::int64_t written = folioJson(opened).size();
        // All but the room kept for the document's own revision number, up to 18 more digits.
        EXPECT_GE(measured->bytes, written);
        EXPECT_LE(measured->bytes, written + 18);
    }
}

// A record whose text alone bounds it within what a Folio file holds is opened without being measured: the bound
// is never below the measure, whatever the text does (escapes, numbers in their shortest or longest forms, names
// pointed at this computer's folders and set apart from each other, fields given twice or unknown), and a Folio the
// application wrote is bounded within a little of its measure. A record that does not read is refused for the
// reason the measure gives, as when it was measured first.
TEST_F(FolioLimitsTest, aRecordIsBoundedFromItsTextNeverBelowItsMeasure) {
    using store::folio::RecordPaths;
    const QString uuid = json::uuidText(QUuid::createUuid());
    store::FolioData written;
    for (int i = 0; i < 300; ++i) {
        ImageItem photo = makePhoto(QStringLiteral("IMG_%1.jpg").arg(i), i % 3 ? Decision::yes : Decision::undecided);
        photo.tagIDs = {QUuid::createUuid()};
        if (i % 7 == 0) photo.crop = CropRect{0.1, 0.2, 0.5, 0.25};
        written.items.push_back(photo);
    }
    CustomerOrder first;
    first.customerName = QStringLiteral("Ana \"Ní\" Bhriain");
    first.cart = {makeCartLine(QStringLiteral("Canvas")), makeCartLine(QStringLiteral("Album"))};
    first.cart[0].imageIDs = {written.items[0].id, written.items[1].id};
    first.payments = {Payment{QUuid::createUuid(), 120.5, QStringLiteral("Card")}};
    CustomerOrder second = first;
    second.id = QUuid::createUuid();
    written.orders = {first, second};
    written.savedDesigns = {makeDesign(QStringLiteral("Wall of three"))};
    written.folioTags = {TagDef{}};
    written.revision = store::FolioRevision{QUuid::createUuid(), 41};
    store::folio::fillSingleCustomerFields(written);
    const QByteArray application = folioJson(written);
    written.orders.reset();
    const QByteArray singleCustomer = folioJson(written);
    // 300 photos whose pictures share a name the name rule changes: each set apart from the others by a number.
    QByteArray sameName = R"({"shuffledOrder":[],"items":[)";
    for (int i = 0; i < 300; ++i)
        sameName += QByteArray(i ? "," : "") + R"({"displayPath":"/x/.same.jpg","decision":"yes"})";
    sameName += "]}";
    // Lines given as few characters as a record may give them, each written at length.
    const auto lines = [](const QByteArray& line) {
        QByteArray all;
        for (int i = 0; i < 50; ++i) all += (i ? "," : "") + line;
        return "[" + all + "]";
    };
    const QByteArray inOrderOnly =
        R"({"items":[],"shuffledOrder":[],"orders":[{"cart":)" + lines(R"({"title":"Framed print"})") + "}]}";
    const QByteArray longNumbers = R"({"items":)" +
                                   lines(R"({"decision":"yes","crop":{"x":0.12345678901234568,"y":0.12345678901234568,)"
                                         R"("w":0.12345678901234568,"h":0.12345678901234568}})") +
                                   R"(,"shuffledOrder":[],"cart":)" + lines(R"({"price":-0.0000012345678901234567})") +
                                   "}";
    const QByteArray odd =
        R"({ "items" : [ {"displayPath":"\/y\/b\u202Ec.jpg","thumbnailPath":"a%2Fb_thumb.jpg","pixelWidth":1e2,)"
        R"("pixelHeight":-0,"id":")" +
        uuid.toLower().toUtf8() +
        R"(","decision":null,"isFavorite":false}, {},)"
        R"({"filename":"a","filename":"a much longer name than the first"}, {"junk":{"a":[1,"]"]}}],)"
        R"("shuffledOrder":[")" +
        uuid.toUtf8() +
        R"("],"cart":[{"price":1,"quantity":2.0,"title":"\u00e9\n\u0001"},)"
        R"({"price":-0.000001234567890123,"thumbnailPath":"","imageIDs":[]},{"price":12345678.123456789}],)"
        R"("orders":[],"payments":[{"id":")" +
        uuid.toUtf8() +
        R"(","amount":1,"method":""}],"priceAdjustment":-5,)"
        R"("customerNickname":"\"","revision":{"number":1e1,"copyID":")" +
        uuid.toUtf8() + R"("}})";
    struct Row {
        const char* name;
        QByteArray record;
        bool written;  // as the application writes it: bounded within a little of its measure
    };
    const Row rows[] = {
        {"a Folio the application wrote", application, true},
        {"a single-customer Folio", singleCustomer, true},
        {"pictures of one name the name rule changes", sameName, false},
        {"an order's lines without the single-customer copy", inOrderOnly, false},
        {"numbers written at their longest", longNumbers, false},
        {"text of every form", odd, false},
    };
    for (const Row& row : rows)
        for (const RecordPaths paths : {RecordPaths::relinked, RecordPaths::keptInDataFolder}) {
            SCOPED_TRACE(std::string(row.name) + (paths == RecordPaths::relinked ? ", zipped" : ", plain"));
            const auto measured = store::folio::measureFolioRecord(row.record, paths, INT64_MAX);
            ASSERT_TRUE(measured.has_value()) << measured.error().error.text().toStdString();
            const auto bound = store::folio::folioRecordBound(row.record, paths);
            ASSERT_TRUE(bound.has_value());
            EXPECT_GE(*bound, measured->bytes);
            if (row.written) {
                EXPECT_LE(*bound, measured->bytes * 5 / 4);
            }
        }

    // Wrong twice: the measure, reading in the text's order, finds the line first; a parse of the whole record
    // would find the photo.
    const QByteArray wrongTwice =
        R"({"cart":[{"kind":"no such kind"}],"items":[{"pixelWidth":0.5}],"shuffledOrder":[]})";
    const QByteArray wrongLast =
        R"({"items":[],"shuffledOrder":[],"orders":[{},{"cart":[{},{"kind":"no such kind"}]}]})";
    const QString path = folioPath(QStringLiteral("bounded.cvf"));
    for (const QByteArray& record : {wrongTwice, wrongLast}) {
        ASSERT_TRUE(store::folio::folioRecordBound(record, RecordPaths::relinked).has_value());
        const auto measured = store::folio::measureFolioRecord(record, RecordPaths::relinked, INT64_MAX);
        ASSERT_FALSE(measured.has_value());
        writeZip(path, {{QStringLiteral("payload/manifest.json"), record}});
        const auto read = store::readFolioPackage(path, 2560);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().error, Error::notAFolio);
        EXPECT_EQ(read.error().cause, measured.error().error.text());
    }
}

// A text longer than a text may hold is kept cut where the record is read, wherever it stands: the bound steps over
// it as over any text (a text is never written longer than it is read), never below what the record measures.
TEST_F(FolioLimitsTest, aTextPastTheBoundLeavesTheRecordBoundedWhereverItStands) {
    using store::folio::RecordPaths;
    const QByteArray longText = '"' + QByteArray(json::kLongestText + 1, 'a') + '"';
    struct Row {
        const char* where;
        QByteArray record;
    };
    const Row rows[] = {
        {"zz.a[1].b", R"({"items":[],"shuffledOrder":[],"zz":{"a":[1,{"b":)" + longText + "}]}}"},
        {"customerName", R"({"items":[],"shuffledOrder":[],"customerName":"Ann","customerName":)" + longText + "}"},
        {"customerNickname", R"({"items":[],"shuffledOrder":[],"customerNickname":)" + longText + "}"},
        {"orders[0].cart[0].notes",
         R"({"items":[],"shuffledOrder":[],"orders":[{"cart":[{"notes":)" + longText + "}]}]}"},
    };
    for (const Row& row : rows)
        for (const RecordPaths paths : {RecordPaths::relinked, RecordPaths::keptInDataFolder}) {
            SCOPED_TRACE(row.where);
            const auto measured = store::folio::measureFolioRecord(row.record, paths, INT64_MAX);
            ASSERT_TRUE(measured.has_value()) << measured.error().error.text().toStdString();
            if (const auto bound = store::folio::folioRecordBound(row.record, paths)) {
                EXPECT_GE(*bound, measured->bytes);
            }
        }
}

TEST_F(FolioLimitsTest, whatTheWriterWritesTheReaderTakesOnBothSidesOfEveryBound) {
    using store::folio::AssetRole;
    store::folio::ArchiveLimits limits;
    limits.manifestBaseBytes = 2 << 10;
    limits.manifestBytesPerMember = 0;
    limits.manifestMaxBytes = 32 << 10;
    limits.displayCopyBytes = 16 << 10;
    limits.bytesPerPhoto = 16 << 10;
    limits.displayBytesPerPixel = 1;
    limits.thumbnailBytes = 4 << 10;
    limits.bytesPerThumbnail = 1 << 10;

    struct File {
        QString name;
        AssetRole role;
        qsizetype size;
        std::int64_t pixels = 0;
    };
    struct Row {
        const char* name;
        qsizetype manifest;
        std::vector<File> files;
        QStringList leftOut;  // what the writer leaves out as a reader would refuse it
        bool written = true;
    };
    const qsizetype kib = 1 << 10;
    const Row rows[] = {
        {"a manifest of the most a reader takes", 32 * kib, {}, {}},
        {"a manifest one byte more", 32 * kib + 1, {}, {}, false},
        {"a display copy of the most its kind holds", kib, {{"a_display.jpg", AssetRole::displayCopy, 16 * kib}}, {}},
        {"a display copy one byte more",
         kib,
         {{"a_display.jpg", AssetRole::displayCopy, 16 * kib + 1}},
         {QStringLiteral("a_display.jpg")}},
        {"a display copy of a large photo, as much as its pixels allow",
         kib,
         {{"a_display.jpg", AssetRole::displayCopy, 20 * kib, 20 * kib}},
         {}},
        {"a display copy of a large photo, one byte more",
         kib,
         {{"a_display.jpg", AssetRole::displayCopy, 20 * kib + 1, 20 * kib}},
         {QStringLiteral("a_display.jpg")}},
        {"thumbnails each within their kind, more in all than their budget",
         kib,
         {{"a_thumb.jpg", AssetRole::thumbnail, kib},
          {"b_thumb.jpg", AssetRole::thumbnail, 3 * kib},
          {"c_thumb.jpg", AssetRole::thumbnail, kib / 2}},
         {QStringLiteral("b_thumb.jpg")}},
    };

    const QString target = folioPath(QStringLiteral("Bounds.cvf"));
    const QString folder = root() + QStringLiteral("/bound-files/");
    QDir().mkpath(folder);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeFile(target, "the previous file");
        std::vector<QString> paths;
        std::vector<store::folio::AssetExtraction> plan;
        for (const File& file : row.files) {
            writeFile(folder + file.name, pictureLike(file.size));
            paths.push_back(folder + file.name);
            plan.push_back({file.name, root() + QStringLiteral("/unpacked-") + file.name, file.role, file.pixels});
        }
        const QByteArray manifest(row.manifest, ' ');
        const auto written = store::folio::writeFolioArchive(manifest, paths, target, nullptr, plan, limits);
        ASSERT_EQ(written.has_value(), row.written);
        if (!row.written) {
            EXPECT_EQ(written.error().error, store::folio::ArchiveWriteError::tooLarge);
            EXPECT_EQ(written.error().reason().toStdString(),
                      "This Folio is too large for a Folio file: its photos, orders and designs take 32.0 kB to "
                      "record, more than the 32.0 kB a Folio file can hold.");
            EXPECT_EQ(readFile(target), QByteArray("the previous file"));
            continue;
        }
        EXPECT_EQ(QStringList(written->tooLarge.begin(), written->tooLarge.end()), row.leftOut);
        const auto reader = store::folio::FolioArchiveReader::open(target, limits);
        ASSERT_TRUE(reader.has_value()) << reader.error().detail.toStdString();
        EXPECT_EQ((*reader)->manifest(), manifest);
        const auto unpacked = (*reader)->extract(plan);
        EXPECT_TRUE(unpacked.has_value()) << unpacked.error().detail.toStdString();
        for (const File& file : row.files)
            EXPECT_EQ((*reader)->hasAsset(file.name), !row.leftOut.contains(file.name)) << file.name.toStdString();
    }
}

TEST_F(FolioLimitsTest, aFolioRepackedByAZipToolOpensHoweverFarItsPicturesPack) {
    // A nearly black photo's display copy packs about a hundredfold, a thumbnail of one colour a
    // thousandfold, a noisy picture hardly at all: a Folio re-packed with deflate carries all of them.
    QImage blackFrame(1800, 1200, QImage::Format_RGB32);
    blackFrame.fill(Qt::black);
    QByteArray blackJpeg;
    QBuffer buffer(&blackJpeg);
    ASSERT_TRUE(blackFrame.save(&buffer, "JPEG", 90));
    ImageItem black = makePhoto(QStringLiteral("black.jpg"));
    ImageItem busy = makePhoto(QStringLiteral("busy.jpg"));
    writeFile(black.displayPath, blackJpeg);
    writeFile(black.thumbnailPath, QByteArray(3 << 20, 'x'));
    writeFile(busy.displayPath, pictureLike(2 << 20));
    store->photoLibrary().setItems({black, busy});
    ASSERT_TRUE(store->saveFolio(folioPath()));
    const QString repacked = folioPath(QStringLiteral("Repacked.cvf"));
    writeZip(repacked, readZip(folioPath()));
    const QString blackMember = QStringLiteral("payload/assets/") + QFileInfo(black.displayPath).fileName();
    ASSERT_GT(blackJpeg.size() / packedSize(repacked, blackMember), 50) << "the display copy packs far";
    store.reset();

    moveToAnotherComputer();
    store = makeDocument();
    ASSERT_TRUE(store->openFolioPackage(repacked));
    const auto& items = store->photoLibrary().items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(readFile(items[0].displayPath), blackJpeg);
    EXPECT_EQ(readFile(items[0].thumbnailPath), QByteArray(3 << 20, 'x'));
    EXPECT_EQ(readFile(items[1].displayPath), pictureLike(2 << 20));
}

TEST_F(FolioLimitsTest, pipesAnswerAtOnce) {
    const QString pipe = folioPath(QStringLiteral("x.cvf"));
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Opening it on this thread would hang the test for good if the check were missing; on a worker the
    // test can still end, by writing into the pipe.
    auto opened = std::async(std::launch::async, [&] { return store::readFolioPackage(pipe, 2560); });
    if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        ::close(fd);
        FAIL() << "opening a pipe did not return";
    }
    const auto read = opened.get();
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().error, Error::notAFile);

    platform::LogCapture log;
    EXPECT_FALSE(store->openFolioPackage(pipe));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: openFolio failed: x.cvf: not a regular file")));

    // A pipe where a display copy should be is left out of a save instead of hanging it.
    ImageItem photo = makePhoto(QStringLiteral("piped.jpg"));
    QFile::remove(photo.displayPath);
    ASSERT_EQ(mkfifo(QFile::encodeName(photo.displayPath).constData(), 0600), 0);
    store->photoLibrary().setItems({photo, makePhoto(QStringLiteral("plain.jpg"))});
    ASSERT_TRUE(store->saveFolio(folioPath()));
    const auto archive = store::folio::FolioArchiveReader::open(folioPath());
    ASSERT_TRUE(archive.has_value());
    EXPECT_FALSE((*archive)->hasAsset(QFileInfo(photo.displayPath).fileName()));
    EXPECT_TRUE((*archive)->hasAsset(QFileInfo(photo.thumbnailPath).fileName()));
}

TEST_F(FolioLimitsTest, aSaveClearsWhatKilledSavesOfTheSameFileLeftBehind) {
    const QString folder = QFileInfo(folioPath()).absolutePath();
    const QString uuid = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    // What a kill leaves is the temporary file under the name the save gave it, today's or an earlier version's.
    const auto temporaryOf = [&](const QString& name) {
        return QFileInfo(platform::temporaryPathBeside(folder + u'/' + name)).fileName();
    };
    const QStringList stale = {temporaryOf(QStringLiteral("Viewing.cvf")), temporaryOf(QStringLiteral("Viewing.cvf")),
                               QStringLiteral(".Viewing.cvf.saving-") + uuid,
                               QStringLiteral(".Viewing.cvf.saving-") + uuid.toLower()};
    const QStringList kept = {temporaryOf(QStringLiteral("Other.cvf")),         // another file's save
                              QStringLiteral(".Other.cvf.saving-") + uuid,      // another file's save
                              QStringLiteral(".cv-notes.tmp"),                  // not our pattern
                              QStringLiteral(".Viewing.cvf.saving-notes.txt"),  // not our pattern
                              QStringLiteral("Viewing.cvf.saving-") + uuid};
    for (const QString& name : stale + kept) writeFile(folder + QLatin1Char('/') + name, "partial");

    store->photoLibrary().setItems({makePhoto(QStringLiteral("one.jpg"))});
    ASSERT_TRUE(store->saveFolio(folioPath()));
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : stale) EXPECT_FALSE(left.contains(name)) << name.toStdString();
    for (const QString& name : kept) EXPECT_TRUE(left.contains(name)) << name.toStdString();
    EXPECT_TRUE(left.contains(QStringLiteral("Viewing.cvf")));
    EXPECT_EQ(left.size(), kept.size() + 1) << "the save's own temporary is gone too";
}

}  // namespace
}  // namespace corvane::test
