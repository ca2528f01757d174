// What the store writes for one recorded sequence of operations, compared byte for byte with files kept
// beside this test: "library.json" and "globals.json" after the sequence, the Folio file saved from it, and
// "library.json" again once that Folio is opened after a new Folio. The sequence touches every kind of
// operation (import, running order, decisions and their undo, flags, tags, crop, removal, cart lines,
// payments, customers, digital lines, settings, library assets, frames, layouts, the recycle bin), so a
// change in how the store is put together cannot change its files unnoticed.
//
// Only what differs from run to run by nature is normalised before comparing: every UUID becomes a
// numbered one in order of first appearance (so ids that must match still match), this test's temporary
// folder becomes "<root>", the dates the recycle bin stamps with the current time become 0, a working copy's
// revision becomes "<copy>" and 0 (its identifier is new in every run), and the Folio
// archive is compared member by member (names, order, sizes and bytes) rather than with its MS-DOS times
// and checksums. Derived JPEGs are compared with the data folder's copies they were taken from, so that
// a different image library does not fail the test. With CORVANE_UPDATE_GOLDENS=1 the expected files are
// written instead.

#include "store/photoops/PhotoOpsFixture.h"

#include "model/CollectionPreset.h"
#include "platform/DataFolders.h"
#include "store/photos/PhotoFixtures.h"
#include "support/EventWaits.h"
#include "support/TestPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>

#include <zip.h>

#include <algorithm>

#include <gtest/gtest.h>

namespace corvane::test {
namespace {

/// Rewrites what varies between runs of the same sequence; one instance for all files of a run, so an id
/// keeps its number across them.
class RecordedNormaliser {
public:
    explicit RecordedNormaliser(QString root) : m_root(std::move(root)) {}

    QByteArray operator()(QByteArray bytes) {
        QString text = QString::fromUtf8(bytes);
        text.replace(m_root, QStringLiteral("<root>"));
        // A working copy's revision: its identifier is new in every run, and how many saves it was asked for
        // depends on how the import's photos arrived in batches.
        static const QRegularExpression revision(QStringLiteral("\"copyID\":\"[0-9A-Fa-f-]{36}\",\"number\":[0-9]+"));
        text.replace(revision, QStringLiteral("\"copyID\":\"<copy>\",\"number\":0"));
        QString out = numbered(text);
        // A deleted item's record keeps the item as Base64 JSON: its ids are numbered inside it, after those of
        // the text, so that the numbers outside keep theirs.
        static const QRegularExpression payload(QStringLiteral("\"payload\":\"([A-Za-z0-9+/=]*)\""));
        QString withPayloads;
        qsizetype from = 0;
        for (auto it = payload.globalMatch(out); it.hasNext();) {
            const auto match = it.next();
            withPayloads += QStringView(out).mid(from, match.capturedStart(1) - from);
            const QString inside = numbered(QString::fromUtf8(QByteArray::fromBase64(match.captured(1).toLatin1())));
            withPayloads += QString::fromLatin1(inside.toUtf8().toBase64());
            from = match.capturedEnd(1);
        }
        withPayloads += QStringView(out).mid(from);
        // The dates the store stamps with the current time (a record's restore or purge, and a deletion it
        // records), not those this test sets.
        static const QRegularExpression stamped(
            QStringLiteral("\"(restoredAt|purgedAt|deletedAt)\":(?!700000000\\.0\\b)[-0-9.e+]+"));
        withPayloads.replace(stamped, QStringLiteral("\"\\1\":0"));
        return withPayloads.toUtf8();
    }

private:
    /// `text` with every UUID replaced by its number.
    QString numbered(const QString& text) {
        static const QRegularExpression uuid(
            QStringLiteral("[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}"));
        QString out;
        qsizetype from = 0;
        for (auto it = uuid.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            out += QStringView(text).mid(from, match.capturedStart() - from);
            const QString key = match.captured().toUpper();
            if (!m_numbers.contains(key)) m_numbers.insert(key, int(m_numbers.size()) + 1);
            out += QStringLiteral("00000000-0000-0000-0000-%1").arg(m_numbers.value(key), 12, 10, QLatin1Char('0'));
            from = match.capturedEnd();
        }
        out += QStringView(text).mid(from);
        return out;
    }

    QString m_root;
    QHash<QString, int> m_numbers;
};

class RecordedOperationsTest : public PhotoOpsTest {
protected:
    QString shootFolder() {
        const QString folder = root() + QStringLiteral("/shoot");
        QDir().mkpath(folder);
        for (int i = 1; i <= 4; ++i)
            writeGradientJpeg(folder + QStringLiteral("/img%1.jpg").arg(i), {.width = 40, .height = 30});
        return folder;
    }
    static QString png(const QString& path, QColor colour) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(colour);
        image.save(path, "PNG");
        return path;
    }
    CartItem pictureLine(const QString& title, std::vector<QUuid> photos) {
        CartItem line;
        line.title = title;
        line.price = 95;
        line.imageIDs = std::move(photos);
        line.thumbnailPath =
            touch(platform::DataFolders::cartFolder() + QLatin1Char('/') + title + QStringLiteral(".png"));
        return line;
    }
    /// The Folio archive as text: each member in archive order with its size and bytes (JSON normalised,
    /// derived JPEGs checked against the data folder's copy, anything else by its SHA-256).
    QByteArray folioListing(const QString& path, RecordedNormaliser& normalise) {
        int code = 0;
        zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (!archive) return "unreadable archive";
        QByteArray out;
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t stat;
            zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
            QByteArray bytes(qsizetype(stat.size), '\0');
            if (stat.size > 0) {
                zip_file_t* member = zip_fopen_index(archive, zip_uint64_t(i), 0);
                zip_fread(member, bytes.data(), stat.size);
                zip_fclose(member);
            }
            const QString name = QString::fromUtf8(stat.name);
            out += normalise(stat.name) + " method " + QByteArray::number(stat.comp_method) + '\n';
            if (name.endsWith(QLatin1String(".json"))) {
                out += normalise(bytes) + '\n';
            } else if (name.endsWith(QLatin1String(".jpg"))) {
                const QString cached =
                    platform::DataFolders::cacheFolder() + QLatin1Char('/') + QFileInfo(name).fileName();
                out += readFile(cached) == bytes ? "  the data folder's derived JPEG\n" : "  DIFFERS from the cache\n";
            } else if (!name.endsWith(QLatin1Char('/'))) {
                out += "  " + QByteArray::number(stat.size) + " bytes sha256 " +
                       QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + '\n';
            }
        }
        zip_close(archive);
        return out;
    }
    void compareOrRecord(const QString& name, const QByteArray& actual) {
        const QString expectedPath = sourceDir() + QStringLiteral("/store/recorded/expected/") + name;
        if (qEnvironmentVariableIntValue("CORVANE_UPDATE_GOLDENS") == 1) {
            writeFile(expectedPath, actual);
            return;
        }
        const QByteArray expected = readFile(expectedPath);
        ASSERT_FALSE(expected.isEmpty()) << "no expected file " << expectedPath.toStdString()
                                         << " (run with CORVANE_UPDATE_GOLDENS=1 to make it)";
        if (actual == expected) return;
        // The test's own folder goes with it: the actual file is kept where a person can look at it.
        const QString actualPath = failurePath(QStringLiteral("recorded-actual-") + name);
        QFile::remove(actualPath);
        writeFile(actualPath, actual);
        ADD_FAILURE() << name.toStdString() << " differs from " << expectedPath.toStdString()
                      << "; actual: " << actualPath.toStdString();
    }

    void runPhotoOperations() {
        store->photoLibrary().importPhotos({shootFolder()});
        ASSERT_TRUE(waitUntil([this] { return !store->photoLibrary().isImportRunning(); }));
        ASSERT_EQ(store->photoLibrary().items().size(), 4u);
        const auto p = ids();
        // The import shuffles the running order at random: the sequence sets its own.
        store->photoLibrary().setShuffledOrder({p[3], p[1], p[0], p[2]});
        store->photoLibrary().moveInShowOrder(p[2], p[1]);

        store->photoLibrary().setDecision(Decision::no, {p[0]});
        store->photoLibrary().setDecision(Decision::maybe, {p[1], p[2]});
        ASSERT_TRUE(store->photoLibrary().undoDecision());
        store->photoLibrary().setDecision(Decision::maybe, {p[2], p[2]});
        store->photoLibrary().toggleFavorite(p[1]);
        store->photoLibrary().toggleFavorite(p[3]);
        store->photoLibrary().toggleBlackAndWhite(p[2]);
        store->photoLibrary().setBlackAndWhite(true, {p[0], p[1]});

        const TagDef family = store->photoLibrary().addFolioTag(QStringLiteral("Family"));
        const TagDef kids = store->photoLibrary().addFolioTag(QStringLiteral("Kids"));
        store->photoLibrary().toggleTag(family.id, p[0]);
        store->photoLibrary().toggleTag(kids.id, p[1]);
        store->photoLibrary().toggleTag(family.id, p[1]);
        store->photoLibrary().toggleTag(kids.id, p[1]);

        store->photoLibrary().applyCrop(CropRect{0.1, 0.1, 0.5, 0.6}, p[1]);
        store->photoLibrary().waitForCrops();
    }

    void runOrderOperations() {
        const auto p = ids();
        store->orderBook().addCartLines({pictureLine(QStringLiteral("Framed 20x16"), {p[0]}),
                                         pictureLine(QStringLiteral("Collage"), {p[1], p[3]}),
                                         pictureLine(QStringLiteral("Canvas"), {p[2]})});
        const auto lines = store->orderBook().activeOrder().cart;
        store->orderBook().setCartLinePrice(120.5, lines[0].id);
        store->orderBook().setCartLinePrice(-10, lines[1].id);
        store->orderBook().setCartLineQuantity(3, lines[0].id);
        store->orderBook().setCartLineQuantity(0, lines[2].id);
        store->orderBook().setCartLineTitle(QStringLiteral("Framed 24x20"), lines[0].id);
        store->orderBook().setCartLineSubtitle(QStringLiteral("Oak, white mount"), lines[0].id);
        store->orderBook().setCartLineNotes(QStringLiteral("Hang in the hall"), lines[2].id);
        store->orderBook().moveCartLine(lines[2].id, lines[0].id);
        store->orderBook().addPayment(50, QStringLiteral("Cash"));
        store->orderBook().addPayment(20, QStringLiteral("Card"));
        store->orderBook().removePayment(store->orderBook().activeOrder().payments.back().id);
        store->orderBook().setActiveCustomerName(QStringLiteral("Ada Smith"));
        store->orderBook().setActiveCustomerEmail(QStringLiteral("ada@example.com"));
        store->orderBook().setActiveOrderNotes(QStringLiteral("Collect on Friday"));
        store->orderBook().setActivePriceAdjustment(-15);
        store->orderBook().setCustomerNickname(QStringLiteral("The Smiths"));

        store->orderBook().addDigitalFilesToCart(
            QStringLiteral("Digital file"), {store->photoLibrary().items()[0], store->photoLibrary().items()[1]}, 25);
        store->orderBook().addDigitalFile(store->photoLibrary().items()[2], QStringLiteral("Digital file"), 25);
        store->orderBook().removeDigitalFiles(p[0]);
        store->orderBook().addDigitalOptionLine(QStringLiteral("All files on USB"), 300);
        CollectionPreset collection;
        collection.name = QStringLiteral("Gold collection");
        collection.price = 900;
        store->orderBook().addCollectionToCart(collection, false);
        store->orderBook().addCustomLine();

        store->orderBook().addOrder();
        store->orderBook().setActiveCustomerName(QStringLiteral("Ben Jones"));
        store->orderBook().addCartLines({pictureLine(QStringLiteral("Print 10x8"), {p[3]})});
        store->orderBook().addPayment(10, QStringLiteral("Cash"));
        store->orderBook().selectOrder(store->orderBook().orders().front().id);

        // Takes the active cart's lines of the photo with it, but not the other customer's.
        store->removeItems({p[3]});
        const auto digital =
            std::find_if(store->orderBook().activeOrder().cart.begin(), store->orderBook().activeOrder().cart.end(),
                         [](const CartItem& l) { return l.kind == CartLineKind::digital; });
        ASSERT_NE(digital, store->orderBook().activeOrder().cart.end());
        store->orderBook().removeCartLines({digital->id});
    }

    void runCatalogueOperations() {
        store->catalogue().editSettings([](AppSettings& s) {
            s.vatRatePercent = 20;
            s.currencyCode = QStringLiteral("EUR");
            s.autosaveMinutes = 0;
            SyncTombstone gone;
            gone.collection = QStringLiteral("tags");
            gone.name = QStringLiteral("Old tag");
            gone.deletedAt = Date{700000000};
            gone.payload = QByteArray(R"({"id":"6B1C6F8E-5F2A-4C43-9A55-1D2A3B4C5D6E","name":"Old tag"})");
            SyncTombstone other = gone;
            other.id = QUuid::createUuid();
            other.name = QStringLiteral("Older tag");
            other.payload = QByteArray(R"({"id":"7B1C6F8E-5F2A-4C43-9A55-1D2A3B4C5D6E","name":"Older tag"})");
            s.syncTombstones = {gone, other};
        });
        store->catalogue().restoreDeletedItem(store->catalogue().settings().syncTombstones.front());
        store->catalogue().emptyRecycleBin();

        const QString files = root() + QStringLiteral("/chosen/");
        store->catalogue().importLogo(png(files + QStringLiteral("logo.png"), Qt::blue));
        store->catalogue().importRoomScenes(png(files + QStringLiteral("living-room_1.png"), Qt::gray));
        RoomScene room = store->catalogue().settings().roomScenes.back();
        room.pixelsPerInch = 12.5;
        store->catalogue().updateRoomScene(room);
        store->catalogue().addWelcomeSlide(WelcomeSlide::Kind::customerName);
        store->catalogue().importWelcomeSlides({png(files + QStringLiteral("welcome.png"), Qt::white)});
        store->catalogue().moveWelcomeSlide(store->catalogue().settings().welcomeSlides.back().id, -1);
        store->catalogue().importIntroMusic(touch(files + QStringLiteral("intro.m4a")));
        store->catalogue().importMusicTracks(
            {touch(files + QStringLiteral("song one.mp3")), touch(files + QStringLiteral("two.mp3"))});
        store->catalogue().removeMusicTrack(store->catalogue().settings().musicTracks.front());

        store->catalogue().importFrameSwatches({png(files + QStringLiteral("swatches/Oak_1.5in.png"), Qt::darkYellow),
                                                png(files + QStringLiteral("swatches/Black_20mm.png"), Qt::black),
                                                png(files + QStringLiteral("swatches/Walnut.png"), Qt::darkRed)});
        const auto frames = store->catalogue().frames();
        ASSERT_EQ(frames.size(), 3u);
        store->catalogue().setFrameWidthOverride(1.25, frames[0].id);
        store->catalogue().setFrameDepthOverride(0.75, frames[1].id);
        store->catalogue().renameFrame(frames[2].id, QStringLiteral("  Dark walnut "));
        store->catalogue().setFrameUplift(15, true, frames[0].id);
        store->catalogue().setFrameNoTileMirror(true, frames[1].id);
        store->catalogue().deleteFrame(frames[1].id);

        CustomLayout layout;
        layout.name = QStringLiteral("Three across");
        layout.aspectW = 3;
        layout.defaultFrameID = frames[0].id;
        store->catalogue().saveCustomLayout(layout);
        layout.name = QStringLiteral("Three in a row");
        store->catalogue().saveCustomLayout(layout);
        CustomLayout dropped;
        store->catalogue().saveCustomLayout(dropped);
        store->catalogue().deleteCustomLayout(dropped.id);
    }
};

TEST_F(RecordedOperationsTest, writesTheSameFilesAsRecorded) {
    runPhotoOperations();
    runOrderOperations();
    runCatalogueOperations();
    ASSERT_FALSE(HasFatalFailure());
    store->flushPendingSave();

    RecordedNormaliser normalise(root());
    compareOrRecord(QStringLiteral("library.json"), normalise(readFile(platform::DataFolders::libraryFile())));
    compareOrRecord(QStringLiteral("globals.json"), normalise(readFile(platform::DataFolders::globalsFile())));

    const QString folio = root() + QStringLiteral("/folios/Smith.cvf");
    QDir().mkpath(QFileInfo(folio).absolutePath());
    ASSERT_TRUE(store->saveFolio(folio));
    compareOrRecord(QStringLiteral("folio.txt"), folioListing(folio, normalise));

    store->newFolio();
    store->flushPendingSave();
    ASSERT_TRUE(store->openFolioPackage(folio));
    store->flushPendingSave();
    compareOrRecord(QStringLiteral("library-reopened.json"), normalise(readFile(platform::DataFolders::libraryFile())));
}

}  // namespace
}  // namespace corvane::test
