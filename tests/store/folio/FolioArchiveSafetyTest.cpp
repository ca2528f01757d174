// Opening Folio files that are broken or hostile: the open fails, saying why, and the working Folio stays as it
// was, nothing is written outside the data folder's own folders, odd manifest paths and paths leaving the data
// folder count as missing files, and saved designs whose pictures are gone keep their records.
#include "FolioFixture.h"

#include "jobs/Job.h"
#include "model/Json.h"
#include "platform/DataFolders.h"
#include "platform/Log.h"
#include "store/cart/OrderTotals.h"
#include "store/folio/FolioArchive.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QThreadPool>

#include <cmath>
#include <functional>

namespace corvane::test {
namespace {

using platform::DataFolders;
using store::FolioData;

// Adds two helpers to the shared fixture. The tests build files with the fixture's writers, open
// them through its `store`, and then compare the store and the disk with what they noted
// beforehand.
class FolioArchiveSafetyTest : public FolioTest {
protected:
    // Sets nothing but the photos, so everything else in the record keeps its default. Tests that
    // need orders or designs fill a FolioData themselves.
    QByteArray manifestWith(const std::vector<ImageItem>& items) {
        FolioData folio;
        folio.items = items;
        return folioJson(folio);
    }
    /// Opens `path` as the Open command does: why it failed, for the user; none when it opened.
    std::optional<QString> refusal(const QString& path) {
        // The callback writes into this local by reference, so it has to have run by the time
        // finish() returns. An empty result means that no failure was reported, so callers
        // expecting a refusal must assert has_value() before reading it.
        std::optional<QString> reason;
        store
            ->startOpenFolio(path,
                             [&reason](const store::FolioFileResult& opened) {
                                 if (!opened) reason = opened.error().reason;
                             })
            ->finish();
        return reason;
    }
};

// Table test: each row makes one broken file at the same path, opens it over the same working
// Folio, and checks the wording of the refusal. The checks after it show that neither the Folio
// nor the disk changed.
TEST_F(FolioArchiveSafetyTest, unreadableOrUnsafeFilesFailAndLeaveTheWorkingFolioAlone) {
    const ImageItem photo = makePhoto(QStringLiteral("carried.jpg"));
    const QByteArray manifest = manifestWith({photo});
    // The member borrows the file name of the photo's real local display copy, so an asset
    // unpacked too early would show up as changed bytes in that copy.
    const QString assetName = QStringLiteral("payload/assets/") + QFileInfo(photo.displayPath).fileName();
    // The absolute-name row uses this very path as its member name. After each row the test checks
    // that nothing exists there.
    const QString outside = root() + QStringLiteral("/escaped.jpg");

    const QString notAFolio = QStringLiteral("It is not a Folio file.");
    // The invisible U+2068 and U+2069 isolate the quoted name, so that right-to-left characters in
    // it cannot reorder the sentence around it. They are part of the text and have to match
    // exactly.
    const QString unsafe =
        QStringLiteral("It holds a file that would be unpacked outside its folder: \u201C\u2068%1\u2069\u201D.");
    // The bracket is left open on purpose: a row closes it through the argument when it knows the
    // whole message, or passes a field path ending in ": " when only the beginning is compared.
    const QString unreadable = QStringLiteral("What it holds is not a Folio this version can read (%1");
    // Arrays nested far past anything a record holds, beside a key the record does not know (so that it is measured),
    // in a photo, a cart line, a photo of a record without its running order, and in the older plain form.
    const auto nested = [](int levels) { return QByteArray(levels, '[') + QByteArray(levels, ']'); };
    // nested(3) gives "[[[]]]", so this is 200,000 bytes of balanced brackets. The brackets match,
    // which leaves depth as the thing to refuse.
    const QByteArray deep = nested(100'000);
    const QString tooDeep = unreadable.arg(QStringLiteral("arrays and objects nest deeper than 64 levels)."));
    // An id past the longest a text may hold is no id, whatever its length.
    const QByteArray longText(json::kLongestText + 1, 'a');
    // A row is either a zip (`members`) or raw bytes (`junk`). The size and name fields then
    // describe damage done to the finished zip, which a zip writer would not produce by itself.
    struct Row {
        const char* name;
        std::vector<FolioTest::ZipMember> members;  // empty: `junk` is written instead of a zip
        QByteArray junk;
        QString oversizedMember;  // when set, the central directory claims 2 GiB for this member
        QString reason;           // what the refusal says, or how it begins when it ends with ": "
        QString renamedMember;    // when set, this member's name becomes `rawName` (same length, any encoding)
        QByteArray rawName;
        // Whether the zip entry claims its name is UTF-8. The same bad byte is refused
        // differently: unmarked, the message quotes the name with U+FFFD in its place; marked, the
        // file counts as damaged.
        bool markedUtf8 = false;
    };
    // Rows about a bad member carry a good manifest, so the refusal has to come from that member.
    // The crop row sits just past the depth bound: the crop object and the 64 arrays inside it
    // already make 65 levels, against 64 allowed. The row with the overlong id expects the message
    // to quote just its first 60 characters, then an ellipsis.
    const Row rows[] = {
        {"not a zip and not JSON", {}, QByteArray("PK but not really"), {}, notAFolio},
        {"empty file", {}, QByteArray(), {}, notAFolio},
        {"zip without a manifest", {{QStringLiteral("payload/assets/x.jpg"), "x"}}, {}, {}, notAFolio},
        {"manifest that is not a Folio",
         {{QStringLiteral("payload/manifest.json"), "{\"items\": 3}"}},
         {},
         {},
         unreadable.arg(QStringLiteral("items: "))},
        {"manifest in the wrong folder", {{QStringLiteral("manifest.json"), manifest}}, {}, {}, notAFolio},
        {"absolute member name",
         {{QStringLiteral("payload/manifest.json"), manifest}, {outside, "evil"}},
         {},
         {},
         unsafe.arg(outside)},
        {"member climbing out with ..",
         {{QStringLiteral("payload/manifest.json"), manifest},
          {QStringLiteral("payload/assets/../../../escaped.jpg"), "evil"}},
         {},
         {},
         unsafe.arg(QStringLiteral("payload/assets/../../../escaped.jpg"))},
        {"backslash climbing out",
         {{QStringLiteral("payload/manifest.json"), manifest},
          {QStringLiteral("payload\\assets\\..\\..\\escaped.jpg"), "evil"}},
         {},
         {},
         unsafe.arg(QStringLiteral("payload\\assets\\..\\..\\escaped.jpg"))},
        {"asset that is a link",
         {{QStringLiteral("payload/manifest.json"), manifest}, {assetName, "/etc/passwd", true}},
         {},
         {},
         unsafe.arg(assetName)},
        {"oversized asset",
         {{QStringLiteral("payload/manifest.json"), manifest}, {assetName, "tiny"}},
         {},
         assetName,
         QStringLiteral(
             "It holds a file larger than a Folio carries: \u201C\u2068%1\u2069\u201D would unpack to 2.0 GB, more "
             "than 64.0 MB.")
             .arg(QFileInfo(assetName).fileName())},
        {"oversized manifest",
         {{QStringLiteral("payload/manifest.json"), manifest}},
         {},
         QStringLiteral("payload/manifest.json"),
         QStringLiteral(
             "It holds a file larger than a Folio carries: \u201C\u2068payload/manifest.json\u2069\u201D would unpack "
             "to 2.0 GB, more than 8.0 MB.")},
        {"a member name in no encoding a reader can tell",
         {{QStringLiteral("payload/manifest.json"), manifest}, {QStringLiteral("payload/assets/blueXnl.jpg"), "x"}},
         {},
         {},
         QStringLiteral(
             "It holds a file whose name cannot be read: \u201C\u2068payload/assets/blue\uFFFDnl.jpg\u2069\u201D."),
         QStringLiteral("payload/assets/blueXnl.jpg"),
         QByteArray("payload/assets/blue\xFFnl.jpg"),
         false},
        {"a member name marked as UTF-8 that is not",
         {{QStringLiteral("payload/manifest.json"), manifest}, {QStringLiteral("payload/assets/blueXnl.jpg"), "x"}},
         {},
         {},
         QStringLiteral("It is damaged."),
         QStringLiteral("payload/assets/blueXnl.jpg"),
         QByteArray("payload/assets/blue\xFFnl.jpg"),
         true},
        {"older form with a price no studio means",
         {},
         QByteArray(R"({"items":[],"shuffledOrder":[],"orders":[{"cart":[{"price":1e308,"quantity":2}]}]})"),
         {},
         unreadable.arg(QStringLiteral("orders[0].cart[0].price: "))},
        {"older form with a quantity no studio means",
         {},
         QByteArray(R"({"items":[],"shuffledOrder":[],"cart":[{"price":12,"quantity":9000000000000000000}]})"),
         {},
         unreadable.arg(QStringLiteral("cart[0].quantity: "))},
        {"older form with an adjustment no studio means",
         {},
         QByteArray(R"({"items":[],"shuffledOrder":[],"priceAdjustment":-1e200})"),
         {},
         unreadable.arg(QStringLiteral("priceAdjustment: "))},
        {"older form with a payment no studio means",
         {},
         QByteArray(
             R"({"items":[],"shuffledOrder":[],"payments":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","amount":-1e300,"method":"Cash"}]})"),
         {},
         unreadable.arg(QStringLiteral("payments[0].amount: "))},
        {"a photo nesting a hundred thousand levels",
         {{QStringLiteral("payload/manifest.json"), R"({"shuffledOrder":[],"zz":1,"items":[{"x":)" + deep + "}]}"}},
         {},
         {},
         tooDeep},
        {"a cart line nesting a hundred thousand levels",
         {{QStringLiteral("payload/manifest.json"),
           R"({"items":[],"shuffledOrder":[],"zz":1,"cart":[{"x":)" + deep + "}]}"}},
         {},
         {},
         tooDeep},
        {"a record without its running order nesting in a photo",
         {{QStringLiteral("payload/manifest.json"), R"({"items":[{"x":)" + deep + "}]}"}},
         {},
         {},
         tooDeep},
        {"a photo's crop nesting past the bound",
         {{QStringLiteral("payload/manifest.json"),
           R"({"shuffledOrder":[],"items":[{"crop":{"x":)" + nested(64) + "}}]}"}},
         {},
         {},
         tooDeep},
        {"older form nesting thirty thousand levels",
         {},
         R"({"shuffledOrder":[],"zz":1,"items":[{"x":)" + nested(30'000) + "}]}",
         {},
         tooDeep},
        {"a photo's tag id longer than a text may hold",
         {{QStringLiteral("payload/manifest.json"),
           R"({"shuffledOrder":[],"items":[{"tagIDs":[")" + longText + "\"]}]}"}},
         {},
         {},
         unreadable.arg(QStringLiteral("items[0].tagIDs[0]: invalid UUID ") + QString(60, u'a') +
                        QStringLiteral("\u2026)."))},
    };

    // This is the working Folio that must survive. It is set up once, before the loop, and holds a
    // different photo from the one in the manifests, so a file that was wrongly opened would
    // change the id.
    const ImageItem current = makePhoto(QStringLiteral("current.jpg"));
    store->photoLibrary().setItems({current});
    store->setCurrentFolioURL(folioPath(QStringLiteral("Current.cvf")));
    // Read before any row runs, as the reference for the check that no asset was unpacked over the
    // local copy.
    const QByteArray carriedBefore = readFile(photo.displayPath);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = folioPath(QStringLiteral("hostile.cvf"));
        // All rows share one path, so the previous row's file goes first and cannot be mistaken
        // for this one's.
        QFile::remove(path);
        if (row.members.empty())
            writeFile(path, row.junk);
        else
            writeZip(path, row.members);
        // Both patches edit the finished archive, so they come after writeZip. 0x7FFFFFF0 is
        // 2,147,483,632 bytes, which rounds to the "2.0 GB" in the message, while the member
        // really holds a few bytes: the refusal must rest on the claimed size.
        if (!row.oversizedMember.isEmpty()) claimSize(path, row.oversizedMember, 0x7FFFFFF0u);
        // The new name has the same number of bytes as the old one, so nothing else in the archive
        // moves. In "blueXnl.jpg" the X becomes 0xFF, a byte that never occurs in valid UTF-8.
        if (!row.renamedMember.isEmpty()) setRawName(path, row.renamedMember, row.rawName, row.markedUtf8);

        const std::optional<QString> reason = refusal(path);
        // Stops the test here if the file opened, since the checks below dereference the reason.
        ASSERT_TRUE(reason.has_value());
        // A reason ending in ": " stops after the field path, for example "cart[0].quantity: ".
        // What follows is the parser's own explanation, which this test does not pin down.
        if (row.reason.endsWith(QStringLiteral(": ")))
            EXPECT_TRUE(reason->startsWith(row.reason)) << reason->toStdString();
        else
            EXPECT_EQ(*reason, row.reason);
        // An assertion rather than an expectation, because the next line indexes the first photo.
        ASSERT_EQ(store->photoLibrary().items().size(), 1u);
        EXPECT_EQ(store->photoLibrary().items()[0].id, current.id);
        EXPECT_EQ(store->currentFolioURL(), folioPath(QStringLiteral("Current.cvf")));
        EXPECT_FALSE(QFileInfo::exists(outside));
        EXPECT_EQ(readFile(photo.displayPath), carriedBefore) << "no asset was unpacked";
    }
}

// A text longer than a text may hold (an earlier version wrote no bound) costs neither the file nor anything else it
// holds: it opens, in either form, with the text kept cut at the bound and the field named for the person, in a
// field read whole, in an element that is measured, and in a saved design.
TEST_F(FolioArchiveSafetyTest, aTextPastTheBoundOpensKeptShortenedAndNamed) {
    // 50,000 characters over the bound, and `kept` is what should remain. The letter a is one byte
    // in UTF-8 and one unit in a QString, so both lengths can be counted with the same constant.
    const QByteArray longText(json::kLongestText + 50'000, 'a');
    const QString kept(json::kLongestText, u'a');
    const ImageItem photo = makePhoto(QStringLiteral("carried.jpg"));
    // Drops the closing brace of the photo's JSON, so that a row can either close it again or
    // append further keys to the same object first.
    const QByteArray photoJson = json::serialize(photo)->chopped(1);
    struct Row {
        const char* name;
        QByteArray record;
        bool plain;  // the older plain-JSON form, else a zip
        const char* field;
        const char* named;  // as the alert names it
        // Fetches the text from the opened document. It is called twice, after the first open and
        // again after saving and reopening, so it must look the value up afresh and not hold on to
        // it.
        std::function<QString(store::FolioDocument&)> read;
    };
    // The line-notes row puts an empty order and an empty cart line in front, so the expected path
    // has index 1 twice. A path that always said 0, or left out the position, would fail.
    const Row rows[] = {
        {"a nickname", R"({"items":[)" + photoJson + R"(}],"shuffledOrder":[],"customerNickname":")" + longText + "\"}",
         false, "customerNickname", "the customer's nickname",
         [](store::FolioDocument& d) { return d.orderBook().customerNickname(); }},
        {"an order's line notes, in the older form",
         R"({"items":[)" + photoJson + R"(}],"shuffledOrder":[],"orders":[{},{"cart":[{},{"notes":")" + longText +
             "\"}]}]}",
         true, "orders[1].cart[1].notes", "the notes of a cart line",
         [](store::FolioDocument& d) { return d.orderBook().orders()[1].cart[1].notes; }},
        {"an order's notes",
         R"({"items":[)" + photoJson + R"(}],"shuffledOrder":[],"orders":[{"orderNotes":")" + longText + "\"}]}", false,
         "orders[0].orderNotes", "the order notes",
         [](store::FolioDocument& d) { return d.orderBook().orders()[0].orderNotes; }},
        {"a photo's name, in a photo that is measured",
         R"({"shuffledOrder":[],"items":[)" + photoJson + R"(,"x":[1],"filename":")" + longText + "\"}]}", false,
         "items[0].filename", "the file name of a photo",
         [](store::FolioDocument& d) { return d.photoLibrary().items()[0].filename; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = folioPath(QStringLiteral("long.cvf"));
        QFile::remove(path);
        if (row.plain)
            writeFile(path, row.record);
        else
            writeZip(path, {{QStringLiteral("payload/manifest.json"), row.record}});
        // The outer optional tells a callback that never ran from an open that was refused. Both
        // fail the assertion below, but only a refusal has a reason to print.
        std::optional<store::FolioFileResult> opened;
        store->startOpenFolio(path, [&opened](const store::FolioFileResult& result) { opened = result; })->finish();
        ASSERT_TRUE(opened && opened->has_value()) << (opened ? (*opened).error().reason.toStdString() : "");
        // Compares the whole list: the shortened field is reported once, by its path in the
        // record, and no other field is named.
        EXPECT_EQ((*opened)->shortenedTexts, QStringList{QLatin1String(row.field)});
        EXPECT_EQ(row.read(*store), kept);
        ASSERT_EQ(store->photoLibrary().items().size(), 1u);
        EXPECT_EQ(store->photoLibrary().items()[0].id, photo.id);
        // The alert must use the words meant for people, such as "the customer's nickname", and
        // must not show the record's path, such as "customerNickname".
        const QString told = store::openedFolioShortenedText(**opened);
        EXPECT_TRUE(told.contains(QLatin1String(row.named)) && !told.contains(QLatin1String(row.field)))
            << told.toStdString();
        // What it holds now is written whole, and read again as it is.
        store->performSave(true);
        EXPECT_TRUE(store->saveFolio(folioPath(QStringLiteral("again.cvf"))));
        // The text is now exactly as long as the bound, so reading it back must not cut it again.
        EXPECT_TRUE(store->openFolioPackage(folioPath(QStringLiteral("again.cvf"))));
        EXPECT_EQ(row.read(*store), kept);
    }
}

// Gives photos and cart lines paths that end in no usable file name, and places sentinel files in
// the cache and cart folders to show that handling those paths deletes nothing there.
TEST_F(FolioArchiveSafetyTest, manifestPathsWithoutAUsableNameCountAsMissingAndRemoveNothing) {
    const ImageItem good = makePhoto(QStringLiteral("good.jpg"));
    ImageItem slash = makePhoto(QStringLiteral("slash.jpg"));
    // "/" has an empty file name, and the file name of "a/.." is "..". Joined to a data folder,
    // the first would name the folder itself and the second its parent, so neither may be used to
    // read, write or remove.
    slash.displayPath = QStringLiteral("/");
    slash.thumbnailPath = QStringLiteral("a/..");
    ImageItem dots = makePhoto(QStringLiteral("dots.jpg"));
    dots.displayPath = QStringLiteral("cache/..");
    FolioData folio;
    folio.items = {good, slash, dots};
    CustomerOrder order;
    CartItem line;
    line.thumbnailPath = QStringLiteral("/");
    CartItem parent;
    parent.thumbnailPath = QStringLiteral("x/..");
    order.cart = {line, parent};
    folio.orders = std::vector{order};
    // Stands in the cache folder itself, so it would disappear if an odd path led to that folder
    // being cleared or removed.
    const QString sentinel = DataFolders::cacheFolder() + QStringLiteral("/sentinel.txt");
    writeFile(sentinel, "keep me");
    const QString cartSentinel = DataFolders::cartFolder() + QStringLiteral("/sentinel.png");
    writeFile(cartSentinel, "keep me too");

    const QString path = folioPath(QStringLiteral("odd.cvf"));
    // The archive also has an entry for the payload folder itself, which must not make the open
    // fail. Of all the pictures, just the good photo's display copy is carried.
    writeZip(path, {{QStringLiteral("payload/"), {}},
                    {QStringLiteral("payload/manifest.json"), folioJson(folio)},
                    {QStringLiteral("payload/assets/") + QFileInfo(good.displayPath).fileName(), "good display"}});
    ASSERT_TRUE(store->openFolioPackage(path));

    // Kept, each with the paths that named nothing usable emptied (their originals are not here to make
    // them again from).
    ASSERT_EQ(store->photoLibrary().items().size(), 3u);
    EXPECT_EQ(store->photoLibrary().items()[0].id, good.id);
    // The bytes come from the archive and not from the local file that makePhoto wrote, so the
    // good photo is still unpacked normally beside the odd ones.
    EXPECT_EQ(readFile(store->photoLibrary().items()[0].displayPath), QByteArray("good display"));
    EXPECT_EQ(store->photoLibrary().items()[1].id, slash.id);
    EXPECT_EQ(store->photoLibrary().items()[1].displayPath, QString());
    EXPECT_EQ(store->photoLibrary().items()[1].thumbnailPath, QString());
    EXPECT_EQ(store->photoLibrary().items()[2].id, dots.id);
    EXPECT_EQ(store->photoLibrary().items()[2].displayPath, QString());
    EXPECT_EQ(store->orderBook().orders()[0].cart[0].thumbnailPath, QString());
    EXPECT_EQ(store->orderBook().orders()[0].cart[1].thumbnailPath, QString());
    EXPECT_EQ(readFile(sentinel), QByteArray("keep me"));
    EXPECT_EQ(readFile(cartSentinel), QByteArray("keep me too"));

    // Starting a new Folio deletes cart pictures only inside the cart folder: these remove nothing.
    store->newFolio();
    // The folder itself is checked as well as the sentinel, since an empty name joined to the cart
    // folder would point at the folder.
    EXPECT_TRUE(QFileInfo(DataFolders::cartFolder()).isDir());
    EXPECT_EQ(readFile(cartSentinel), QByteArray("keep me too"));
}

// Carries pictures under names with a line feed, a direction override and a bell, opens the
// archive after a move, and checks both the names on disk and that no two pictures were swapped.
TEST_F(FolioArchiveSafetyTest, namesOfTheArchivesFilesGoThroughTheNameRuleBeforeTheyReachTheDisk) {
    // Each photo's files are named in the manifest and carried under those names, as a crafted file would.
    const auto photoNamed = [this](const QString& stem) {
        // makePhoto supplies the record, then both paths are replaced with names built from the
        // stem. The bytes for these names are supplied later, by `carry`.
        ImageItem photo = makePhoto(stem + QStringLiteral(".jpg"));
        photo.displayPath = DataFolders::cacheFolder() + u'/' + stem + QStringLiteral("_display.jpg");
        photo.thumbnailPath = DataFolders::cacheFolder() + u'/' + stem + QStringLiteral("_thumb.jpg");
        return photo;
    };
    const ImageItem lineFeed = photoNamed(QStringLiteral("blue\nnl"));
    // U+202E makes the text after it display right to left, so this stem, shown by itself, reads
    // as "Annexe.jpg" although it ends in ".exe".
    const ImageItem override = photoNamed(QStringLiteral("Ann\u202Egpj.exe"));
    const ImageItem plain = photoNamed(QStringLiteral("blue nl"));  // what the line feed's name is made into
    CartItem bell;
    bell.title = QStringLiteral("Print");
    bell.thumbnailPath = DataFolders::cartFolder() + QStringLiteral("/ring\u0007.png");
    CustomerOrder order;
    order.cart = {bell};
    FolioData folio;
    folio.items = {lineFeed, override, plain};
    folio.orders = std::vector{order};
    // Written under stand-ins of the same length (a zip library refuses such names), then renamed in place.
    std::vector<ZipMember> members{{QStringLiteral("payload/manifest.json"), folioJson(folio)}};
    std::vector<std::pair<QString, QByteArray>> renames;
    const auto carry = [&](const QString& name, const QByteArray& bytes) {
        // Lengths are counted in UTF-8 bytes, because the name is later overwritten in place.
        // U+202E, for example, is one QString unit but three bytes.
        const QByteArray raw = (QStringLiteral("payload/assets/") + name).toUtf8();
        QString standIn = QString::fromLatin1(QByteArray(raw.size() - 15, 'x'));
        standIn = QStringLiteral("payload/assets/") + standIn.left(standIn.size() - renames.size() - 1) +
                  QString(int(renames.size()) + 1, u'y');
        members.push_back({standIn, bytes});
        renames.emplace_back(standIn, raw);
    };
    // The content repeats the original path, so each picture can be recognised later whatever name
    // it was unpacked under.
    for (const ImageItem& photo : folio.items)
        for (const QString& file : {photo.displayPath, photo.thumbnailPath})
            carry(QFileInfo(file).fileName(), "picture of " + file.toUtf8());
    carry(QStringLiteral("ring\u0007.png"), "cart picture");
    const QString path = folioPath(QStringLiteral("Names.cvf"));
    writeZip(path, members);
    // Marked as UTF-8 where the zip format lets it be: a bell is no character of a name marked so.
    for (const auto& [standIn, raw] : renames) setRawName(path, standIn, raw, !raw.contains('\a'));

    // The document is let go before the move and a new one is made after it. `path` was worked out
    // before the move and is opened after it.
    store.reset();
    moveToAnotherComputer();
    store = makeDocument();
    ASSERT_TRUE(store->openFolioPackage(path));
    const auto& items = store->photoLibrary().items();
    ASSERT_EQ(items.size(), 3u);
    // Every file stands under a name with no control or direction character, each photo showing its own picture.
    static const QRegularExpression unsafe(QStringLiteral("[\\x00-\\x1F\\x7F\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    // Hidden files are listed too, so a name that begins with a dot is also checked.
    for (const QString& folder : {DataFolders::cacheFolder(), DataFolders::cartFolder()})
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.contains(unsafe)) << name.toStdString();
    // Relies on the photos keeping the manifest's order. The left side reads the file at its new
    // path, while the right side rebuilds the content from the original path in the manifest.
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i].filename.toStdString());
        EXPECT_EQ(readFile(items[i].displayPath), "picture of " + folio.items[i].displayPath.toUtf8());
        EXPECT_EQ(readFile(items[i].thumbnailPath), "picture of " + folio.items[i].thumbnailPath.toUtf8());
    }
    // The line feed becomes a space, which gives "blue nl_display.jpg". The third photo carries
    // exactly that name and keeps it, so this one gets " 2" before the extension even though it
    // comes first in the manifest.
    EXPECT_EQ(QFileInfo(items[0].displayPath).fileName(), QStringLiteral("blue nl_display 2.jpg"));
    // The override character is dropped and not replaced by a space, unlike the line feed above.
    EXPECT_EQ(QFileInfo(items[1].displayPath).fileName(), QStringLiteral("Anngpj.exe_display.jpg"));
    EXPECT_EQ(QFileInfo(items[2].displayPath).fileName(), QStringLiteral("blue nl_display.jpg"));
    EXPECT_EQ(readFile(store->orderBook().orders()[0].cart[0].thumbnailPath), QByteArray("cart picture"));
}

// The bad price is in the second cart line, so the logged path must show index 1. The older plain
// form is used, which needs no archive.
TEST_F(FolioArchiveSafetyTest, anAmountOutOfBoundsIsRefusedNamingTheField) {
    const QString path = folioPath(QStringLiteral("Money.cvf"));
    writeFile(
        path,
        R"({"items":[],"shuffledOrder":[],"orders":[{"cart":[{"title":"Print"},{"price":1e308,"quantity":2}]}]})");
    // Has to exist before the open, so that it catches the line logged by the failure.
    platform::LogCapture log;
    EXPECT_FALSE(store->openFolioPackage(path));
    EXPECT_TRUE(log.contains(QStringLiteral("Corvane: openFolio failed: Money.cvf: orders[0].cart[1].price: ")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    // Twice 1e308 is more than a double can hold (about 1.8e308) and would give infinity. Finite
    // totals show that the refused price did not reach the order book.
    EXPECT_TRUE(std::isfinite(store->orderBook().orderTotals().gross));
    EXPECT_TRUE(std::isfinite(store->orderBook().orderTotals().vat));
}

TEST_F(FolioArchiveSafetyTest, olderFoliosNamingFilesOutsideTheDataFolderCountThemAsMissing) {
    // A real picture elsewhere on the computer, from which a thumbnail could be made.
    const QString outside = root() + QStringLiteral("/elsewhere/private.jpg");
    QDir().mkpath(QFileInfo(outside).absolutePath());
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(outside, "JPEG"));
    // Begins with the cache folder's own path, so comparing beginnings would take it for a file
    // inside. It is seen to leave only once the ".." steps are resolved.
    const QString climbing = DataFolders::cacheFolder() + QStringLiteral("/../../elsewhere/private.jpg");

    struct Row {
        const char* name;
        QString display;    // empty: the photo's own display copy
        QString thumbnail;  // empty: the photo's own thumbnail, removed so that it would be made again
        bool inside;        // both paths in the data folder; otherwise the one elsewhere counts as missing
    };
    const Row rows[] = {
        {"display copy elsewhere", outside, {}, false},
        {"display copy climbing out of the cache", climbing, {}, false},
        {"thumbnail elsewhere", {}, outside, false},
        {"both in the data folder", {}, {}, true},
    };
    FolioData folio;
    std::vector<ImageItem> photos;
    for (const Row& row : rows) {
        ImageItem photo = makePhoto(QString::fromUtf8(row.name) + QStringLiteral(".jpg"));
        if (!row.display.isEmpty()) photo.displayPath = row.display;
        if (!row.thumbnail.isEmpty()) photo.thumbnailPath = row.thumbnail;
        // Just the two rows with a display copy elsewhere lose their thumbnail, which tempts the
        // open to make a new one from that picture. The last row keeps its file, because the saved
        // archive must contain it.
        if (row.thumbnail.isEmpty() && !row.display.isEmpty()) QFile::remove(photo.thumbnailPath);
        photos.push_back(photo);
    }
    folio.items = photos;
    // One line keeps its own picture and the other points elsewhere, to show that the emptying is
    // decided line by line.
    CartItem own = makeCartLine(QStringLiteral("Own"));
    CartItem borrowed = makeCartLine(QStringLiteral("Borrowed"));
    borrowed.thumbnailPath = outside;
    CustomerOrder order;
    order.cart = {own, borrowed};
    folio.orders = std::vector{order};
    const QString path = folioPath(QStringLiteral("Handmade.cvf"));
    writeFile(path, folioJson(folio));

    ASSERT_TRUE(store->openFolioPackage(path));
    // Thumbnails may be made on the global thread pool. Without this wait, the checks that none
    // was made could pass merely because the work had not run yet.
    QThreadPool::globalInstance()->waitForDone();
    // Every photo is kept (their originals are not here), the paths elsewhere emptied.
    std::vector<ImageItem> expected;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        // Starts from the photo as written to the file and empties just the path that led
        // elsewhere, so the comparison below also catches a change to any other field. A thumbnail
        // path inside the data folder stays, even though its file is gone.
        ImageItem photo = photos[i];
        if (!rows[i].display.isEmpty()) {
            photo.displayPath.clear();
            EXPECT_FALSE(QFileInfo::exists(photo.thumbnailPath)) << "no thumbnail made from a file elsewhere";
        }
        if (!rows[i].thumbnail.isEmpty()) photo.thumbnailPath.clear();
        expected.push_back(photo);
    }
    EXPECT_EQ(store->photoLibrary().items(), expected);
    ASSERT_EQ(store->orderBook().orders().size(), 1u);
    EXPECT_EQ(store->orderBook().orders()[0].cart[0].thumbnailPath, own.thumbnailPath);
    EXPECT_EQ(store->orderBook().orders()[0].cart[1].thumbnailPath, QString());

    const QString saved = folioPath(QStringLiteral("Saved.cvf"));
    ASSERT_TRUE(store->saveFolio(saved));
    // Reads the saved archive directly, to show that the picture from elsewhere was not copied
    // into a Folio that may be passed on.
    const auto archive = store::folio::FolioArchiveReader::open(saved);
    ASSERT_TRUE(archive.has_value());
    EXPECT_FALSE((*archive)->hasAsset(QStringLiteral("private.jpg")));
    // Just the last row is expected to have its thumbnail in the archive. In the first two the
    // file was removed, and in the third the name is that of the picture elsewhere.
    for (std::size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ((*archive)->hasAsset(QFileInfo(photos[i].thumbnailPath).fileName()), rows[i].inside) << rows[i].name;
}

// Takes five designs, four of them without a usable picture, through the plain form, a zip, a
// restart and a reopened zip, comparing the full records after each open and after the restart.
TEST_F(FolioArchiveSafetyTest, savedDesignsKeepTheirRecordsWhateverBecameOfTheirPictures) {
    const QString designs = DataFolders::designsFolder() + QLatin1Char('/');
    const SavedDesign whole = makeDesign(QStringLiteral("Whole"));
    SavedDesign missing = makeDesign(QStringLiteral("Missing"));
    QFile::remove(designs + missing.imageFile);
    SavedDesign folder = makeDesign(QStringLiteral("A folder"));
    // The file has to go first, because a folder cannot be made where a file of that name stands.
    // The picture's name then exists on disk but cannot be read as a picture.
    QFile::remove(designs + folder.imageFile);
    QDir().mkpath(designs + folder.imageFile);
    SavedDesign unnamed = makeDesign(QStringLiteral("Unnamed"));
    unnamed.imageFile.clear();
    SavedDesign climbing = makeDesign(QStringLiteral("Climbing"));
    // Joined to the designs folder, this leads to a file beside that folder, so it still lies
    // within the data folder but not among the designs.
    climbing.imageFile = QStringLiteral("../globals.json");
    const std::vector<SavedDesign> all = {whole, missing, folder, unnamed, climbing};

    // The older plain form, opened.
    FolioData folio;
    folio.savedDesigns = all;
    const QString plain = folioPath(QStringLiteral("Older.cvf"));
    writeFile(plain, folioJson(folio));
    ASSERT_TRUE(store->openFolioPackage(plain));
    // Whole records are compared, so even the unusable picture names must come back unchanged.
    // Photos differ: their unusable paths are emptied.
    EXPECT_EQ(store->orderBook().savedDesigns(), all);

    // Saved as a zip, then the next start and the zip opened again: every record is still there.
    const QString zipped = folioPath(QStringLiteral("Zipped.cvf"));
    ASSERT_TRUE(store->saveFolio(zipped));
    // The first document is gone before the second is made, so the records checked next must have
    // come from disk.
    store.reset();
    store = makeDocument();
    EXPECT_EQ(store->orderBook().savedDesigns(), all) << "the working Folio at the next start";
    ASSERT_TRUE(store->openFolioPackage(zipped));
    EXPECT_EQ(store->orderBook().savedDesigns(), all);
    // Parses the library file itself, so the check covers what was written to disk and not just
    // what the document holds in memory.
    EXPECT_EQ(json::parse<FolioData>(readFile(DataFolders::libraryFile()))->savedDesigns, all);
    EXPECT_TRUE(QFileInfo(designs + folder.imageFile).isDir()) << "nothing written over what stands there";
}

TEST_F(FolioArchiveSafetyTest, membersThatAreNotPlainAssetsAreNeverUnpacked) {
    const ImageItem photo = makePhoto(QStringLiteral("p.jpg"));
    const QString name = QFileInfo(photo.displayPath).fileName();
    const QString path = folioPath(QStringLiteral("extra.cvf"));
    // The sub-folder member ends in the photo's own file name, so a reader that ignored the folder
    // would take it for the missing asset. The other two members lie outside payload/assets/
    // altogether.
    writeZip(path, {{QStringLiteral("payload/manifest.json"), manifestWith({photo})},
                    {QStringLiteral("payload/assets/sub/") + name, "from a sub-folder"},
                    {QStringLiteral("__MACOSX/payload/._manifest.json"), "resource fork"},
                    {QStringLiteral("payload/notes.txt"), "stray"}});
    auto archive = store::folio::FolioArchiveReader::open(path);
    ASSERT_TRUE(archive);
    // Asks for the member both by bare name and with its sub-folder, since neither may find it.
    EXPECT_FALSE((*archive)->hasAsset(name));
    EXPECT_FALSE((*archive)->hasAsset(QStringLiteral("sub/") + name));
    EXPECT_FALSE((*archive)->hasAsset(QStringLiteral("notes.txt")));

    // The manifest names the photo but the archive has no asset for it. Unlike members that climb
    // out, these extra ones are passed over and do not make the open fail.
    const QByteArray local = readFile(photo.displayPath);
    ASSERT_TRUE(store->openFolioPackage(path));
    EXPECT_EQ(readFile(photo.displayPath), local) << "the local copy stays";
}

}  // namespace
}  // namespace corvane::test
