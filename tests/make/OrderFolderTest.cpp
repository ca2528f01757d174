// The order folder's widget-free rules: safe names, the folder-name template, the copy plan, the copy itself
// with its hostile and failing cases, and the tab's readiness, preview and messages.

#include "jobs/Job.h"
#include "make/order/FolderTemplate.h"
#include "make/order/MakeRunner.h"
#include "make/order/OrderDocumentNames.h"
#include "make/order/OrderFolderRules.h"
#include "platform/AtomicWrite.h"
#include "platform/Log.h"
#include "platform/SafeName.h"
#include "platform/Text.h"
#include "store/photos/OrderFolderMark.h"
#include "support/DiskFaults.h"
#include "support/FileSizeCap.h"
#include "support/ReadingOrder.h"
#include "support/SpecialFiles.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace corvane::test {
namespace {

using namespace corvane::make;
namespace MR = corvane::make::MakeRunner;

ImageItem orderPhoto(const QString& name, Decision decision = Decision::undecided, bool favourite = false,
                     std::vector<QUuid> tags = {}) {
    ImageItem photo;
    photo.filename = name;
    photo.decision = decision;
    photo.isFavorite = favourite;
    photo.tagIDs = std::move(tags);
    return photo;
}

/// The order folder's mark, which every run leaves in the folder it makes.
const QString kMark = QStringLiteral(".corvane-order");

/// Every file under `folder`, as paths relative to it, sorted; hidden files included.
QStringList treeOf(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

TEST(OrderFolderNames, sanitizerTable) {
    const struct {
        QString in, out;
    } rows[] = {
        {QString(200, QLatin1Char('a')), QString(180, QLatin1Char('a'))},
        {QString(179, QLatin1Char('a')) + QStringLiteral("é"), QString(179, QLatin1Char('a'))},
        {QStringLiteral("   "), QStringLiteral("Untitled")},
        {QStringLiteral("Order: 12/05"), QStringLiteral("Order  12 05")},
        {QStringLiteral("\tA\tB\t"), QStringLiteral("A B")},
        {QStringLiteral("?*"), QStringLiteral("Untitled")},
        // Names that would step out of their folder, or hide in it.
        {QStringLiteral(".."), QStringLiteral("Untitled")},
        {QStringLiteral(" . "), QStringLiteral("Untitled")},
        {QStringLiteral("../../etc"), QStringLiteral("\u2024. .. etc")},
        {QStringLiteral("/etc/passwd"), QStringLiteral("etc passwd")},
        {QStringLiteral("..") + QChar(u'\0') + QStringLiteral("x"), QStringLiteral("\u2024.x")},
        {QStringLiteral("..") + QChar(u'\0'), QStringLiteral("Untitled")},
        // A leading full stop shows as a one-dot leader: the name stays as typed and is never hidden.
        {QStringLiteral(".hidden"), QStringLiteral("\u2024hidden")},
        {QStringLiteral(".NET Studio"), QStringLiteral("\u2024NET Studio")},
        {QStringLiteral("  ...  "), QStringLiteral("\u2024..")},
        {QStringLiteral(".") + QString(200, QLatin1Char('a')),
         QStringLiteral("\u2024") + QString(177, QLatin1Char('a'))},
        {QStringLiteral("A.B..."), QStringLiteral("A.B...")},
        // Line breaks of every kind become spaces inside, and go at the ends with the white space.
        {QStringLiteral("Ann\nLee\r\nOrder"), QStringLiteral("Ann Lee  Order")},
        {QStringLiteral("A") + QChar(0x2028) + QStringLiteral("B") + QChar(0x85) + QStringLiteral("C\vD\fE"),
         QStringLiteral("A B C D E")},
        {QStringLiteral("\n.\n.x\n"), QStringLiteral("\u2024 .x")},
        // Other control characters (C0, DEL, C1) go; direction marks, which right-to-left names use, stay.
        {QStringLiteral("Waffle\u0001 & S\u00f6hne\u000b"), QStringLiteral("Waffle & S\u00f6hne")},
        {QStringLiteral("A\u007f\u0080B\u009bC\u001b"), QStringLiteral("ABC")},
        {QStringLiteral("\u0001.x"), QStringLiteral("\u2024x")},
        // So do the direction controls (embeddings, overrides, isolates), which would turn the name around
        // where it is shown ("Ann" and the override before "gpj.exe" reads "Annexe.jpg").
        {QStringLiteral("A\u200fB\u202eC\u061cD\u2066E\u200e"), QStringLiteral("A\u200fBC\u061cDE\u200e")},
        {QStringLiteral("Ann\u202egpj.exe"), QStringLiteral("Anngpj.exe")},
        {QStringLiteral("\u202a\u202b\u202c\u202d\u202e\u2066\u2067\u2068\u2069"), QStringLiteral("Untitled")},
        {QStringLiteral("\u2067 .hidden\u2069"), QStringLiteral("\u2024hidden")},
        {QStringLiteral(".\u202e."), QStringLiteral("Untitled")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(platform::safeNameOrUntitled(row.in, platform::NameKind::withoutExtension), row.out)
            << row.in.toStdString();

    for (const QString& plain : {QStringLiteral("IMG_1.jpg"), QStringLiteral("..x.jpg"), QStringLiteral("a\\b.jpg")})
        EXPECT_TRUE(MR::isPlainFileName(plain)) << plain.toStdString();
    for (const QString& path : {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x.jpg"),
                                QStringLiteral("/etc/passwd"), QStringLiteral("sub/x.jpg"),
                                QStringLiteral("x") + QChar(u'\0') + QStringLiteral(".jpg")})
        EXPECT_FALSE(MR::isPlainFileName(path)) << path.toStdString();
}

TEST(OrderFolderNames, templateTable) {
    const QDateTime when(QDate(2027, 3, 3), QTime(14, 5, 9));
    const struct {
        QString folderTemplate, customer, label, name;
    } rows[] = {
        {QStringLiteral("{customer} {label}"), QStringLiteral("Harbour Family"), QStringLiteral("Order"),
         QStringLiteral("Harbour Family Order")},
        {QString(), QStringLiteral("Ann"), QStringLiteral("Order"), QStringLiteral("Untitled")},
        {QStringLiteral("   "), QStringLiteral("Ann"), QStringLiteral("Order"), QStringLiteral("Untitled")},
        {QStringLiteral("{date}"), {}, {}, QStringLiteral("2027-03-03")},
        {QStringLiteral("{date: }"), {}, {}, QStringLiteral("2027-03-03")},
        {QStringLiteral("{date:dd/MM/yyyy}"), {}, {}, QStringLiteral("03-03-2027")},
        {QStringLiteral("{date:MMMM yyyy}"), {}, {}, QStringLiteral("March 2027")},
        {QStringLiteral("{date:EEEE d MMMM} {customer} {label}"), QStringLiteral("Ann Lee"), QStringLiteral("Prints"),
         QStringLiteral("Wednesday 3 March Ann Lee Prints")},
        {QStringLiteral("{date:HH:mm}"), {}, {}, QStringLiteral("14 05")},
        {QStringLiteral("{date:yyyy} {date:MMM}"), {}, {}, QStringLiteral("2027 Mar")},
        {QStringLiteral("{Date} {DATE}"), {}, {}, QStringLiteral("{Date} {DATE}")},
        {QStringLiteral("{date:yyyy"), {}, {}, QStringLiteral("{date yyyy")},
        // ICU reads an unterminated quote as literal text to the end.
        {QStringLiteral("{date:'unclosed}"), {}, {}, QStringLiteral("unclosed")},
        {QStringLiteral("{customer} {label}"), QStringLiteral("A/B: C"), QStringLiteral("Order"),
         QStringLiteral("A B  C Order")},
        {QStringLiteral("{customer}"), QStringLiteral("{date}"), {}, QStringLiteral("{date}")},
        {QStringLiteral("{customer}"), QStringLiteral("x {label}"), QStringLiteral("L"), QStringLiteral("x L")},
        {QStringLiteral("{customer} {label}"), {}, QStringLiteral("Order"), QStringLiteral("Order")},
        {QStringLiteral("{label}"), {}, {}, QStringLiteral("Order")},
        {QStringLiteral("a{label}b"), {}, QStringLiteral("   "), QStringLiteral("a   b")},
        // A template or a customer name never makes the folder anything but one name inside its folder.
        {QStringLiteral("/{customer}"), QStringLiteral("../../.."), {}, QStringLiteral("\u2024. .. ..")},
        {QStringLiteral("{customer}"), QStringLiteral(".."), {}, QStringLiteral("Untitled")},
        {QStringLiteral("../{label}"), {}, QStringLiteral(".."), QStringLiteral("\u2024. ..")},
        // Nor a hidden one, nor one broken over lines.
        {QStringLiteral("{customer} {label}"), QStringLiteral("../../victim/x"), QStringLiteral("Order"),
         QStringLiteral("\u2024. .. victim x Order")},
        {QStringLiteral("{customer} {label}"), QStringLiteral(".NET Studio"), QStringLiteral("Order"),
         QStringLiteral("\u2024NET Studio Order")},
        {QStringLiteral("{customer} {label}"), QStringLiteral("Ann\u202eLee"), QStringLiteral("Order"),
         QStringLiteral("AnnLee Order")},
        {QStringLiteral("{customer} {label}"), QStringLiteral("Ann\nLee"), QStringLiteral("Order"),
         QStringLiteral("Ann Lee Order")},
    };
    for (const auto& row : rows)
        EXPECT_EQ(resolveFolderName(row.folderTemplate, row.customer, row.label, when), row.name)
            << row.folderTemplate.toStdString();
    EXPECT_EQ(resolveFolderName(QString(300, QLatin1Char('x')), {}, {}, when).toUtf8().size(), 180);

    EXPECT_EQ(orderNumber(when, 7), "2027-03-03-007");
    EXPECT_EQ(orderNumber(when, 1000), "2027-03-03-1000");
    EXPECT_EQ(proposedOrderBaseName(QStringLiteral("  Harbour Family \n")), "Order - Harbour Family");
    EXPECT_EQ(proposedOrderBaseName(QStringLiteral(" ")), "Order");
    EXPECT_EQ(proposedOrderBaseName(QStringLiteral("A/B:C")), "Order - A B C");
    EXPECT_EQ(proposedOrderBaseName(QStringLiteral("Eve\u202elmx.live")), "Order - Evelmx.live");
}

TEST(OrderFolderCopy, planFillsFoldersInOrderAndRefusesPaths) {
    TagDef blue{QUuid::createUuid(), QStringLiteral("A/B")};
    TagDef other{QUuid::createUuid(), QStringLiteral("?*")};
    TagDef sameName{QUuid::createUuid(), QStringLiteral("A:B")};
    MR::CopyRequest request;
    request.photos = {orderPhoto("1.jpg", Decision::yes, true, {blue.id}),
                      orderPhoto("2.jpg", Decision::no),
                      orderPhoto("3.jpg", Decision::maybe, false, {other.id, sameName.id}),
                      orderPhoto("../evil.jpg", Decision::yes),
                      orderPhoto("/etc/passwd", Decision::yes),
                      orderPhoto("4.jpg")};
    request.orderedIDs = {request.photos[0].id, request.photos[3].id, request.photos[5].id};
    request.tags = {blue, other, sameName};
    request.subfolderKeys = {"maybe",
                             "yes",
                             "favourite",
                             "no",
                             MR::tagSubfolderKey(blue.id),
                             MR::tagSubfolderKey(other.id),
                             MR::tagSubfolderKey(sameName.id),
                             "bogus"};
    const MR::CopyPlan plan = MR::planCopies(request);
    const std::vector<MR::PlannedCopy> expected{{"1.jpg", ""},    {"4.jpg", ""},         {"1.jpg", "Yes"},
                                                {"2.jpg", "No"},  {"3.jpg", "Maybe"},    {"1.jpg", "Favourites"},
                                                {"1.jpg", "A B"}, {"3.jpg", "Untitled"}, {"3.jpg", "A B"}};
    EXPECT_EQ(plan.copies, expected);
    EXPECT_EQ(plan.refused, (QStringList{"../evil.jpg", "/etc/passwd"}));

    request.copyOrdered = false;
    request.subfolderKeys.clear();
    EXPECT_TRUE(MR::planCopies(request).copies.empty());
    EXPECT_EQ(MR::tagSubfolderKey(QUuid("{0b1c2d3e-4f50-6172-8394-a5b6c7d8e9f0}")),
              "tag:0B1C2D3E-4F50-6172-8394-A5B6C7D8E9F0");
}

class OrderCopy : public IsolatedTest {
protected:
    void SetUp() override {
        IsolatedTest::SetUp();
        m_source = root() + "/shoot";
        m_dest = root() + "/orders/Ann Order";
        QDir().mkpath(m_source);
    }
    void original(const QString& name, const QByteArray& bytes) { writeFile(m_source + "/" + name, bytes); }
    MR::CopyRequest request(std::vector<ImageItem> photos, bool orderAll = true) {
        MR::CopyRequest r;
        r.photos = std::move(photos);
        if (orderAll)
            for (const ImageItem& p : r.photos) r.orderedIDs.insert(p.id);
        r.sourceFolder = m_source;
        r.destination = m_dest;
        return r;
    }
    QString m_source, m_dest;
};

TEST_F(OrderCopy, copiesByteForByteAndReportsMissingOnce) {
    original("b.jpg", QByteArray(70000, 'b'));
    original("A.jpg", "alpha");
    original("Z.jpg", "zulu");
    original("evil.jpg", "not to be reached through a path");
    QFile::setPermissions(m_source + "/b.jpg", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QDateTime stamp(QDate(2020, 1, 2), QTime(3, 4, 5));
    QFile touched(m_source + "/b.jpg");
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    touched.setFileTime(stamp, QFileDevice::FileModificationTime);
    touched.close();

    auto r = request({orderPhoto("b.jpg"), orderPhoto("A.jpg", Decision::yes, true), orderPhoto("lost.jpg"),
                      orderPhoto("Lost.jpg", Decision::undecided, true), orderPhoto("../shoot/evil.jpg"),
                      orderPhoto("A.jpg")});
    r.subfolderKeys = {"favourite", "maybe"};
    platform::LogCapture log;
    const auto result = MR::copyOrderedImages(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 4);  // b, A, A again (replacing itself), A in Favourites
    EXPECT_EQ(result->missing, (QStringList{"Lost.jpg", "lost.jpg"}));
    EXPECT_EQ(result->refused, QStringList{"../shoot/evil.jpg"});
    EXPECT_TRUE(result->failed.empty());
    EXPECT_FALSE(result->cancelled);
    EXPECT_EQ(treeOf(m_dest), (QStringList{kMark, "A.jpg", "Favourites/A.jpg", "b.jpg"}));
    EXPECT_EQ(readFile(m_dest + "/b.jpg"), QByteArray(70000, 'b'));
    EXPECT_EQ(readFile(m_dest + "/Favourites/A.jpg"), "alpha");
    EXPECT_EQ(QFileInfo(m_dest + "/b.jpg").lastModified(), stamp);
    EXPECT_EQ(QFileInfo(m_dest + "/b.jpg").permissions() & 0x0777,
              QFileInfo(m_source + "/b.jpg").permissions() & 0x0777);
    EXPECT_FALSE(QDir(m_dest + "/Maybe").exists());
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join("\n").toStdString();

    // A second run replaces the earlier files and counts them again; other files in the folder stay.
    writeFile(m_dest + "/notes.txt", "kept");
    original("b.jpg", "newer");
    const auto again = MR::copyOrderedImages(r);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->copied, 4);
    EXPECT_EQ(readFile(m_dest + "/b.jpg"), "newer");
    EXPECT_EQ(readFile(m_dest + "/notes.txt"), "kept");
    EXPECT_TRUE(hasOrderFolderMark(m_dest));
}

TEST_F(OrderCopy, nothingChosenMakesOnlyTheFolderAndAnUncreatableFolderFails) {
    auto r = request({orderPhoto("a.jpg")});
    r.copyOrdered = false;
    const auto result = MR::copyOrderedImages(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 0);
    EXPECT_TRUE(result->missing.isEmpty());
    EXPECT_TRUE(QFileInfo(m_dest).isDir());
    EXPECT_EQ(treeOf(m_dest), QStringList{kMark});

    writeFile(root() + "/plain-file", "x");
    r.destination = root() + "/plain-file/Order";
    const auto failed = MR::copyOrderedImages(r);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failMessage(failed.error()).startsWith("Couldn't complete: The folder"));
}

TEST_F(OrderCopy, aFullDestinationStopsTheRunKeepingWholeFilesOnly) {
    original("1.jpg", QByteArray(4000, '1'));
    original("2.jpg", QByteArray(4000, '2'));
    original("3.jpg", QByteArray(64000, '3'));
    original("4.jpg", QByteArray(10, '4'));
    const auto r = request({orderPhoto("1.jpg"), orderPhoto("2.jpg"), orderPhoto("3.jpg"), orderPhoto("4.jpg")});
    platform::LogCapture log;
    std::expected<MR::Result, MR::CopyError> result;
    {
        const FileSizeCap full(16000);
        result = MR::copyOrderedImages(r);
    }
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 2);
    ASSERT_EQ(result->failed.size(), 1u);
    EXPECT_EQ(result->failed[0].fileName, "3.jpg");
    EXPECT_TRUE(result->stoppedBy.has_value());
    // No partial photo under a final name, no temporary file, nothing after the stop.
    EXPECT_EQ(treeOf(m_dest), (QStringList{kMark, "1.jpg", "2.jpg"}));
    EXPECT_TRUE(log.contains("Corvane: Make copy failed for 3.jpg: "));
    const QString message = finishMessage(*result, {});
    EXPECT_TRUE(message.startsWith("Copied 2 files to:\n" + platform::isolated(m_dest))) << message.toStdString();
    EXPECT_TRUE(message.contains("The copy stopped: ")) << message.toStdString();
}

/// Says "cancel" while the run copies the photo after the first `after`: a person pressing Cancel mid-run. (The
/// run's copies wait beside their names, under the temporary name, until it ends.)
class CancelAfterFiles : public jobs::ProgressSink {
public:
    CancelAfterFiles(QString folder, int after) : m_folder(std::move(folder)), m_after(after) {}
    void setRange(int, int) override {}
    void setValue(int) override {}
    void setStatus(const QString&) override {}
    bool isCanceled() const override {
        return QDir(m_folder).entryList({".cv-*.tmp"}, QDir::Files | QDir::Hidden).size() > m_after;
    }

private:
    QString m_folder;
    int m_after;
};

TEST_F(OrderCopy, cancelKeepsWhatWasCopiedAndLeavesNoPartialFile) {
    std::vector<ImageItem> photos;
    for (int i = 0; i < 6; ++i) {
        original(QString("%1.jpg").arg(i), QByteArray(3000, char('a' + i)));
        photos.push_back(orderPhoto(QString("%1.jpg").arg(i)));
    }
    QObject context;
    jobs::JobOptions options;
    options.progress = std::make_shared<CancelAfterFiles>(m_dest, 2);
    const auto r = request(photos);
    std::optional<MR::Result> seen;
    auto job = jobs::start(
        &context, [r](jobs::Job& job) { return MR::copyOrderedImages(r, &job); },
        [&seen](std::expected<MR::Result, MR::CopyError> outcome) { seen = *outcome; }, options);
    job->finish();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->cancelled);
    EXPECT_EQ(seen->copied, 2);
    EXPECT_EQ(treeOf(m_dest), (QStringList{kMark, "0.jpg", "1.jpg"}));
    EXPECT_TRUE(finishMessage(*seen, {}).startsWith("Cancelled. Copied 2 files to:"));

    // Cancelled inside one file: the old file under that name stays as it was, no temporary is left.
    writeFile(m_dest + "/5.jpg", "earlier");
    const auto outcome = MR::stageCopy(m_source + "/5.jpg", m_dest + "/5.jpg", [] { return true; });
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().error, ECANCELED);
    EXPECT_EQ(readFile(m_dest + "/5.jpg"), "earlier");
    EXPECT_EQ(treeOf(m_dest), (QStringList{kMark, "0.jpg", "1.jpg", "5.jpg"}));
}

// A run is done only once what it copied is on the disk: a disk that does not take the copies (found full at the
// flush, failing) fails every one of them and stops the run, with no photo under its name and nothing left beside
// them. What a killed run of the same order left beside its photos goes with the next run; nothing else does.
TEST_F(OrderCopy, copiesTakeTheirNamesOnlyOnceOnTheDiskAndAKilledRunsLeftoversGo) {
    original("a.jpg", "alpha");
    original("b.jpg", "bravo");
    auto r = request({orderPhoto("a.jpg", Decision::yes), orderPhoto("b.jpg")});
    r.subfolderKeys = {"yes"};
    ASSERT_TRUE(QDir().mkpath(m_dest));
    {
        const FlushesRefusedIn refused(m_dest);
        const auto result = MR::copyOrderedImages(r);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->copied, 0);
        EXPECT_EQ(result->failed.size(), 3u);
        EXPECT_TRUE(result->stoppedBy);
    }
    QStringList left = treeOf(m_dest);
    left.removeAll(kMark);
    EXPECT_EQ(left, QStringList());

    const auto temporaryOf = [](const QString& path) {
        return QFileInfo(platform::temporaryPathBeside(path)).fileName();
    };
    const QStringList killed = {temporaryOf(m_dest + "/a.jpg"), "Yes/" + temporaryOf(m_dest + "/Yes/a.jpg")};
    const QStringList kept = {temporaryOf(m_dest + "/Ann Order.pdf"), "notes.txt"};
    for (const QString& name : killed + kept) writeFile(m_dest + u'/' + name, "the start of a file");
    const auto result = MR::copyOrderedImages(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 3);
    QStringList expected = QStringList{kMark, "Yes/a.jpg", "a.jpg", "b.jpg"} + kept;
    expected.sort();
    EXPECT_EQ(treeOf(m_dest), expected);
}

// A copy named in a folder that would not sync afterwards may be gone after a power cut: it is told as a failed copy
// is, and not counted as copied, whichever folder of the order it is in.
TEST_F(OrderCopy, copiesInAFolderThatWouldNotSyncAreToldAsFailed) {
    original("a.jpg", "alpha");
    original("b.jpg", "bravo");
    struct Row {
        const char* refusing;  ///< the folder of the order whose syncs fail
        int copied;
        QStringList failed;
    };
    const Row rows[] = {
        {"Yes", 2, {"a.jpg"}},
        {"", 0, {"a.jpg", "b.jpg", "a.jpg"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.refusing);
        QDir(m_dest).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(m_dest + "/Yes"));
        auto r = request({orderPhoto("a.jpg", Decision::yes), orderPhoto("b.jpg")});
        r.subfolderKeys = {"yes"};
        std::expected<MR::Result, MR::CopyError> result;
        {
            const FolderSyncsRefusedIn refused(m_dest + u'/' + QLatin1String(row.refusing));
            result = MR::copyOrderedImages(r);
        }
        ASSERT_TRUE(result);
        EXPECT_EQ(result->copied, row.copied);
        QStringList failed;
        for (const MR::CopyFailure& failure : result->failed) {
            failed << failure.fileName;
            EXPECT_EQ(failure.reason, platform::systemErrorText(EIO));
        }
        EXPECT_EQ(failed, row.failed);
        EXPECT_FALSE(result->stoppedBy);
        EXPECT_TRUE(finishedWithTrouble(*result));
        EXPECT_TRUE(finishMessage(*result, {})
                        .contains(QString("%1 file(s) could not be copied (%2).")
                                      .arg(row.failed.size())
                                      .arg(platform::systemErrorText(EIO))))
            << finishMessage(*result, {}).toStdString();
    }
}

TEST_F(OrderCopy, linksInTheOrderFolderPlaceAreRefusedAndNothingLeavesIt) {
    original("a.jpg", "alpha");
    const QString outside = root() + "/elsewhere";
    writeFile(outside + "/kept.txt", "another folder's file");
    QDir().mkpath(root() + "/orders");
    auto r = request({orderPhoto("a.jpg", Decision::yes)});
    r.subfolderKeys = {"yes"};

    // The order folder's name is a link to another folder: nothing is made, there or anywhere.
    ASSERT_TRUE(QFile::link(outside, m_dest));
    const auto refused = MR::copyOrderedImages(r);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().description.contains("is a link to another place"))
        << refused.error().description.toStdString();
    EXPECT_EQ(treeOf(outside), QStringList{"kept.txt"});

    // A real order folder whose "Yes" is a link: the photo goes into the folder itself, not through the link.
    ASSERT_TRUE(QFile::remove(m_dest));
    ASSERT_TRUE(QDir().mkpath(m_dest));
    ASSERT_TRUE(QFile::link(outside, m_dest + "/Yes"));
    ASSERT_TRUE(QFile::link(outside + "/kept.txt", m_dest + "/" + kMark));  // the mark is not written through it
    platform::LogCapture log;
    const auto result = MR::copyOrderedImages(r);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 1);
    ASSERT_EQ(result->failed.size(), 1u);
    EXPECT_EQ(result->failed[0].reason, "“\u2068Yes\u2069” is a link to another place; nothing was copied through it");
    EXPECT_FALSE(result->stoppedBy);
    EXPECT_EQ(treeOf(outside), QStringList{"kept.txt"});
    EXPECT_EQ(readFile(outside + "/kept.txt"), "another folder's file");
    EXPECT_EQ(readFile(m_dest + "/a.jpg"), "alpha");
}

TEST_F(OrderCopy, aPipeAmongTheOriginalsIsNotFoundAndNeverWaitedFor) {
    original("a.jpg", "alpha");
    const QString pipe = m_source + "/b.jpg";
    ASSERT_TRUE(makeFifo(pipe));
    QDir().mkpath(m_source + "/c.jpg");
    // A regression that opened the pipe would wait for a writer: the watchdog ends the wait and says so.
    const PipeWatchdog watchdog({pipe}, std::chrono::seconds(3));
    const auto result = MR::copyOrderedImages(request({orderPhoto("a.jpg"), orderPhoto("b.jpg"), orderPhoto("c.jpg")}));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 1);
    EXPECT_EQ(result->missing, (QStringList{"b.jpg", "c.jpg"}));
    EXPECT_TRUE(result->failed.empty());
    const auto piped = MR::stageCopy(pipe, m_dest + "/b.jpg");
    ASSERT_FALSE(piped);
    EXPECT_EQ(piped.error().error, EINVAL);
    EXPECT_FALSE(watchdog.fired());
    EXPECT_EQ(treeOf(m_dest), (QStringList{kMark, "a.jpg"}));
}

TEST_F(OrderCopy, aPhotoNameAtTheFileSystemsLimitIsCopied) {
    const QString name = QString(251, QLatin1Char('p')) + ".jpg";  // 255 bytes
    original(name, "long");
    const auto result = MR::copyOrderedImages(request({orderPhoto(name)}));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->copied, 1);
    EXPECT_TRUE(result->failed.empty());
    EXPECT_EQ(readFile(m_dest + "/" + name), "long");
    EXPECT_EQ(treeOf(m_dest), (QStringList{kMark, name}));
}

TEST_F(OrderCopy, theMarkNamesItsOrderAndAnotherOrdersFolderIsNeverTaken) {
    const OrderFolderOwner ann{QUuid::createUuid(), QStringLiteral("Ann")};
    const OrderFolderOwner otherAnn{QUuid::createUuid(), QStringLiteral("Ann")};
    const OrderFolderOwner renamed{ann.orderID, QStringLiteral("Ann Lee")};
    // What stands under each name before the run: nothing, a folder no run marked, or a run's mark naming an
    // order (none: a mark written before marks named their order).
    enum class Entry { folder, ownMark, otherMark, renamedMark, olderMark };
    const QString more(89, QChar(u'\u00e9'));  // two bytes each
    const struct {
        const char* why;
        QString name;
        std::vector<std::pair<QString, Entry>> there;
        QString taken;
    } rows[] = {
        {"free", "Ann Order", {}, "Ann Order"},
        {"made by this order", "Ann Order", {{"Ann Order", Entry::ownMark}}, "Ann Order"},
        {"no run made it", "Ann Order", {{"Ann Order", Entry::folder}}, "Ann Order"},
        {"another order of the same name", "Ann Order", {{"Ann Order", Entry::otherMark}}, "Ann Order 2"},
        {"this order under another name", "Ann Order", {{"Ann Order", Entry::renamedMark}}, "Ann Order 2"},
        {"a mark naming no order", "Ann Order", {{"Ann Order", Entry::olderMark}}, "Ann Order 2"},
        {"this order's numbered folder",
         "Ann Order",
         {{"Ann Order", Entry::otherMark}, {"Ann Order 2", Entry::ownMark}},
         "Ann Order 2"},
        {"numbered folders of others and of nobody",
         "Ann Order",
         {{"Ann Order", Entry::otherMark}, {"Ann Order 2", Entry::olderMark}, {"Ann Order 3", Entry::folder}},
         "Ann Order 4"},
        // The number is kept whole within the 180 bytes of a name, whole characters cut before it.
        {"a name at the limit",
         QString(180, u'a'),
         {{QString(180, u'a'), Entry::otherMark}},
         QString(178, u'a') + " 2"},
        {"two-byte characters at the limit", more + "a", {{more + "a", Entry::otherMark}}, more + " 2"},
        {"a cut that ends in a space drops it",
         QString(177, u'a') + " b",
         {{QString(177, u'a') + " b", Entry::otherMark}},
         QString(177, u'a') + " 2"},
        {"a full stop is no extension", "J.R. Lee Order", {{"J.R. Lee Order", Entry::otherMark}}, "J.R. Lee Order 2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.why);
        const QString parent = root() + "/orders-" + QString::number(&row - rows);
        for (const auto& [name, entry] : row.there) {
            const QString folder = parent + "/" + name;
            ASSERT_TRUE(QDir().mkpath(folder));
            const std::optional<OrderFolderOwner> owner = entry == Entry::ownMark       ? std::optional(ann)
                                                          : entry == Entry::otherMark   ? std::optional(otherAnn)
                                                          : entry == Entry::renamedMark ? std::optional(renamed)
                                                                                        : std::nullopt;
            if (entry != Entry::folder) {
                ASSERT_TRUE(markOrderFolder(folder, owner));
            }
        }
        const auto taken = MR::orderFolderFor(parent, row.name, ann);
        ASSERT_TRUE(taken);
        EXPECT_EQ(*taken, parent + "/" + row.taken);
        EXPECT_LE(row.taken.toUtf8().size(), 180);
    }

    // The run leaves a mark that names its order, which the next look reads back whole, whatever the name
    // holds; an older mark, naming nobody, is still a mark.
    auto r = request({});
    r.owner = OrderFolderOwner{ann.orderID, QStringLiteral("Ann \"{\n}\" Lee\n{\"order\":\"0\"}")};
    ASSERT_TRUE(MR::copyOrderedImages(r));
    EXPECT_TRUE(hasOrderFolderMark(m_dest));
    EXPECT_EQ(orderFolderOwner(m_dest), r.owner);
    EXPECT_TRUE(readFile(m_dest + "/" + kMark).startsWith("Corvane View made this folder for an order."));
    ASSERT_TRUE(markOrderFolder(m_dest));
    EXPECT_TRUE(hasOrderFolderMark(m_dest));
    EXPECT_EQ(orderFolderOwner(m_dest), std::nullopt);
}

TEST_F(OrderCopy, locatingOriginalsAndCountingThemByName) {
    original("a.jpg", "a");
    QDir().mkpath(m_source + "/folder.jpg");
    ImageItem gone = orderPhoto("a.jpg");
    gone.originalPath = root() + "/elsewhere/a.jpg";
    ImageItem here = orderPhoto("a.jpg");
    here.originalPath = m_source + "/a.jpg";
    EXPECT_EQ(MR::originalsFolder({gone, here}), m_source);
    EXPECT_EQ(MR::originalsFolder({gone}), std::nullopt);
    EXPECT_EQ(MR::countExistingFiles({"a.jpg", "a.jpg", "folder.jpg", "b.jpg", "../shoot/a.jpg"}, m_source), 3);
}

TEST(OrderFolderRules, readinessPreviewAndTexts) {
    TagDef kids{QUuid::createUuid(), QStringLiteral("Kids/Dog")};
    TagDef unused{QUuid::createUuid(), QStringLiteral("Unused")};
    std::vector<ImageItem> items{orderPhoto("1.jpg", Decision::yes, true, {kids.id}), orderPhoto("2.jpg", Decision::no),
                                 orderPhoto("3.jpg", Decision::yes)};
    IdSet ordered;
    const std::vector<TagDef> tags{kids, unused};
    AppSettings settings;
    settings.makeCopyOrdered = false;
    const auto inputs = [&](std::optional<QString> located = {}, bool running = false) {
        return OrderFolderInputs{items, ordered, tags, settings, QStringLiteral("Ann"), std::move(located), running};
    };
    // Nothing chosen, no destination: what to copy comes first.
    EXPECT_FALSE(isReadyToMake(inputs()));
    EXPECT_EQ(readinessMessage(inputs()), "Choose what to copy above.");
    EXPECT_TRUE(previewRows(inputs(), "F").empty());

    // Only the order PDF, with a destination: ready without any source.
    settings.makeIncludeOrderPDF = true;
    EXPECT_EQ(readinessMessage(inputs()), "Choose a destination folder.");
    settings.makeDestSameAsSource = false;
    settings.makeDestinationPath = QStringLiteral("/orders");
    EXPECT_TRUE(isReadyToMake(inputs()));
    EXPECT_FALSE(isReadyToMake(inputs({}, true)));
    EXPECT_EQ(previewRows(inputs(), "Ann Order"), (std::vector<PreviewRow>{{"Ann Order.pdf", std::nullopt}}));

    // A stale tag key alone still copies images: a verified source is needed. Nothing is ordered, so the
    // source check is 0 of 0, which never verifies.
    settings.makeSubfolders = {MR::tagSubfolderKey(QUuid::createUuid())};
    EXPECT_TRUE(copiesImages(settings));
    const struct {
        std::optional<QString> destination;
        const char* message;
    } nothingOrdered[] = {{QStringLiteral("/orders"), "Verify the source folder first."},
                          {std::nullopt, "Choose a destination folder."}};
    for (const auto& row : nothingOrdered) {
        settings.makeDestinationPath = row.destination;
        EXPECT_FALSE(isReadyToMake(inputs(QStringLiteral("/shoot"))));
        EXPECT_EQ(readinessMessage(inputs(QStringLiteral("/shoot"))), row.message);
    }
    // An ordered photo missing from the source folder: the folder is to be verified.
    ordered = {items[1].id};
    EXPECT_EQ(readinessMessage(inputs(QStringLiteral("/shoot"))), "Choose a destination folder.");
    settings.makeDestinationPath = QStringLiteral("/orders");
    EXPECT_EQ(readinessMessage(inputs(QStringLiteral("/shoot"))), "Verify the source folder first.");
    // Identifiers that name no photo of the Folio order nothing: 0 of 0 again.
    ordered = {QUuid::createUuid()};
    EXPECT_EQ(sourceCheck(inputs(QStringLiteral("/shoot")))->total, 0);
    EXPECT_EQ(readinessMessage(inputs(QStringLiteral("/shoot"))), "Verify the source folder first.");

    settings.makeCopyOrdered = true;
    settings.makeIncludeFolio = true;
    settings.makeSubfolders = {"maybe", "favourite", "yes", MR::tagSubfolderKey(kids.id),
                               MR::tagSubfolderKey(unused.id)};
    ordered = {items[0].id, items[2].id};
    const std::vector<PreviewRow> expected{{"Ordered images (folder root)", 2},
                                           {"Yes/", 2},
                                           {"Favourites/", 1},
                                           {"Kids Dog/", 1},
                                           {"F.pdf", std::nullopt},
                                           {"F.cvf", std::nullopt}};
    EXPECT_EQ(previewRows(inputs(), "F"), expected);

    EXPECT_EQ(withSubfolderKey({"yes", "no", "yes"}, "yes", false), (std::vector<QString>{"no"}));
    EXPECT_EQ(withSubfolderKey({"yes"}, "yes", true), (std::vector<QString>{"yes"}));
    EXPECT_EQ(withSubfolderKey({"yes"}, "no", true), (std::vector<QString>{"yes", "no"}));
    EXPECT_EQ(subfolderHelpText(0), "No images in this category");
    EXPECT_EQ(subfolderHelpText(1), "1 image");
    EXPECT_EQ(subfolderHelpText(23), "23 images");

    EXPECT_EQ(sourceBadgeText({1, 1}), "All 1 ordered image found here");
    EXPECT_EQ(sourceBadgeText({3, 3}), "All 3 ordered images found here");
    EXPECT_EQ(sourceBadgeText({0, 0}), "Mismatch — 0 of 0 ordered images found");
    EXPECT_EQ(locateRefusal({3, 3}), std::nullopt);
    EXPECT_EQ(locateRefusal({0, 0}), std::nullopt);
    EXPECT_EQ(locateRefusal({1, 3}),
              "That folder doesn't match this order — only 1 of 3 of the ordered images were found there (checked by "
              "filename). Please choose the correct source folder.");

    MR::Result result;
    result.copied = 1;
    result.destination = "/orders/Ann Order";
    result.missing = {"a.jpg", "b.jpg"};
    EXPECT_EQ(finishMessage(result, {"order PDF", "Folio"}),
              "Copied 1 file to:\n\u2068/orders/Ann Order\u2069\n\nAlso saved: order PDF, Folio\n\n2 file(s) were not "
              "found in the source folder.");
    result.copied = 0;
    result.missing.clear();
    EXPECT_EQ(finishMessage(result, {"order PDF"}),
              "Copied 0 files to:\n\u2068/orders/Ann Order\u2069\n\nAlso saved: order PDF");
    EXPECT_EQ(
        openFolioNote("/orders/Ann Order/Ann Order.cvf"),
        "The open Folio is now “\u2068Ann Order.cvf\u2069” in this order folder; saving writes to it from now on.");

    // Names from outside (a folder the studio chose, a photo's file name) never turn the message around.
    result.destination = "/orders/Eve \u202Eevil/Ann Order";
    result.refused = {"\u202Egpj.exe", "b.jpg"};
    const QString message = finishMessage(result, {"order PDF", "Folio"}, {takenNameNote("Ann\u202E", "Ann 2")});
    EXPECT_TRUE(readsInOrder(message, {"Copied", "to:", "Also", "saved:", "order", "PDF,", "Folio", "is", "another",
                                       "made", "replaced.", "refused", "because", "outside", "folder:", "b.jpg"}))
        << message.toStdString();
}

}  // namespace
}  // namespace corvane::test
