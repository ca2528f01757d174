// Object storage: each account's own assets, the add-only order bucket, and object keys that cannot
// leave their bucket.
#include "BackendHarness.h"

namespace corvane::backend::test {
namespace {

using StorageTest = BackendTest;

const QString kSong = QStringLiteral("/storage/v1/object/velmoraviewer-assets/music/Song%20One.mp3");

TEST_F(StorageTest, AnAccountUploadsAndDownloadsItsAssets) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QByteArray bytes("ID3\x00\x01 song bytes", 16);
    const Reply up = upload(kSong, bytes, Auth::user(ann), true, "POST", "audio/mpeg");
    ASSERT_EQ(up.status, 200) << up.body.toStdString();
    EXPECT_EQ(up.object().value(QStringLiteral("Key")).toString(),
              QStringLiteral("velmoraviewer-assets/music/Song One.mp3"));

    for (const QString& target :
         {kSong, QStringLiteral("/storage/v1/object/authenticated/velmoraviewer-assets/music/Song%20One.mp3")}) {
        const Reply down = get(target, Auth::user(ann));
        EXPECT_EQ(down.status, 200) << target.toStdString();
        EXPECT_EQ(down.body, bytes);
        EXPECT_EQ(down.contentType, QByteArray("audio/mpeg"));
    }
    EXPECT_EQ(get(QStringLiteral("/storage/v1/object/velmoraviewer-assets/music/Other.mp3"), Auth::user(ann)).status,
              404);
}

TEST_F(StorageTest, ReplacingNeedsUpsertOrPut) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    ASSERT_EQ(upload(kSong, "first", Auth::user(ann), false).status, 200);
    const Reply duplicate = upload(kSong, "second", Auth::user(ann), false);
    EXPECT_EQ(duplicate.status, 409);
    EXPECT_EQ(get(kSong, Auth::user(ann)).body, QByteArray("first"));
    EXPECT_EQ(upload(kSong, "third", Auth::user(ann), true).status, 200);
    EXPECT_EQ(get(kSong, Auth::user(ann)).body, QByteArray("third"));
    EXPECT_EQ(upload(kSong, "fourth", Auth::user(ann), false, "PUT").status, 200);
    EXPECT_EQ(get(kSong, Auth::user(ann)).body, QByteArray("fourth"));
}

TEST_F(StorageTest, AccountsKeepTheirAssetsApart) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Account bob = signUp(QStringLiteral("bob@example.com"));
    ASSERT_EQ(upload(kSong, "ann's", Auth::user(ann)).status, 200);
    EXPECT_EQ(get(kSong, Auth::user(bob)).status, 404);
    // Bob's object under the same key is his own and leaves Ann's alone.
    ASSERT_EQ(upload(kSong, "bob's", Auth::user(bob), false).status, 200);
    EXPECT_EQ(get(kSong, Auth::user(ann)).body, QByteArray("ann's"));
    EXPECT_EQ(get(kSong, Auth::user(bob)).body, QByteArray("bob's"));

    // Anonymous callers (the publishable key alone) have no assets at all.
    EXPECT_EQ(get(kSong, Auth::anon()).status, 401);
    EXPECT_EQ(upload(kSong, "anon's", Auth::anon()).status, 401);
    EXPECT_EQ(get(kSong, Auth::user(ann)).body, QByteArray("ann's"));
}

TEST_F(StorageTest, OrderBucketOnlyAddsNewObjects) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QString pdf = QStringLiteral("/storage/v1/object/incoming-orders/5B1F7E2C-0000-4000-8000-000000000001.pdf");
    EXPECT_EQ(upload(pdf, "%PDF-1.4 order", Auth::anon(), true, "POST", "application/pdf").status, 200);
    EXPECT_EQ(upload(pdf, "%PDF-1.4 forged", Auth::anon(), true).status, 409);
    EXPECT_EQ(upload(pdf, "%PDF-1.4 forged", Auth::user(ann), true).status, 409);
    EXPECT_EQ(upload(pdf, "%PDF-1.4 forged", Auth::anon(), false, "PUT").status, 401);
    EXPECT_EQ(get(pdf, Auth::anon()).status, 401);
    EXPECT_EQ(get(pdf, Auth::user(ann)).status, 403);
    EXPECT_EQ(upload(QStringLiteral("/storage/v1/object/incoming-orders/another.pdf"), "%PDF", Auth::user(ann)).status,
              200);
}

TEST_F(StorageTest, UnknownBucketsAndMethodsAreRefused) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    EXPECT_EQ(upload(QStringLiteral("/storage/v1/object/other-bucket/a.png"), "x", Auth::user(ann)).status, 404);
    EXPECT_EQ(send("DELETE", kSong, {}, {{"Authorization", "Bearer " + ann.accessToken}}).status, 405);
    EXPECT_EQ(upload(QStringLiteral("/storage/v1/object/authenticated/velmoraviewer-assets/music/a.mp3"), "x",
                     Auth::user(ann))
                  .status,
              405);
}

TEST_F(StorageTest, KeysCannotLeaveTheirBucket) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    // Sent as raw bytes, so that no client library tidies the path first.
    const char* targets[] = {
        "/storage/v1/object/velmoraviewer-assets/../velmoraviewer-assets/x",
        "/storage/v1/object/velmoraviewer-assets/music/../../incoming-orders/x",
        "/storage/v1/object/velmoraviewer-assets/%2e%2e/x",
        "/storage/v1/object/velmoraviewer-assets/music%2F..%2F..%2Fx",
        "/storage/v1/object/velmoraviewer-assets/music/..%5C..%5Cx",
        "/storage/v1/object/velmoraviewer-assets/music/./x",
        "/storage/v1/object/velmoraviewer-assets//x",
        "/storage/v1/object/velmoraviewer-assets/music/x%00.png",
        "/storage/v1/object/velmoraviewer-assets/music/",
        "/storage/v1/object/velmoraviewer-assets",
    };
    for (const char* target : targets) {
        const QByteArray raw = QByteArray("POST ") + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + kKey +
                               "\r\nAuthorization: Bearer " + ann.accessToken +
                               "\r\nx-upsert: true\r\nContent-Length: 3\r\n\r\nabc";
        EXPECT_EQ(rawStatus(raw), 400) << target;
    }
    // Nothing was stored under any name the paths could have been read as.
    for (const QString& key :
         {QStringLiteral("x"), QStringLiteral("music/x"), QStringLiteral("velmoraviewer-assets/x")})
        EXPECT_EQ(get(QStringLiteral("/storage/v1/object/velmoraviewer-assets/") + key, Auth::user(ann)).status, 404)
            << key.toStdString();
}

}  // namespace
}  // namespace corvane::backend::test
