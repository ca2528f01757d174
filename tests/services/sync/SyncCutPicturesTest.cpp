// A picture reaches a computer whole or not at all, and only a whole picture leaves it: a download cut short by a
// full disk leaves nothing under the picture's name, says why, and is fetched again at the next sync; a copy cut
// short that an earlier version left (or sent on to the bucket) is never sent over the whole one, and is received
// again whole.
#include "TwoComputers.h"
#include "support/DiskFaults.h"
#include "support/EventWaits.h"

#include <QDir>
#include <QRandomGenerator>

using namespace corvane;
using namespace corvane::services::sync;

namespace {

/// What an earlier version left of the room picture when B's disk filled during its download.
constexpr qsizetype kCutAt = 303'104;

class SyncCutPicturesTest : public test::TwoComputersTest {
protected:
    /// A room photograph of about a megabyte: noise does not compress.
    static QByteArray loftJpeg() {
        static const QByteArray bytes = [] {
            QImage image(640, 640, QImage::Format_RGB32);
            QRandomGenerator random(77);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random.generate() | 0xFF000000u);
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "JPEG", 100);
            return buffer.data();
        }();
        return bytes;
    }
    static QString loftHere() { return platform::DataFolders::roomsFolder() + QStringLiteral("/Loft.jpg"); }
    /// A imports the room picture "Loft.jpg" and syncs.
    void loftAddedOnA() {
        test::Computer& a = open(m_a);
        const QString chosen = root() + QStringLiteral("/Pictures/Loft.jpg");
        writeFile(chosen, loftJpeg());
        a.catalogue().importRoomScenes(chosen);
        a.store->performSave(true);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced) << a.sync->status().message.toStdString();
    }
    /// What the account's bucket holds under the room picture's key; empty when nothing.
    QByteArray loftInBucket() {
        services::BackendRequest get;
        get.url = services::storageUrl(backendConfig(), QStringLiteral("velmoraviewer-assets"),
                                       *accountFolder(m_rowID) + QStringLiteral("/rooms/Loft.jpg"));
        const services::BackendReply reply = exchangeRaw(get);
        return reply.status == 200 ? reply.body : QByteArray();
    }
    /// Puts `bytes` in the bucket under the room picture's key, as a computer's upload would.
    void putLoftInBucket(const QByteArray& bytes) {
        services::BackendRequest put;
        put.method = "POST";
        put.url = services::storageUrl(backendConfig(), QStringLiteral("velmoraviewer-assets"),
                                       *accountFolder(m_rowID) + QStringLiteral("/rooms/Loft.jpg"));
        put.contentType = "image/jpeg";
        put.upsert = true;
        put.body = bytes;
        ASSERT_TRUE(exchangeRaw(put).isHttpSuccess());
    }
    static bool holdsLoft(test::Computer& c) {
        const auto& rooms = c.catalogue().settings().roomScenes;
        return std::any_of(rooms.begin(), rooms.end(), [](const RoomScene& r) { return r.filename == u"Loft.jpg"; });
    }
    /// The files of the rooms folder, temporary ones included.
    static QStringList roomsFolderFiles() {
        return QDir(platform::DataFolders::roomsFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

}  // namespace

// B's data folder has 300 KB left when A's megabyte room picture comes: the sync says which file could not be
// saved and why, takes nothing over, and leaves nothing under the picture's name; so does an edit's push. With room
// again, the next sync fetches the picture whole, and B's next push leaves the bucket's copy whole.
TEST_F(SyncCutPicturesTest, aDownloadCutShortByAFullDiskLeavesNothingAndComesWholeNextTime) {
    test::FullDisk disk(8 * 1024 * 1024);
    ASSERT_TRUE(disk.ready());
    m_b.dataRoot = disk.path() + QStringLiteral("/computer-b");
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    ASSERT_NO_FATAL_FAILURE(loftAddedOnA());
    ASSERT_GT(loftJpeg().size(), 2 * 300 * 1024);

    test::Computer& b = open(m_b);
    ASSERT_TRUE(disk.fill(300 * 1024));
    const SyncStatus full = run(b, b.sync->syncNow());
    EXPECT_EQ(full.kind, SyncStatus::Kind::error);
    EXPECT_EQ(full.message.toStdString(),
              "\u2068Loft.jpg\u2069 could not be saved: the disk is full. The next sync tries again.");
    EXPECT_FALSE(holdsLoft(b));
    EXPECT_FALSE(roomsFolderFiles().contains(QStringLiteral("Loft.jpg")));
    EXPECT_TRUE(roomsFolderFiles().filter(QStringLiteral("Loft")).isEmpty()) << "no part of it under any name";

    // An edit's push asks for the picture again and, the disk still full, says so too.
    open(m_b, std::chrono::milliseconds(1));
    const std::shared_ptr<jobs::Job> synced = b.sync->job();
    setSlideDuration(b, 6);
    ASSERT_TRUE(test::waitUntil([&] {
        const auto job = b.sync->job();
        return job && job != synced && job->isDelivered();
    }));
    EXPECT_EQ(b.sync->status().message.toStdString(), full.message.toStdString());
    EXPECT_TRUE(roomsFolderFiles().filter(QStringLiteral("Loft")).isEmpty());
    open(m_b);

    disk.release();
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced) << b.sync->status().message.toStdString();
    EXPECT_TRUE(holdsLoft(b));
    EXPECT_EQ(readFile(loftHere()), loftJpeg());
    setVat(b, 9);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
    EXPECT_EQ(rowVat(), 9);
    EXPECT_EQ(loftInBucket(), loftJpeg());
    b.sync.reset();
    b.store.reset();
}

namespace {

/// How the cut copy an earlier version left on B meets the bucket.
enum class CutCopy {
    bPushes,      ///< B's next sync pushes an edit of its own, files and all
    bOnlySyncs,   ///< B's next sync only takes the row
    inBucketToo,  ///< that version sent the cut copy on to the bucket as well, and B then pushes
};

class SyncCutCopyTest : public SyncCutPicturesTest, public ::testing::WithParamInterface<CutCopy> {};

}  // namespace

// An earlier version left B a copy of the room picture cut short by a full disk, under its final name. Whether B
// next pushes an edit of its own or only syncs, the cut copy never goes over the bucket's whole one, and B receives
// the picture again whole. Where that version already sent the cut copy on to the bucket, A, which holds the
// picture whole, sends it again with its next push, and B then receives it whole.
TEST_P(SyncCutCopyTest, isNeverSentAndIsReceivedAgainWhole) {
    const QByteArray cut = loftJpeg().left(kCutAt);
    ASSERT_NO_FATAL_FAILURE(bothHold(QStringLiteral("Oak")));
    ASSERT_NO_FATAL_FAILURE(loftAddedOnA());
    {
        test::Computer& b = open(m_b);
        ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced);
        ASSERT_EQ(readFile(loftHere()), loftJpeg());
    }
    writeFile(m_b.dataRoot + QStringLiteral("/rooms/Loft.jpg"), cut);
    if (GetParam() == CutCopy::inBucketToo) {
        ASSERT_NO_FATAL_FAILURE(putLoftInBucket(cut));
        test::Computer& a = open(m_a);
        setSlideDuration(a, 7);
        ASSERT_EQ(run(a, a.sync->syncNow()).kind, SyncStatus::Kind::synced);
        EXPECT_EQ(loftInBucket(), loftJpeg()) << "A sends its whole picture again";
    }
    test::Computer& b = open(m_b);
    const bool edits = GetParam() != CutCopy::bOnlySyncs;
    if (edits) setVat(b, 11);
    ASSERT_EQ(run(b, b.sync->syncNow()).kind, SyncStatus::Kind::synced) << b.sync->status().message.toStdString();
    if (edits) {
        EXPECT_EQ(rowVat(), 11);
    }
    EXPECT_EQ(loftInBucket(), loftJpeg());
    EXPECT_EQ(readFile(loftHere()), loftJpeg());
    EXPECT_EQ(roomsFolderFiles(), QStringList{QStringLiteral("Loft.jpg")});
}

INSTANTIATE_TEST_SUITE_P(Ways, SyncCutCopyTest,
                         ::testing::Values(CutCopy::bPushes, CutCopy::bOnlySyncs, CutCopy::inBucketToo),
                         [](const ::testing::TestParamInfo<CutCopy>& info) {
                             switch (info.param) {
                                 case CutCopy::bPushes:
                                     return std::string("bPushes");
                                 case CutCopy::bOnlySyncs:
                                     return std::string("bOnlySyncs");
                                 case CutCopy::inBucketToo:
                                     return std::string("inBucketToo");
                             }
                             return std::string();
                         });
