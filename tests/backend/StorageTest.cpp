// Object storage: objects named within one bucket, each account held to its own first folder, the
// add-only order bucket, listings of a folder, form uploads, and object keys that cannot leave their
// bucket.
#include "BackendHarness.h"

#include <QCryptographicHash>

namespace corvane::backend::test {
namespace {

// Sends requests to the storage routes and judges the answers by status, body, type and error
// code. Each test signs up its own accounts, because an account's id is the first folder of its
// objects and many paths are built from it. Uploads go through upload() and reads through get(),
// with an Auth saying who asks. Several refusals are followed by a read as the owner, since a
// status alone does not show that nothing was stored or changed.
class StorageTest : public BackendTest {
protected:
    // Joins the name on as it stands: percent-encoding and the account folder are up to the
    // caller.
    static QString object(const QString& name) {
        return QStringLiteral("/storage/v1/object/velmoraviewer-assets/") + name;
    }
    Reply list(const QJsonObject& options, const Auth& auth) {
        return postJson(QStringLiteral("/storage/v1/object/list/velmoraviewer-assets"), options, auth, {});
    }
    // Keeps the order of the answer, so comparing the result checks the sorting as well as the
    // contents. An entry without a text name gives an empty string and still spoils the
    // comparison.
    static QStringList names(const Reply& listing) {
        QStringList out;
        for (const QJsonValue& entry : listing.array())
            out.append(entry.toObject().value(QStringLiteral("name")).toString());
        return out;
    }
};

const QString kSong = QStringLiteral("music/Song%20One.mp3");

TEST_F(StorageTest, AnAccountUploadsAndDownloadsItsAssetsInItsOwnFolder) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QString own = ann.id + QStringLiteral("/music/Song%20One.mp3");
    // The length is given because the fourth byte is zero: 5 bytes up to \x01 and 11 of text make
    // 16, where a plain C string would end after ID3.
    const QByteArray bytes("ID3\x00\x01 song bytes", 16);
    const Reply up = upload(object(own), bytes, Auth::user(ann), true, "POST", "audio/mpeg");
    ASSERT_EQ(up.status, 200) << up.body.toStdString();
    EXPECT_EQ(up.object().value(QStringLiteral("Key")).toString(),
              QStringLiteral("velmoraviewer-assets/") + ann.id + QStringLiteral("/music/Song One.mp3"));

    for (const QString& target :
         {object(own), QStringLiteral("/storage/v1/object/authenticated/velmoraviewer-assets/") + own}) {
        const Reply down = get(target, Auth::user(ann));
        EXPECT_EQ(down.status, 200) << target.toStdString();
        EXPECT_EQ(down.body, bytes);
        EXPECT_EQ(down.contentType, QByteArray("audio/mpeg"));
    }
    EXPECT_EQ(get(object(ann.id + QStringLiteral("/music/Other.mp3")), Auth::user(ann)).status, 404);
    // Her id in upper case is her folder too (the name is kept as written).
    const QString upper = object(ann.id.toUpper() + QStringLiteral("/music/Upper.mp3"));
    ASSERT_EQ(upload(upper, "upper", Auth::user(ann)).status, 200);
    EXPECT_EQ(get(upper, Auth::user(ann)).body, QByteArray("upper"));
}

TEST_F(StorageTest, ReplacingNeedsUpsertOrPut) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QString song = object(ann.id + QLatin1Char('/') + kSong);
    ASSERT_EQ(upload(song, "first", Auth::user(ann), false).status, 200);
    const Reply duplicate = upload(song, "second", Auth::user(ann), false);
    EXPECT_EQ(duplicate.status, 409);
    EXPECT_EQ(get(song, Auth::user(ann)).body, QByteArray("first"));
    EXPECT_EQ(upload(song, "third", Auth::user(ann), true).status, 200);
    EXPECT_EQ(get(song, Auth::user(ann)).body, QByteArray("third"));
    // PUT replaces by itself: upsert is off here, the setting that gave 409 for the second POST.
    EXPECT_EQ(upload(song, "fourth", Auth::user(ann), false, "PUT").status, 200);
    EXPECT_EQ(get(song, Auth::user(ann)).body, QByteArray("fourth"));
}

TEST_F(StorageTest, AnAccountReachesNoNameInAnotherAccountsFolder) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Account bob = signUp(QStringLiteral("bob@example.com"));
    const QString annSong = object(ann.id + QLatin1Char('/') + kSong);
    ASSERT_EQ(upload(annSong, "ann's", Auth::user(ann)).status, 200);

    // Row security: Bob may neither read nor write in Ann's folder, in any form, her id written in upper case
    // included, and each refusal says so in its code.
    const struct Row {
        const char* name;
        QByteArray method;
        QString target;
    } rows[] = {
        {"read", "GET", annSong},
        {"read, authenticated form", "GET",
         QStringLiteral("/storage/v1/object/authenticated/velmoraviewer-assets/") + ann.id + QLatin1Char('/') + kSong},
        {"upsert", "POST", annSong},
        {"new object", "POST", object(ann.id + QStringLiteral("/rooms/new.jpg"))},
        {"replace", "PUT", annSong},
        {"upper-case id", "POST", object(ann.id.toUpper() + QLatin1Char('/') + kSong)},
    };
    for (const Row& row : rows) {
        // Writes go out with upsert on, so a name already taken cannot be the ground of the
        // refusal; what is left is whose folder it is.
        const Reply r = row.method == "GET" ? get(row.target, Auth::user(bob))
                                            : upload(row.target, "bob's", Auth::user(bob), true, row.method);
        EXPECT_EQ(r.status, 403) << row.name;
        // 42501 is PostgreSQL's code for insufficient privilege, which tells this refusal from a
        // 403 given for some other reason.
        EXPECT_EQ(r.object().value(QStringLiteral("code")).toString(), QStringLiteral("42501")) << row.name;
    }
    EXPECT_EQ(get(annSong, Auth::user(ann)).body, QByteArray("ann's"));
    EXPECT_EQ(get(object(ann.id + QStringLiteral("/rooms/new.jpg")), Auth::user(ann)).status, 404);

    // Anonymous callers (the publishable key alone) have no assets at all.
    EXPECT_EQ(get(annSong, Auth::anon()).status, 401);
    EXPECT_EQ(upload(annSong, "anon's", Auth::anon()).status, 401);
    EXPECT_EQ(get(annSong, Auth::user(ann)).body, QByteArray("ann's"));
}

TEST_F(StorageTest, ANameWithoutAnAccountFolderIsTheCallersOwn) {
    // The application's names before they carried the account: each caller's own object.
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Account bob = signUp(QStringLiteral("bob@example.com"));
    ASSERT_EQ(upload(object(kSong), "ann's", Auth::user(ann)).status, 200);
    // Upsert is off, so 200 rather than 409 shows that Bob's bare name does not meet Ann's object
    // of the same name.
    ASSERT_EQ(upload(object(kSong), "bob's", Auth::user(bob), false).status, 200);
    EXPECT_EQ(get(object(ann.id + QLatin1Char('/') + kSong), Auth::user(ann)).body, QByteArray("ann's"));
    EXPECT_EQ(get(object(kSong), Auth::user(ann)).body, QByteArray("ann's"));
    EXPECT_EQ(get(object(kSong), Auth::user(bob)).body, QByteArray("bob's"));
    // Written under the full name, read under the bare one.
    ASSERT_EQ(upload(object(ann.id + QStringLiteral("/frames/oak.png")), "oak", Auth::user(ann)).status, 200);
    EXPECT_EQ(get(object(QStringLiteral("frames/oak.png")), Auth::user(ann)).body, QByteArray("oak"));
    // 404 and not 403: the bare name leads Bob to his own folder, where no such frame exists.
    EXPECT_EQ(get(object(QStringLiteral("frames/oak.png")), Auth::user(bob)).status, 404);
}

TEST_F(StorageTest, AListingShowsOneFolderOfTheCallersOwn) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const Account bob = signUp(QStringLiteral("bob@example.com"));
    // Each object's content is its own name, so the checks below can work out size and hash:
    // frames/Oak.png must report 14 bytes.
    for (const QString& name : {QStringLiteral("frames/walnut.png"), QStringLiteral("frames/Oak.png"),
                                QStringLiteral("frames/old/ash.png"), QStringLiteral("music/a.mp3")})
        ASSERT_EQ(
            upload(object(ann.id + QLatin1Char('/') + name), name.toUtf8(), Auth::user(ann), true, "POST", "image/png")
                .status,
            200);
    ASSERT_EQ(upload(object(bob.id + QStringLiteral("/frames/bob.png")), "b", Auth::user(bob)).status, 200);

    const Reply frames = list({{QStringLiteral("prefix"), ann.id + QStringLiteral("/frames/")}}, Auth::user(ann));
    ASSERT_EQ(frames.status, 200) << frames.body.toStdString();
    // One level deep: frames/old/ash.png appears as the folder old, which stands among the files
    // in name order and not ahead of them.
    EXPECT_EQ(names(frames),
              (QStringList{QStringLiteral("Oak.png"), QStringLiteral("old"), QStringLiteral("walnut.png")}));
    const QJsonObject oak = frames.array()[0].toObject();
    EXPECT_EQ(oak.value(QStringLiteral("id")).toString().size(), 36);
    const QJsonObject metadata = oak.value(QStringLiteral("metadata")).toObject();
    EXPECT_EQ(metadata.value(QStringLiteral("size")).toInteger(), QByteArray("frames/Oak.png").size());
    EXPECT_EQ(metadata.value(QStringLiteral("mimetype")).toString(), QStringLiteral("image/png"));
    EXPECT_EQ(metadata.value(QStringLiteral("eTag")).toString(),
              QStringLiteral("\"%1\"").arg(
                  QString::fromLatin1(QCryptographicHash::hash("frames/Oak.png", QCryptographicHash::Md5).toHex())));
    // No object was uploaded as old itself, so its entry has no id, by which a client can tell a
    // folder from a file.
    EXPECT_TRUE(frames.array()[1].toObject().value(QStringLiteral("id")).isNull());  // a folder

    // Offset counts sorted entries, folders included, so offset 1 and limit 1 give the second of
    // three, old. Search ignores case, as o finds Oak.png. A prefix lists the same with or without
    // its closing slash, and one without an id is taken inside the caller's folder. An empty
    // folder is 200 with no entries, not 404.
    const struct Row {
        const char* name;
        QJsonObject options;
        QStringList expected;
    } rows[] = {
        {"folder without its slash",
         {{QStringLiteral("prefix"), ann.id + QStringLiteral("/frames")}},
         {QStringLiteral("Oak.png"), QStringLiteral("old"), QStringLiteral("walnut.png")}},
        {"a page",
         {{QStringLiteral("prefix"), ann.id + QStringLiteral("/frames/")},
          {QStringLiteral("limit"), 1},
          {QStringLiteral("offset"), 1}},
         {QStringLiteral("old")}},
        {"search",
         {{QStringLiteral("prefix"), ann.id + QStringLiteral("/frames/")},
          {QStringLiteral("search"), QStringLiteral("o")}},
         {QStringLiteral("Oak.png"), QStringLiteral("old")}},
        {"the account's folder",
         {{QStringLiteral("prefix"), ann.id}},
         {QStringLiteral("frames"), QStringLiteral("music")}},
        {"a name without the account folder",
         {{QStringLiteral("prefix"), QStringLiteral("frames/old/")}},
         {QStringLiteral("ash.png")}},
        {"the bucket's top: the caller's folder only", {}, {ann.id}},
        {"an empty folder", {{QStringLiteral("prefix"), ann.id + QStringLiteral("/rooms/")}}, {}},
    };
    for (const Row& row : rows) {
        const Reply r = list(row.options, Auth::user(ann));
        EXPECT_EQ(r.status, 200) << row.name;
        EXPECT_EQ(names(r), row.expected) << row.name;
    }

    // Another account's folder is refused rather than shown as empty, unlike the caller's own
    // empty folder above.
    const Reply others = list({{QStringLiteral("prefix"), bob.id + QStringLiteral("/frames/")}}, Auth::user(ann));
    EXPECT_EQ(others.status, 403);
    EXPECT_EQ(others.object().value(QStringLiteral("code")).toString(), QStringLiteral("42501"));
    EXPECT_EQ(list({}, Auth::anon()).status, 401);
    EXPECT_EQ(list({{QStringLiteral("limit"), QStringLiteral("ten")}}, Auth::user(ann)).status, 400);
    EXPECT_EQ(
        postJson(QStringLiteral("/storage/v1/object/list/incoming-orders"), QJsonObject{}, Auth::user(ann), {}).status,
        403);
}

TEST_F(StorageTest, AFormUploadStoresTheFileItCarries) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    // Bytes of a file that hold a line looking like the start of a delimiter.
    static constexpr char kFile[] = "\x89PNG\r\n\x1a\n--not-the-boundary\r\n";
    // sizeof counts the closing zero of the literal, which is no part of the file.
    const QByteArray png(kFile, sizeof kFile - 1);
    // Puts an ordinary field before the given parts and the closing delimiter after them, so the
    // parser has to pass over a part that is no file. With no parts given, the field stands alone.
    const auto form = [](const QByteArray& parts) {
        return "--XyZ\r\nContent-Disposition: form-data; name=\"cacheControl\"\r\n\r\n3600\r\n" + parts + "--XyZ--\r\n";
    };
    // The line break added after the file's bytes belongs to the next delimiter. The file ends in
    // a line break of its own, which must be kept: 28 bytes are to be stored, not 26 or 30.
    const QByteArray filePart =
        "--XyZ\r\nContent-Disposition: form-data; name=\"\"; filename=\"oak.png\"\r\nContent-Type: image/png\r\n\r\n" +
        png + "\r\n";
    // 415 is for a body that is no form with a file: another multipart type, or the field alone.
    // 400 is for a form that cannot be read: chopped(40) takes off the 9 bytes of the closing
    // delimiter and more before them, so no delimiter ends the file part, and with the wrong
    // boundary none matches.
    const struct Row {
        const char* name;
        QByteArray contentType;
        QByteArray body;
        int status;
    } rows[] = {
        {"file after a field", "multipart/form-data; boundary=XyZ", form(filePart), 200},
        {"quoted boundary", "multipart/form-data; boundary=\"XyZ\"", form(filePart), 200},
        {"no file part", "multipart/form-data; boundary=XyZ", form({}), 415},
        {"another multipart type", "multipart/mixed; boundary=XyZ", form(filePart), 415},
        {"file never closed", "multipart/form-data; boundary=XyZ", form(filePart).chopped(40), 400},
        {"wrong boundary", "multipart/form-data; boundary=Other", form(filePart), 400},
    };
    for (const Row& row : rows) {
        // Each row writes its own name, so the 404 expected after a refusal cannot be spoiled by
        // an object another row stored.
        const QString target = object(ann.id + QStringLiteral("/frames/") + QString::fromLatin1(row.name) + ".png");
        const Reply up = upload(target, row.body, Auth::user(ann), true, "POST", row.contentType);
        EXPECT_EQ(up.status, row.status) << row.name << ": " << up.body.toStdString();
        const Reply down = get(target, Auth::user(ann));
        if (row.status != 200) {
            EXPECT_EQ(down.status, 404) << row.name;
            continue;
        }
        EXPECT_EQ(down.body, png) << row.name;
        // The stored type is that of the file part, not of the request, which was sent as
        // multipart.
        EXPECT_EQ(down.contentType, QByteArray("image/png")) << row.name;
    }
}

TEST_F(StorageTest, AStreamedDownloadIsOneVersionWholeThoughReplacedMeanwhile) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QString target = object(ann.id + QStringLiteral("/music/long.wav"));
    // i * 7 alone repeats every 256 bytes; i / 4093 shifts it slowly, so a block moved by 4096
    // bytes would not match. Seeds 1 and 2 differ at every position, so even one byte of the wrong
    // version shows.
    const auto pattern = [](char seed) {
        QByteArray bytes(40 * kMiB, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(seed + i * 7 + i / 4093);
        return bytes;
    };
    const QByteArray first = pattern(1);
    ASSERT_EQ(upload(target, first, Auth::user(ann), true, "PUT", "audio/wav").status, 200);

    // A client that reads the answer's head and then stops reading: the server sends on only as the client
    // takes it, so most of the object is still unsent when it is replaced.
    RawConnection slow(server().port());
    // Qt stops reading once 64 KiB wait in the socket, and TCP flow control then holds the sender
    // back. The object has to be large for this: one that fits the buffers on the way could be
    // sent whole before it is replaced.
    slow.socket().setReadBufferSize(64 * kKiB);
    slow.send("GET /storage/v1/object/velmoraviewer-assets/" + ann.id.toLatin1() +
              "/music/long.wav HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + kKey + "\r\nAuthorization: Bearer " +
              ann.accessToken + "\r\n\r\n");
    // The replacement must not start before the head has come, or it could win the race and be the
    // version downloaded.
    ASSERT_EQ(statuses(slow.waitForHeads(1)), QList<int>{200});
    ASSERT_EQ(upload(target, pattern(2), Auth::user(ann), true, "PUT", "audio/wav").status, 200);

    // 0 means no limit in Qt, so the rest of the object can now flow.
    slow.socket().setReadBufferSize(0);
    slow.send("GET /nowhere HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");  // then the server closes
    const QByteArray answer = slow.waitForClose();
    // The raw bytes hold two answers. The body starts 4 bytes after the blank line is found, and
    // the first version's length cuts the second answer off.
    const QByteArray body = answer.mid(answer.indexOf("\r\n\r\n") + 4, first.size());
    EXPECT_TRUE(answer.contains("Content-Length: " + QByteArray::number(first.size())));
    EXPECT_TRUE(body == first) << "the download is not the first version whole";
    EXPECT_EQ(get(target, Auth::user(ann)).body, pattern(2));
}

TEST_F(StorageTest, OrderBucketOnlyAddsNewObjects) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QString pdf = QStringLiteral("/storage/v1/object/incoming-orders/5B1F7E2C-0000-4000-8000-000000000001.pdf");
    EXPECT_EQ(upload(pdf, "%PDF-1.4 order", Auth::anon(), true, "POST", "application/pdf").status, 401)
        << "the publishable key alone sends no order";
    EXPECT_EQ(upload(pdf, "%PDF-1.4 order", Auth::user(ann), false, "POST", "application/pdf").status, 200);
    EXPECT_EQ(upload(pdf, "%PDF-1.4 forged", Auth::anon(), true).status, 401);
    // Upsert replaces an asset, yet here a taken name stays a conflict even for the account that
    // wrote it, so an order once sent keeps its bytes.
    EXPECT_EQ(upload(pdf, "%PDF-1.4 forged", Auth::user(ann), true).status, 409);
    EXPECT_EQ(upload(pdf, "%PDF-1.4 forged", Auth::anon(), false, "PUT").status, 401);
    EXPECT_EQ(get(pdf, Auth::anon()).status, 401);
    // Not even the sender may read an order back: 401 above is for a caller without an account,
    // 403 for an account without the right.
    EXPECT_EQ(get(pdf, Auth::user(ann)).status, 403);
    EXPECT_EQ(upload(QStringLiteral("/storage/v1/object/incoming-orders/another.pdf"), "%PDF", Auth::user(ann)).status,
              200);
}

TEST_F(StorageTest, UnknownBucketsAndMethodsAreRefused) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    EXPECT_EQ(upload(QStringLiteral("/storage/v1/object/other-bucket/a.png"), "x", Auth::user(ann)).status, 404);
    EXPECT_EQ(send("DELETE", object(kSong), {}, {{"Authorization", "Bearer " + ann.accessToken}}).status, 405);
    EXPECT_EQ(upload(QStringLiteral("/storage/v1/object/authenticated/velmoraviewer-assets/music/a.mp3"), "x",
                     Auth::user(ann))
                  .status,
              405);
    // 405 and not 404: GET must know list as a route and not take it for the name of an unknown
    // bucket.
    EXPECT_EQ(get(QStringLiteral("/storage/v1/object/list/velmoraviewer-assets"), Auth::user(ann)).status, 405);
    EXPECT_EQ(
        postJson(QStringLiteral("/storage/v1/object/list/other-bucket"), QJsonObject{}, Auth::user(ann), {}).status,
        404);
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
        "/storage/v1/object/velmoraviewer-assets/music/./x", "/storage/v1/object/velmoraviewer-assets//x",
        "/storage/v1/object/velmoraviewer-assets/music/x%00.png",
        "/storage/v1/object/velmoraviewer-assets/music/x%C2%85.png",  // a control character of the upper range
        "/storage/v1/object/velmoraviewer-assets/music/", "/storage/v1/object/velmoraviewer-assets",
        // Names that a layer decoding or normalising them again would read as climbing out of their folder.
        "/storage/v1/object/velmoraviewer-assets/music/%252e%252e/x",          // "%2e%2e"
        "/storage/v1/object/velmoraviewer-assets/music/%EF%BC%8E%EF%BC%8E/x",  // two full-width dots
        "/storage/v1/object/velmoraviewer-assets/music/%E2%80%A5/x",           // a two-dot leader
        "/storage/v1/object/velmoraviewer-assets/music/a%5Cb.mp3",             // a backslash
        "/storage/v1/object/velmoraviewer-assets/music/..%EF%BC%BCx",          // a full-width backslash
    };
    for (const char* target : targets) {
        // Key and token are Ann's and upsert is on, so neither a missing sign-in nor a taken name
        // can be behind the refusal. The body is exactly the 3 bytes announced, so the server has
        // the whole request.
        const QByteArray raw = QByteArray("POST ") + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + kKey +
                               "\r\nAuthorization: Bearer " + ann.accessToken +
                               "\r\nx-upsert: true\r\nContent-Length: 3\r\n\r\nabc";
        EXPECT_EQ(rawStatus(raw), 400) << target;
    }
    // Nothing was stored under any name the paths could have been read as.
    for (const QString& key :
         {QStringLiteral("x"), QStringLiteral("music/x"), QStringLiteral("velmoraviewer-assets/x")})
        EXPECT_EQ(get(object(key), Auth::user(ann)).status, 404) << key.toStdString();
    // The names above cover the likely readings; this listing catches whatever else landed in
    // Ann's folder.
    EXPECT_EQ(names(list({{QStringLiteral("prefix"), ann.id}}, Auth::user(ann))), QStringList());

    // A photographer's own file name, with accents, punctuation, a per cent sign and look-alikes that stay
    // inside their part, is a plain name.
    const QString own = ann.id + QStringLiteral("/rooms/Cafe\u0301 (2) \u2014 100% Tom's \uFF06 hall\u2026.jpg");
    // What counts is whether a part could turn into dots or a separator, not whether its
    // characters are unusual. The ellipsis sits inside a longer part, while the two-dot leader
    // refused above was a part of its own. The per cent sign comes before a space and so starts no
    // escape.
    ASSERT_EQ(upload(object(own), "room", Auth::user(ann), true, "POST", "image/jpeg").status, 200);
    EXPECT_EQ(get(object(own), Auth::user(ann)).body, QByteArray("room"));
}

}  // namespace
}  // namespace corvane::backend::test
