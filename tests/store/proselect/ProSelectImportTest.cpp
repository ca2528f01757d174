/*
 * Runs the ProSelect import against album files written on the spot and checks what it leaves in
 * the store and on disk. Most of the full runs go through runImport, which starts importAlbum and
 * waits for its delivery; the test then compares the outcome, the photo library, the order book
 * and the folders. Other tests call a single stage directly: nameFiles, parsePSA, importPSA,
 * addToStore or AlbumDatabase. Several albums are hostile or broken on purpose, and there the
 * point is what must not happen: no write outside the album's folder, no endless wait, no change
 * to the store.
 */
#include "store/proselect/ProSelectImporter.h"

#include "AlbumFixtures.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "platform/Preferences.h"
#include "store/core/StoreFixture.h"
#include "store/photos/PhotoFixtures.h"
#include "store/proselect/AlbumDatabase.h"
#include "support/EventWaits.h"
#include "support/SpecialFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>

#include <sys/stat.h>

namespace corvane::store::ProSelectImporter {
namespace {

using platform::DataFolders;
using test::AlbumFile;
using test::folderElement;
using test::imageElement;
using test::imageList;

using test::q;

class ProSelectImportTest : public test::StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Many checks below use absolute counts of photos, orders and cache files, so a new
        // document has to start with no photos and one empty order.
        skipStarterContent();
    }

    // Gives back the path even when writing failed. The failure is recorded and the test runs on,
    // because ASSERT can't be used in a function that returns a value.
    QString writeAlbum(const AlbumFile& album, const QString& name = QStringLiteral("album.psa")) {
        const QString path = root() + QStringLiteral("/albums/") + name;
        EXPECT_TRUE(album.write(path));
        return path;
    }

    /// Runs the import as the application does and waits for its completion; counts the completions.
    Outcome runImport(const QString& albumPath, FolioDocument& store,
                      std::shared_ptr<jobs::ProgressSink> progress = {}) {
        std::optional<Outcome> outcome;
        int calls = 0;
        // The completion writes to locals of this function, so the function waits for the delivery
        // before it returns. The check inside also holds the import to completing on the store's
        // own thread.
        const auto job = importAlbum(
            albumPath, store,
            [&](const Outcome& result) {
                EXPECT_EQ(QThread::currentThread(), store.thread());
                outcome = result;
                ++calls;
            },
            std::move(progress));
        // The delivery is the last thing the job posts: a second completion would have come before its end.
        EXPECT_TRUE(test::waitUntil([&] { return job->isDelivered(); }));
        EXPECT_EQ(calls, 1);
        // Without a completion the caller still gets an Outcome, an error that says so, and can go
        // on to its own checks.
        return outcome.value_or(std::unexpected(ImportError::fileSystem(QStringLiteral("no completion"))));
    }

    // Hidden and system entries are listed too, so a temporary file left behind shows up as a
    // wrong count.
    static QStringList cacheFiles() {
        return QDir(DataFolders::cacheFolder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    /// Every entry under the test's root, links included and not followed.
    QStringList allEntries() const {
        QStringList entries;
        // On Unix, QDir::System adds named pipes and links that lead nowhere, which a plain
        // listing would leave out.
        QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) entries.append(it.next());
        return entries;
    }
};

// The four photos each take another way in: IMG_1 lies in its source folder and in the album,
// IMG_2 only in the album, IMG_3 only in the album and with a crop, and IMG_4 in neither, which is
// why three are added.
TEST_F(ProSelectImportTest, AlbumBecomesPhotosDecisionsCropsAndACustomersOrder) {
    const QString shoot = root() + QStringLiteral("/shoot");
    QDir().mkpath(shoot);
    // 120 by 80 here against 60 by 40 for the stored copy: the width checked below tells which of
    // the two the photo was made from.
    test::writeGradientJpeg(shoot + QStringLiteral("/IMG_1.jpg"), {120, 80});

    AlbumFile album;
    album.config[q("AlbumRestoreUID")] = q("ALBUM-1");
    album.strings[q("ImageList")] = imageList(
        {folderElement(1, q("Macintosh HD##") + shoot)},
        {imageElement(q(R"(name="IMG_1.jpg" Favourite="Yes" sourceFoldIndex="1")"),
                      q(R"(<group set="2"/><albumimage id="1"/>)")),
         imageElement(q(R"(name="IMG_2.jpg" sourceFoldIndex="1")"), q(R"(<group set="3"/><albumimage id="2"/>)")),
         imageElement(q(R"(name="IMG_3.jpg")"), q(R"(<albumimage id="3"/><effects cropWidthRatio="0.5"/>)")),
         imageElement(q(R"(name="IMG_4.jpg" sourceFoldIndex="1")"))});
    album.strings[q("OrderList")] = q(R"(<order><client><firstName>Anna</firstName><lastName>Smith</lastName>
        </client><items>
        <item name="Canvas" qty="2" template="10"><Price price="45.00"/></item>
        <item name="Prints"><Price price="9.5"/></item></items></order>)");
    // The template's order differs from the album's, and IMG_9 isn't in the album at all. Both
    // show in the order line checked below.
    album.strings[q("UsedTemplateList")] = q(
        R"(<template ID="10"><image name="IMG_3.jpg"/><image name="IMG_9.jpg"/><image name="IMG_1.jpg"/></template>)");
    const QByteArray storedFirst = test::jpegBytes(60, 40);
    album.images = {{1, storedFirst}, {2, test::jpegBytes(80, 60)}, {3, test::jpegBytes(100, 50)}};
    const QString path = writeAlbum(album);
    // Kept to show that the import only reads the album: its bytes must be the same afterwards.
    const QByteArray albumBytes = readFile(path);

    auto store = makeDocument();
    const Outcome outcome = runImport(path, *store);
    ASSERT_TRUE(outcome) << outcome.error().description.toStdString();
    EXPECT_EQ(outcome->photosAdded, 3);
    EXPECT_EQ(outcome->customerName, q("Anna Smith"));
    EXPECT_EQ(outcome->cartLinesAdded, 2);
    EXPECT_EQ(readFile(path), albumBytes);

    const QString extracted = dataRoot() + QStringLiteral("/ProSelect/ALBUM-1");
    const auto& items = store->photoLibrary().items();
    ASSERT_EQ(items.size(), 3u);
    // Found in its source folder, so made from there; its stored copy is extracted all the same.
    EXPECT_EQ(items[0].filename, q("IMG_1.jpg"));
    EXPECT_EQ(items[0].originalPath, shoot + QStringLiteral("/IMG_1.jpg"));
    EXPECT_EQ(items[0].pixelWidth, 120);
    // The group's set decides: 2 is maybe and 3 is no, while IMG_3, which has no group, comes out
    // as yes.
    EXPECT_EQ(items[0].decision, Decision::maybe);
    EXPECT_TRUE(items[0].isFavorite);
    EXPECT_EQ(readFile(extracted + QStringLiteral("/IMG_1.jpg")), storedFirst);

    EXPECT_EQ(items[1].originalPath, extracted + QStringLiteral("/IMG_2.jpg"));
    EXPECT_EQ(items[1].decision, Decision::no);
    EXPECT_FALSE(items[1].isFavorite);
    EXPECT_EQ(QSize(int(items[1].pixelWidth), int(items[1].pixelHeight)), QSize(80, 60));

    // The crop's own files replace the full-frame ones, under names that are not the photo's.
    EXPECT_EQ(items[2].decision, Decision::yes);
    EXPECT_EQ(items[2].crop, (CropRect{0, 0, 0.5, 1}));
    // Half the width of the stored 100 by 50 image and its full height. The size recorded is that
    // of the cropped picture.
    EXPECT_EQ(QSize(int(items[2].pixelWidth), int(items[2].pixelHeight)), QSize(50, 50));
    EXPECT_EQ(test::storedSize(items[2].displayPath), QSize(50, 50));
    EXPECT_FALSE(QFileInfo(items[2].displayPath).fileName().startsWith(json::uuidText(items[2].id)));
    // A display file and a thumbnail for each of three photos. Full-frame files of IMG_3 left
    // behind by its crop would raise the number.
    EXPECT_EQ(cacheFiles().size(), 6);

    // The lone empty order of the fresh Folio gives way to the album's.
    ASSERT_EQ(store->orderBook().orders().size(), 1u);
    const CustomerOrder& order = store->orderBook().orders()[0];
    EXPECT_EQ(store->orderBook().activeOrderID(), order.id);
    EXPECT_EQ(order.customerName, q("Anna Smith"));
    ASSERT_EQ(order.cart.size(), 2u);
    const CartItem& canvas = order.cart[0];
    EXPECT_EQ(canvas.title, q("Canvas"));
    EXPECT_EQ(canvas.subtitle, q("Imported from ProSelect"));
    // The text lists the template's names as they stand, IMG_9 included, but only photos that are
    // in the library get an ID in the line. The thumbnail is the one of the first such photo,
    // IMG_3.
    EXPECT_EQ(canvas.detail, q("IMG_3.jpg \u00B7 IMG_9.jpg \u00B7 IMG_1.jpg"));
    EXPECT_EQ(canvas.imageIDs, (std::vector<QUuid>{items[2].id, items[0].id}));
    EXPECT_EQ(canvas.thumbnailPath, items[2].thumbnailPath);
    EXPECT_TRUE(QFileInfo::exists(canvas.thumbnailPath));
    EXPECT_EQ(canvas.price, 45);
    EXPECT_EQ(canvas.quantity, 2);
    EXPECT_EQ(canvas.kind, CartLineKind::custom);
    // An order line without a template is still imported, with its price but no photos, detail or
    // thumbnail.
    const CartItem& prints = order.cart[1];
    EXPECT_EQ(prints.detail, QString());
    EXPECT_EQ(prints.thumbnailPath, QString());
    EXPECT_TRUE(prints.imageIDs.empty());
    EXPECT_EQ(prints.price, 9.5);

    // Compared as sets, because which photos are in the running order is settled but their
    // sequence isn't.
    const std::set<QUuid> shuffled(store->photoLibrary().shuffledOrder().begin(),
                                   store->photoLibrary().shuffledOrder().end());
    EXPECT_EQ(shuffled, (std::set<QUuid>{items[0].id, items[1].id, items[2].id}));
    EXPECT_TRUE(store->folioDirty());
    EXPECT_TRUE(store->isSavePending());
}

// Each row is refused, and the store must look as if no import had been tried: no photo, the same
// order, nothing to save and no extraction folder.
TEST_F(ProSelectImportTest, FileThatIsNoAlbumLeavesTheNewFolioEmpty) {
    AlbumFile noTables;
    AlbumFile noAlbumElement;
    noAlbumElement.strings[q("ImageList")] = q("<images><image name=\"a.jpg\"></image></images>");
    AlbumFile noNamedImage;
    noNamedImage.strings[q("ImageList")] = imageList({}, {imageElement(q("id=\"1\"")), imageElement(q("name=\"\""))});
    const QString notADatabase = q("This doesn't look like a ProSelect album (.psa).");
    const struct {
        const char* label;
        // Called inside the loop, so each file is made just before its own import.
        std::function<QString()> make;
        // Refers to a text that outlives the table. The one made within the table's braces lives
        // as long as the table itself.
        const QString& description;
    } rows[] = {
        {"text file",
         [&] {
             writeFile(root() + q("/t.psa"), "just text\n");
             return root() + q("/t.psa");
         },
         notADatabase},
        {"empty file",
         [&] {
             writeFile(root() + q("/e.psa"), {});
             return root() + q("/e.psa");
         },
         notADatabase},
        {"missing file", [&] { return root() + q("/missing.psa"); }, notADatabase},
        {"database without the tables", [&] { return writeAlbum(noTables, q("n.psa")); }, notADatabase},
        {"image list without <album", [&] { return writeAlbum(noAlbumElement, q("a.psa")); }, notADatabase},
        {"no named image", [&] { return writeAlbum(noNamedImage, q("i.psa")); }, q("The album contains no photos.")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        auto store = makeDocument();
        // The ID is kept because an empty order swapped for another empty one would look the same
        // by count.
        const QUuid orderID = store->orderBook().orders().at(0).id;
        const Outcome outcome = runImport(row.make(), *store);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().description, row.description);
        EXPECT_TRUE(store->photoLibrary().items().empty());
        ASSERT_EQ(store->orderBook().orders().size(), 1u);
        EXPECT_EQ(store->orderBook().orders()[0].id, orderID);
        EXPECT_FALSE(store->folioDirty());
        EXPECT_FALSE(store->isSavePending());
        // The folder for stored images must not be made before the album has turned out to hold a
        // named photo.
        EXPECT_FALSE(QFileInfo::exists(dataRoot() + q("/ProSelect")));
    }
}

// A photo counts as already there by its file name alone; the existing item here has nothing else
// set. The album's order must still link to it, so the new line carries the existing photo's ID
// although the album's own copy was skipped.
TEST_F(ProSelectImportTest, PhotosAlreadyInTheFolioAreSkippedAndTheAlbumAddsACustomer) {
    auto store = makeDocument();
    ImageItem existing;
    existing.filename = q("IMG_1.jpg");
    store->photoLibrary().setItems({existing});
    store->photoLibrary().setShuffledOrder({existing.id});
    CustomerOrder bob;
    bob.customerName = q("Bob");
    store->orderBook().setOrders({bob});

    AlbumFile album;
    album.strings[q("ImageList")] = imageList({}, {imageElement(q("name=\"IMG_1.jpg\""), q("<albumimage id=\"1\"/>")),
                                                   imageElement(q("name=\"IMG_2.jpg\""), q("<albumimage id=\"2\"/>"))});
    album.strings[q("OrderList")] =
        q("<firstName>Anna</firstName><lastName></lastName><item name=\"Print\" "
          "template=\"1\"></item>");
    album.strings[q("UsedTemplateList")] = q("<template ID=\"1\"><image name=\"IMG_1.jpg\"/></template>");
    album.images = {{1, test::jpegBytes(40, 30)}, {2, test::jpegBytes(40, 30)}};

    const Outcome outcome = runImport(writeAlbum(album), *store);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(outcome->photosAdded, 1);
    EXPECT_EQ(outcome->photosLeftOut, (std::vector<LeftOut>{{q("IMG_1.jpg"), q("already in this Folio")}}));
    EXPECT_EQ(outcome->customerName, q("Anna"));
    ASSERT_EQ(store->photoLibrary().items().size(), 2u);
    EXPECT_EQ(store->photoLibrary().items()[1].filename, q("IMG_2.jpg"));
    // A display file and a thumbnail, both for IMG_2.
    EXPECT_EQ(cacheFiles().size(), 2);  // nothing made for the skipped photo

    ASSERT_EQ(store->orderBook().orders().size(), 2u);
    EXPECT_EQ(store->orderBook().orders()[0].customerName, q("Bob"));
    EXPECT_EQ(store->orderBook().activeOrderID(), store->orderBook().orders()[1].id);
    EXPECT_EQ(store->orderBook().orders()[1].cart.at(0).imageIDs, std::vector<QUuid>{existing.id});
    // The running order wasn't empty, so the import leaves it alone and IMG_2 isn't in it.
    EXPECT_EQ(store->photoLibrary().shuffledOrder(), std::vector<QUuid>{existing.id});
}

// Feeds addToStore a parsed album directly, to test its choice between replacing and appending.
// Only a single order with neither a name nor a line gives way: the unnamed order with a line
// stays and makes two, and two empty orders both stay and make three. With no customer and no
// lines the album adds no order.
TEST_F(ProSelectImportTest, AlbumOrderReplacesOnlyALoneEmptyOrder) {
    CartItem line;
    CustomerOrder named;
    named.customerName = q("Bob");
    CustomerOrder withLine;
    withLine.cart = {line};
    const struct {
        const char* label;
        std::vector<CustomerOrder> before;
        QString customer;
        int lines;
        std::size_t ordersAfter;  // 0: the orders stay as they were
    } rows[] = {
        {"lone empty order", {CustomerOrder{}}, q("Anna"), 0, 1},
        {"named customer", {named}, q("Anna"), 0, 2},
        {"order with a line", {withLine}, QString(), 1, 2},
        {"two empty orders", {CustomerOrder{}, CustomerOrder{}}, q("Anna"), 2, 3},
        {"nothing to order", {named}, QString(), 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        auto store = makeDocument();
        store->orderBook().setOrders(row.before);
        const QUuid firstID = row.before.front().id;
        store->orderBook().setActiveOrderID(firstID);
        Parsed parsed;
        parsed.customerName = row.customer;
        parsed.orderLines.resize(std::size_t(row.lines));

        const Summary summary = addToStore(parsed, {}, *store);
        EXPECT_EQ(summary.cartLinesAdded, row.lines);
        EXPECT_EQ(summary.photosAdded, 0);
        if (row.ordersAfter == 0) {
            // Nothing was added, so the order that was active stays active; in the other rows the
            // album's new order, the last one, becomes active.
            EXPECT_EQ(store->orderBook().orders().size(), row.before.size());
            EXPECT_EQ(store->orderBook().activeOrderID(), firstID);
        } else {
            ASSERT_EQ(store->orderBook().orders().size(), row.ordersAfter);
            EXPECT_EQ(store->orderBook().activeOrderID(), store->orderBook().orders().back().id);
            EXPECT_EQ(store->orderBook().orders().back().customerName, row.customer);
            EXPECT_EQ(store->orderBook().orders().back().cart.size(), std::size_t(row.lines));
        }
        // Expected in each row, even in the one where neither a photo nor an order was added.
        EXPECT_TRUE(store->folioDirty());
        EXPECT_TRUE(store->isSavePending());
    }
}

// With an empty running order, the old photo and the new one both go in. With one already made,
// only the old photo is in it afterwards, so a sequence in use isn't disturbed by an import.
TEST_F(ProSelectImportTest, RunningOrderIsShuffledOnlyWhenEmpty) {
    for (const bool hadOrder : {false, true}) {
        SCOPED_TRACE(hadOrder);
        auto store = makeDocument();
        ImageItem old;
        old.filename = q("old.jpg");
        store->photoLibrary().setItems({old});
        if (hadOrder) store->photoLibrary().setShuffledOrder({old.id});
        ImageItem added;
        added.filename = q("new.jpg");
        EXPECT_EQ(addToStore(Parsed{}, {added}, *store).photosAdded, 1);
        const std::set<QUuid> order(store->photoLibrary().shuffledOrder().begin(),
                                    store->photoLibrary().shuffledOrder().end());
        const std::set<QUuid> expected = hadOrder ? std::set<QUuid>{old.id} : std::set<QUuid>{old.id, added.id};
        EXPECT_EQ(order, expected);
    }
}

// An album without an identity gets a fresh folder named by a UUID each time it is parsed, so the
// same file parsed twice leaves two. An album with an identity comes back to the same folder,
// where files from an earlier import may already lie.
TEST_F(ProSelectImportTest, AlbumIdentityNamesItsFolderAndExtractedFilesAreKept) {
    AlbumFile album;
    album.strings[q("ImageList")] = imageList({}, {imageElement(q("name=\"a.jpg\""), q("<albumimage id=\"1\"/>"))});
    album.images = {{1, test::jpegBytes(40, 30)}};
    const QString anonymous = writeAlbum(album, q("anonymous.psa"));
    ASSERT_TRUE(parsePSA(anonymous));
    ASSERT_TRUE(parsePSA(anonymous));
    const QStringList folders = QDir(dataRoot() + q("/ProSelect")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(folders.size(), 2);
    for (const QString& folder : folders) EXPECT_TRUE(json::parseUuid(folder.toStdString())) << folder.toStdString();

    // An image already extracted for this album is used as it is, never overwritten.
    album.config[q("AlbumRestoreUID")] = q("KNOWN");
    const QString known = dataRoot() + q("/ProSelect/KNOWN/a.jpg");
    QDir().mkpath(QFileInfo(known).absolutePath());
    // 20 by 10 against the 40 by 30 stored in the album: the pixel width at the end shows that the
    // photo was made from the earlier file.
    test::writeGradientJpeg(known, {20, 10});
    const QByteArray earlier = readFile(known);
    auto store = makeDocument();
    const auto parsed = parsePSA(writeAlbum(album, q("known.psa")));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->extractedDir, dataRoot() + q("/ProSelect/KNOWN"));
    EXPECT_EQ(readFile(known), earlier);
    // Takes the parsed album and adds it to the store before it returns, so nothing has to be
    // waited for here.
    importPSA(*parsed, *store);
    ASSERT_EQ(store->photoLibrary().items().size(), 1u);
    EXPECT_EQ(store->photoLibrary().items()[0].pixelWidth, 20);
}

// Naming looks at the whole list, not at one name at a time. A name that needs no change keeps its
// file name even when a changed one earlier in the list would come out the same; the changed one
// gets the number. Equal album names share one file name, so the fourth name of that row gets a
// 2.jpg again. A refused name has an empty file name.
TEST(ProSelectNames, AlbumNamesBecomeSafeFileNamesThatStayApart) {
    // The rows fix the limit at 180 bytes. 176 letters and .jpg make exactly 180, so a numbered
    // name keeps 174 letters before its six characters. With three-byte characters 58 fit, 174
    // bytes and 4 more for the extension; a 59th would make 181.
    const QString longStem(176, u'x');
    const QString day = q("\u65e5");  // three bytes of UTF-8
    const struct {
        const char* label;
        QStringList names;
        QStringList fileNames;
    } rows[] = {
        {"a plain name is kept", {q("IMG_1.jpg")}, {q("IMG_1.jpg")}},
        {"control characters go, those that break a line become a space",
         {q("ctl\u0001name\u000b.jpg"), q("a\u0085b\u2028c.jpg")},
         {q("ctlname .jpg"), q("a b c.jpg")}},
        {"direction controls go", {q("Eve\u202egpj.exe"), q("\u2067x\u2069.jpg")}, {q("Evegpj.exe"), q("x.jpg")}},
        {"a leading full stop shows", {q(".hidden.jpg")}, {q("\u2024hidden.jpg")}},
        {"paths and names that leave nothing are refused",
         {q("../evil.jpg"), q(".."), q("sub/x.jpg"), q("\u0001\u202e")},
         {QString(), QString(), QString(), QString()}},
        {"a safe name keeps it, the name made safe to it is numbered",
         {q("a\u0001.jpg"), q("a.jpg"), q("a\u0002.jpg"), q("a\u0001.jpg")},
         {q("a 2.jpg"), q("a.jpg"), q("a 3.jpg"), q("a 2.jpg")}},
        {"a number fits within the length",
         {longStem + q(".jpg"), longStem + q("\u0001.jpg")},
         {longStem + q(".jpg"), longStem.left(174) + q(" 2.jpg")}},
        {"a long name is cut before its extension, and numbered there",
         {day.repeated(300) + q(".jpg"), day.repeated(300) + q(" .jpg")},
         {day.repeated(58) + q(".jpg"), day.repeated(58) + q(" 2.jpg")}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        std::vector<PSAImage> images;
        for (const QString& name : row.names) images.push_back(PSAImage{.name = name});
        // Fills in the file name of each image in place and leaves the order of the list as it is.
        nameFiles(images);
        QStringList fileNames;
        for (const PSAImage& image : images) fileNames << image.fileName;
        EXPECT_EQ(fileNames, row.fileNames);
    }
}

// The first name loses one control character, has the other turned into a space, and then equals
// the third, ctlname .jpg, which needs no change and keeps its name. So the first becomes ctlname
// 2.jpg. The album's identity goes through the same kind of cleaning and gives the folder uidctl.
TEST_F(ProSelectImportTest, ControlAndDirectionCharactersReachNoFileOrFolderName) {
    AlbumFile album;
    album.config[q("AlbumRestoreUID")] = q("uid\u0001ctl\u202e");
    album.strings[q("ImageList")] =
        imageList({}, {imageElement(q("name=\"ctl&#1;name&#11;.jpg\""), q("<albumimage id=\"1\"/>")),
                       imageElement(q("name=\"next\u0085line\u2028.jpg\""), q("<albumimage id=\"2\"/>")),
                       imageElement(q("name=\"ctlname .jpg\""), q("<albumimage id=\"3\"/>"))});
    album.strings[q("OrderList")] = q("<item name=\"Print\" template=\"1\"></item>");
    album.strings[q("UsedTemplateList")] =
        q("<template ID=\"1\"><image name=\"ctl&#1;name&#11;.jpg\"/><image name=\"ctlname .jpg\"/></template>");
    // Each image has its own width, so a photo made from another's file is noticed by its size.
    album.images = {{1, test::jpegBytes(40, 30)}, {2, test::jpegBytes(30, 40)}, {3, test::jpegBytes(50, 20)}};
    auto store = makeDocument();
    const Outcome outcome = runImport(writeAlbum(album), *store);
    ASSERT_TRUE(outcome) << outcome.error().description.toStdString();
    EXPECT_EQ(outcome->photosAdded, 3);

    const QString folder = dataRoot() + q("/ProSelect/uidctl");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files),
              (QStringList{q("ctlname .jpg"), q("ctlname 2.jpg"), q("next line .jpg")}));
    const auto& items = store->photoLibrary().items();
    ASSERT_EQ(items.size(), 3u);
    // Each photo is its own stored image, named as its file is: the name Make writes.
    EXPECT_EQ(items[0].filename, q("ctlname 2.jpg"));
    EXPECT_EQ(items[0].originalPath, folder + q("/ctlname 2.jpg"));
    EXPECT_EQ(items[0].pixelWidth, 40);
    EXPECT_EQ(items[1].filename, q("next line .jpg"));
    EXPECT_EQ(items[2].filename, q("ctlname .jpg"));
    EXPECT_EQ(items[2].pixelWidth, 50);
    const CartItem& line = store->orderBook().activeOrder().cart.at(0);
    // The template uses the album's names, the library the cleaned ones. The line must still find
    // both photos, and its text shows the names of their files.
    EXPECT_EQ(line.imageIDs, (std::vector<QUuid>{items[0].id, items[2].id}));
    EXPECT_EQ(line.detail, q("ctlname 2.jpg \u00B7 ctlname .jpg"));

    // Goes over all entries under the test's root, not just the extraction folder, so names in the
    // cache and beside the data are covered too.
    for (const QString& entry : allEntries()) {
        const QString name = QFileInfo(entry).fileName();
        EXPECT_FALSE(std::any_of(name.begin(), name.end(), [](QChar c) {
            return c.category() == QChar::Other_Control || (c >= QChar(0x202A) && c <= QChar(0x202E)) ||
                   c == QChar(0x2028);
        })) << entry.toStdString();
    }
}

// Both names are cut to the same 58 characters, so the second is numbered. The widths of 40 and 30
// show that each photo still comes from its own stored image.
TEST_F(ProSelectImportTest, ALongPhotoNameKeepsItsExtensionInTheDataFolderAndTheFolio) {
    const QString day = q("\u65e5");  // three bytes of UTF-8
    AlbumFile album;
    album.config[q("AlbumRestoreUID")] = q("LONG");
    album.strings[q("ImageList")] =
        imageList({}, {imageElement(q("name=\"") + day.repeated(300) + q(".jpg\""), q("<albumimage id=\"1\"/>")),
                       imageElement(q("name=\"") + day.repeated(300) + q(" .jpg\""), q("<albumimage id=\"2\"/>"))});
    album.images = {{1, test::jpegBytes(40, 30)}, {2, test::jpegBytes(30, 40)}};
    auto store = makeDocument();
    const Outcome outcome = runImport(writeAlbum(album), *store);
    ASSERT_TRUE(outcome) << outcome.error().description.toStdString();
    EXPECT_EQ(outcome->photosAdded, 2);

    // Cut to the length a name may have, whole characters before the extension: the name Make copies under.
    const QString cut = day.repeated(58);
    EXPECT_EQ(QDir(dataRoot() + q("/ProSelect/LONG")).entryList(QDir::Files),
              (QStringList{cut + q(" 2.jpg"), cut + q(".jpg")}));
    const auto& items = store->photoLibrary().items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].filename, cut + q(".jpg"));
    EXPECT_EQ(items[0].pixelWidth, 40);
    EXPECT_EQ(items[1].filename, cut + q(" 2.jpg"));
    EXPECT_EQ(items[1].pixelWidth, 30);
}

// The album itself is sound, so the error must blame the file system and not call it something
// other than an album.
TEST_F(ProSelectImportTest, ExtractionFolderThatCannotBeMadeIsTheFileSystemsError) {
    // A plain file takes the place of the parent folder, so no folder for an album can be made
    // under it.
    writeFile(dataRoot() + q("/ProSelect"), "a file where the folder should be");
    AlbumFile album;
    album.strings[q("ImageList")] = imageList({}, {imageElement(q("name=\"a.jpg\""))});
    auto store = makeDocument();
    const Outcome outcome = runImport(writeAlbum(album), *store);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().code, ImportError::Code::fileSystem);
    EXPECT_FALSE(outcome.error().description.isEmpty());
    EXPECT_TRUE(store->photoLibrary().items().empty());
}

// Puts many hostile values into one album to show that each costs only its own photo or field. The
// import as a whole still succeeds, with pipe.jpg and ok.jpg added and the other seven listed with
// a reason.
TEST_F(ProSelectImportTest, HostileAlbumWritesNothingOutsideItsFolderAndCrashesNothing) {
    const QString outside = root() + q("/outside");
    QDir().mkpath(outside);
    const QString pipes = root() + q("/pipes");
    QDir().mkpath(pipes);
    // Opening a pipe that has no writer blocks the reader, so the import must see that this isn't
    // a regular file before it reads it.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipes + q("/pipe.jpg")).constData(), 0600), 0);

    const QByteArray garbage(3 * 1024 * 1024, 'G');
    const QByteArray photo = test::jpegBytes(40, 30);

    AlbumFile album;
    // Joined to the data folder as it stands, this would lead out of it. The checks below expect a
    // UUID for the folder's name instead.
    album.config[q("AlbumRestoreUID")] = q("../../outside");
    // Image number 4294967297 is 2 to the power of 32, plus 1: cut to 32 bits it would be 1 and
    // fetch another photo's image. The name etc, looked up in the folder /, finds a directory,
    // which is no photo either.
    album.strings[q("ImageList")] =
        imageList({folderElement(1, pipes), folderElement(2, q("/"))},
                  {imageElement(q("name=\"../evil.jpg\""), q("<albumimage id=\"1\"/>")),
                   imageElement(q("name=\"..\""), q("<albumimage id=\"1\"/>")),
                   imageElement(q("name=\"sub/x.jpg\""), q("<albumimage id=\"1\"/>")),
                   imageElement(q("name=\"") + outside + q("/abs.jpg\""), q("<albumimage id=\"1\"/>")),
                   imageElement(q("name=\"etc\" sourceFoldIndex=\"2\"")),
                   imageElement(q("name=\"big-id.jpg\""), q("<albumimage id=\"4294967297\"/>")),
                   imageElement(q("name=\"garbage.jpg\""), q("<albumimage id=\"2\"/>")),
                   imageElement(q("name=\"pipe.jpg\" sourceFoldIndex=\"1\""), q("<albumimage id=\"1\"/>")),
                   imageElement(q("name=\"ok.jpg\""), q("<albumimage id=\"1\"/><effects cropLeftRatio=\"nan\" "
                                                        "cropTopRatio=\"-inf\" cropWidthRatio=\"1e999\" "
                                                        "cropHeightRatio=\"NaN\"/>"))});
    album.strings[q("OrderList")] =
        q("<item name=\"x\" qty=\"99999999999999999999\" template=\"1\">"
          "<Price price=\"nan\"/></item>");
    album.strings[q("UsedTemplateList")] = q("<template ID=\"1\"><image name=\"../evil.jpg\"/></template>");
    album.images = {{1, photo}, {2, garbage}};
    const QString path = writeAlbum(album);
    auto store = makeDocument();
    // Taken once the album, the pipe and the store exist, so that whatever is new afterwards comes
    // from the import or from the store's saving.
    const QStringList before = allEntries();

    const Outcome outcome = runImport(path, *store);
    ASSERT_TRUE(outcome) << outcome.error().description.toStdString();
    // Only the plain names with a readable image: the pipe's photo comes from its stored copy.
    EXPECT_EQ(outcome->photosAdded, 2);
    ASSERT_EQ(store->photoLibrary().items().size(), 2u);
    EXPECT_EQ(store->photoLibrary().items()[0].filename, q("pipe.jpg"));
    EXPECT_EQ(store->photoLibrary().items()[1].filename, q("ok.jpg"));
    // None of the four ratios is a finite number, so each falls back and the full frame is left,
    // which counts as no crop.
    EXPECT_FALSE(store->photoLibrary().items()[1].crop);
    // Every photo left out is named as the album names it, with its reason, in album order.
    const QString plain = q("not a plain file name");
    const QString noFile = q("its file is neither in its folder nor in the album");
    EXPECT_EQ(outcome->photosLeftOut, (std::vector<LeftOut>{{q("../evil.jpg"), plain},
                                                            {q(".."), plain},
                                                            {q("sub/x.jpg"), plain},
                                                            {outside + q("/abs.jpg"), plain},
                                                            {q("etc"), noFile},
                                                            {q("big-id.jpg"), noFile},
                                                            {q("garbage.jpg"), q("not a JPEG image")}}));
    // The folder's name isn't known beforehand, so it is taken from a photo. It must lie directly
    // in the ProSelect folder.
    const QString folder = QFileInfo(store->photoLibrary().items()[0].originalPath).absolutePath();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), dataRoot() + q("/ProSelect"));
    EXPECT_TRUE(json::parseUuid(QFileInfo(folder).fileName().toStdString()));

    const CartItem& line = store->orderBook().orders().at(0).cart.at(0);
    // The quantity doesn't fit an integer and the price is not a number, so they fall back to 1
    // and 0. The template's name appears only as text in the line and is never used as a path
    // here.
    EXPECT_EQ(line.quantity, 1);
    EXPECT_EQ(line.price, 0);
    EXPECT_EQ(line.detail, q("../evil.jpg"));
    EXPECT_TRUE(line.imageIDs.empty());

    // The save is written out before the folders are listed, so the listing doesn't catch a write
    // halfway with its temporary files.
    store->flushPendingSave();
    // Its preferences too: a write under way holds a lock file beside them.
    platform::Preferences::syncAll();
    // New entries: the album's folder and what is in it, derived photos, the store's own working files.
    const QStringList allowed{dataRoot() + q("/ProSelect"), folder, DataFolders::cacheFolder(),
                              root() + q("/store-prefs.ini")};
    for (const QString& entry : allEntries()) {
        if (before.contains(entry) || allowed.contains(entry)) continue;
        // Files directly in the data folder are the store's own. A new folder there, or a file
        // anywhere else, fails the test.
        const bool inside = entry.startsWith(folder + u'/') || entry.startsWith(DataFolders::cacheFolder() + u'/') ||
                            (QFileInfo(entry).absolutePath() == dataRoot() && QFileInfo(entry).isFile());
        EXPECT_TRUE(inside) << entry.toStdString();
    }
    EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // garbage.jpg was extracted, as its name is fine, and only then found to be no JPEG. The
    // extracted file stays, while the refused names leave none.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), (QStringList{q("garbage.jpg"), q("ok.jpg"), q("pipe.jpg")}));
}

// The link lies where a.jpg would be extracted and leads to a file that doesn't exist yet. Opening
// it for writing would follow the link and create that file outside the data folder.
TEST_F(ProSelectImportTest, ExtractionNeverWritesThroughALinkInTheAlbumFolder) {
    const QString target = root() + q("/outside/target.jpg");
    QDir().mkpath(root() + q("/outside"));
    QDir().mkpath(dataRoot() + q("/ProSelect/LINKED"));
    ASSERT_TRUE(QFile::link(target, dataRoot() + q("/ProSelect/LINKED/a.jpg")));
    AlbumFile album;
    album.config[q("AlbumRestoreUID")] = q("LINKED");
    album.strings[q("ImageList")] = imageList({}, {imageElement(q("name=\"a.jpg\""), q("<albumimage id=\"1\"/>"))});
    album.images = {{1, test::jpegBytes(40, 30)}};
    ASSERT_TRUE(parsePSA(writeAlbum(album)));
    EXPECT_FALSE(QFileInfo::exists(target));
}

// A value over the limit gives the same answer as one that isn't there, so a caller has one case
// to handle. The 2 MiB list and image are refused under a limit of 1 MiB, while the small ones
// beside them are still read.
TEST_F(ProSelectImportTest, ValuesLargerThanTheLimitReadAsMissing) {
    AlbumFile album;
    const QByteArray big(2 * 1024 * 1024, 'x');
    album.strings[q("ImageList")] = QString::fromLatin1(big);
    album.strings[q("Small")] = q("<album>");
    album.images = {{1, big}, {2, QByteArray("small")}};
    const QString path = writeAlbum(album);
    const QString out = root() + q("/out");
    QDir().mkpath(out);

    const auto limited = AlbumDatabase::open(path, {.maxValueBytes = 1024 * 1024});
    ASSERT_TRUE(limited);
    EXPECT_EQ(limited->queryText(AlbumDatabase::kBigStringsStatement, q("ImageList")), std::nullopt);
    EXPECT_EQ(limited->queryText(AlbumDatabase::kBigStringsStatement, q("Small")), q("<album>"));
    EXPECT_FALSE(limited->extractImage(1, out + q("/big.jpg")));
    EXPECT_FALSE(limited->extractImage(3, out + q("/none.jpg")));
    EXPECT_TRUE(limited->extractImage(2, out + q("/small.jpg")));
    // Neither refused image may leave a file, not even an empty or hidden one from a write that
    // was given up.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{q("small.jpg")});

    // Opened with the default limits, which let the same 2 MiB through: it was the limit that
    // refused it, not the image.
    const auto unlimited = AlbumDatabase::open(path);
    ASSERT_TRUE(unlimited);
    EXPECT_TRUE(unlimited->extractImage(1, out + q("/big.jpg")));
    EXPECT_EQ(readFile(out + q("/big.jpg")), big);
}

/// Records what an import reports; cancels when asked to.
class RecordingProgress : public jobs::ProgressSink {
public:
    void setRange(int minimum, int maximum) override { range = {minimum, maximum}; }
    void setValue(int value) override { values.push_back(value); }
    void setStatus(const QString&) override {}
    bool isCanceled() const override { return cancel.load(); }

    // Starts at a pair no import reports, so a range that was never set can't pass for a real one.
    std::pair<int, int> range{-1, -1};
    std::vector<int> values;
    // Atomic, because the test sets it while the import may be asking from another thread. The
    // plain vector above is read only after the job has been delivered.
    std::atomic<bool> cancel{false};
};

// An album may bring its own schema, and reading it would run whatever that holds. These files
// must be turned away as no album before any of their content is worked through. The store is
// shared by the rows, since none of them may change it.
TEST_F(ProSelectImportTest, AlbumsThatWouldRunWorkOrWaitAreRefusedAtOnceAndLeaveNothingBehind) {
    // Counts up from 1 without end. The views below ask it for values under 0, so a query on them
    // never finds a row and never finishes.
    const QString endless = q("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) ");
    const struct Row {
        const char* name;
        QString schema;  ///< empty: the album is a named pipe
    } rows[] = {
        {"a named pipe", {}},
        {"the image list from an endless view",
         q("CREATE TABLE Config (cnfKey TEXT, cnfValue TEXT);"
           "CREATE VIEW BigStrings (buffCode, buffer) AS ") +
             endless +
             q("SELECT 'ImageList', '<album>' || x FROM c WHERE x < 0;"
               "CREATE TABLE BigImages (id INTEGER PRIMARY KEY, imageData BLOB);")},
        {"the album identity from an endless view",
         q("CREATE VIEW Config (cnfKey, cnfValue) AS ") + endless +
             q("SELECT 'AlbumRestoreUID', x FROM c WHERE x < 0;"
               "CREATE TABLE BigStrings (buffCode TEXT, buffer TEXT);"
               "CREATE TABLE BigImages (id INTEGER PRIMARY KEY, imageData BLOB);")},
        {"the image table as a virtual table", q("CREATE TABLE Config (cnfKey TEXT, cnfValue TEXT);"
                                                 "CREATE TABLE BigStrings (buffCode TEXT, buffer TEXT);"
                                                 "CREATE VIRTUAL TABLE BigImages USING fts4(id, imageData);")},
    };
    auto store = makeDocument();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = root() + q("/albums/album.psa");
        // Clears the album of the row before, so each comparison of the folders starts from this
        // row's file alone.
        QDir(root() + q("/albums")).removeRecursively();
        if (row.schema.isEmpty()) {
            ASSERT_TRUE(test::makeFifo(path));
        } else {
            AlbumFile album;
            album.schema = row.schema;
            ASSERT_TRUE(album.write(path));
        }
        // Beside the album and in the data folder; the store writes its own preferences when it likes.
        const auto entries = [this] {
            QStringList near = allEntries();
            near.removeIf([this](const QString& entry) {
                return !entry.startsWith(root() + q("/albums")) && !entry.startsWith(dataRoot());
            });
            return near.join(u'\n').toStdString();
        };
        // Listed again after the import: the two texts must match, so neither a file beside the
        // album nor an extraction folder may appear.
        const std::string before = entries();
        // In place before the import starts, so an import that gets stuck on the pipe is reported
        // as a failure instead of hanging the test run.
        test::PipeWatchdog guard({path});
        const Outcome outcome = runImport(path, *store);
        EXPECT_FALSE(guard.fired()) << "the import waited on the pipe";
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().code, ImportError::Code::notADatabase);
        EXPECT_EQ(entries(), before);
        EXPECT_TRUE(store->photoLibrary().items().empty());
    }
}

// SQLite normally puts a log and a shared-memory file beside a WAL database when it opens one. An
// album may lie in a folder that isn't ours to write to, so its folder must hold the same single
// file afterwards, byte for byte.
TEST_F(ProSelectImportTest, AlbumInWalModeIsReadWithoutWritingBesideIt) {
    AlbumFile album;
    album.wal = true;
    album.strings[q("ImageList")] = imageList({}, {imageElement(q("name=\"a.jpg\""), q("<albumimage id=\"1\"/>"))});
    album.images = {{1, test::jpegBytes(40, 30)}};
    const QString path = writeAlbum(album);
    const QByteArray bytes = readFile(path);
    // SQLite's file header keeps the write version at offset 18, where 2 stands for WAL. Without
    // this check a fixture in the ordinary mode would pass the test and prove nothing.
    ASSERT_EQ(bytes.at(18), 2) << "the fixture is no WAL-mode database";
    const QString folder = QFileInfo(path).absolutePath();
    ASSERT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{q("album.psa")});

    auto store = makeDocument();
    const Outcome outcome = runImport(path, *store);
    ASSERT_TRUE(outcome) << outcome.error().description.toStdString();
    EXPECT_EQ(outcome->photosAdded, 1);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{q("album.psa")});
    EXPECT_EQ(readFile(path), bytes);
}

// Two ways to end a lookup that would never finish by itself: a budget of steps, and a question
// put to the caller while it runs. Either way the answer is nullopt, as for a value that isn't
// there.
TEST_F(ProSelectImportTest, LookupsHaveBoundedWorkAndEndWhenCancelled) {
    AlbumFile album;
    album.strings[q("ImageList")] = q("<album>");
    const QString path = writeAlbum(album);
    // The counter gives numbers and is compared with a text, so no row ever matches and the
    // statement can only be stopped from outside.
    const char* endless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c WHERE x = ?";

    const auto bounded = AlbumDatabase::open(path, {.maxStepsPerStatement = 100000});
    ASSERT_TRUE(bounded);
    EXPECT_EQ(bounded->queryText(endless, q("never")), std::nullopt);
    // The budget is per lookup: the next one runs in full.
    EXPECT_EQ(bounded->queryText(AlbumDatabase::kBigStringsStatement, q("ImageList")), q("<album>"));

    std::atomic<bool> cancel{false};
    std::atomic<int> asked{0};
    const auto cancellable = AlbumDatabase::open(path, {.canceled = [&] {
                                                     ++asked;
                                                     return cancel.load();
                                                 }});
    ASSERT_TRUE(cancellable);
    // Opening the album may have asked already, so only a count above this one shows that the
    // lookup itself is running.
    const int askedBeforeTheLookup = asked.load();
    // Runs on another thread, since this one has to stay free to set the flag while the lookup is
    // busy.
    auto running = QtConcurrent::run([&] { return cancellable->queryText(endless, q("never")); });
    // Cancelled once the lookup is under way: it has asked whether to stop.
    ASSERT_TRUE(test::waitUntil([&] { return asked.load() > askedBeforeTheLookup; }));
    cancel.store(true);
    ASSERT_TRUE(test::waitUntil([&] { return running.isFinished(); })) << "the lookup did not stop";
    EXPECT_EQ(running.result(), std::nullopt);
}

TEST_F(ProSelectImportTest, ProgressCountsThePhotosAndACancelledImportLeavesTheStoreAsItWas) {
    AlbumFile album;
    QStringList images;
    for (int i = 1; i <= 4; ++i) {
        images.append(imageElement(q("name=\"%1.jpg\"").arg(i), q("<albumimage id=\"%1\"/>").arg(i)));
        album.images[i] = test::jpegBytes(40, 30);
    }
    album.strings[q("ImageList")] = imageList({}, images);
    album.strings[q("OrderList")] = q("<firstName>Ann</firstName><lastName>Lee</lastName>");
    const QString path = writeAlbum(album);

    auto store = makeDocument();
    // Orders are compared by ID, as one replaced by a similar order would keep the count.
    const auto orderIDs = [&store] {
        std::vector<QUuid> ids;
        for (const CustomerOrder& order : store->orderBook().orders()) ids.push_back(order.id);
        return ids;
    };
    const auto ordersBefore = orderIDs();
    // Cancelled, through the import or through its progress sink: no completion, no change, no files.
    for (const bool throughSink : {false, true}) {
        SCOPED_TRACE(throughSink ? "through the sink" : "through the import");
        auto sink = std::make_shared<RecordingProgress>();
        bool completed = false;
        const auto job = importAlbum(
            path, *store, [&](const Outcome&) { completed = true; }, sink);
        // The completion is delivered on this thread, which hasn't gone back to its event loop
        // yet. A cancel set here is therefore in place before a completion could run, however fast
        // the worker is.
        if (throughSink)
            sink->cancel.store(true);
        else
            job->cancel();
        // A cancelled job is delivered as well, without calling the completion. Waiting for that
        // makes the checks below final: nothing can arrive after them.
        ASSERT_TRUE(test::waitUntil([&] { return job->isDelivered(); })) << "the main-thread part, should it run";
        EXPECT_FALSE(completed);
        EXPECT_TRUE(store->photoLibrary().items().empty());
        EXPECT_EQ(orderIDs(), ordersBefore);
        EXPECT_EQ(cacheFiles(), QStringList());
    }

    auto progress = std::make_shared<RecordingProgress>();
    // The same album and store once more, now to the end. All four photos are added, so the
    // cancelled runs left nothing that would make one count as already there.
    ASSERT_TRUE(runImport(path, *store, progress));
    EXPECT_EQ(store->photoLibrary().items().size(), 4u);
    EXPECT_EQ(progress->range, std::make_pair(0, 4));
    ASSERT_FALSE(progress->values.empty());
    // Values may repeat but never go back, and the last one reaches the end of the range.
    EXPECT_TRUE(std::is_sorted(progress->values.begin(), progress->values.end()));
    EXPECT_EQ(progress->values.back(), 4);
}

}  // namespace
}  // namespace corvane::store::ProSelectImporter
