// Request bodies are held to what each route carries: a body declared or sent past its route's limit is
// answered 413 before it is kept anywhere, uploads are streamed to disk and stored whole, and the data
// folder does not grow for a refused body.
#include "BackendHarness.h"

#include <QDirIterator>
#include <QFileInfo>

namespace corvane::backend::test {
namespace {

class BodyLimitsTest : public BackendTest {
protected:
    /// Bytes of every file in the data folder.
    qint64 dataSize() const {
        qint64 total = 0;
        QDirIterator it(dataDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) total += QFileInfo(it.next()).size();
        return total;
    }
    QStringList spooled() const {
        return QDir(dataDir() + QStringLiteral("/uploads")).entryList(QDir::Files | QDir::Hidden);
    }
    QByteArray head(const QByteArray& method, const QByteArray& target, const QByteArray& bearer,
                    const QByteArray& framing) const {
        QByteArray out = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + kKey + "\r\n";
        if (!bearer.isEmpty()) out += "Authorization: Bearer " + bearer + "\r\n";
        return out + framing + "\r\n";
    }
};

TEST_F(BodyLimitsTest, EveryRouteRefusesABodyPastItsLimitBeforeReadingIt) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QByteArray user = ann.accessToken;
    const struct Row {
        QByteArray method;
        QByteArray target;
        QByteArray bearer;  ///< empty: none
        std::int64_t limit;
        bool withKey = true;
    } rows[] = {
        {"POST", "/auth/v1/signup", {}, 16 * kKiB},
        {"POST", "/auth/v1/token?grant_type=password", {}, 16 * kKiB},
        {"POST", "/auth/v1/token?grant_type=refresh_token", {}, 16 * kKiB},
        {"POST", "/auth/v1/recover?redirect_to=x", {}, 16 * kKiB},
        {"POST", "/auth/v1/verify", {}, 16 * kKiB},
        {"PUT", "/auth/v1/user", user, 16 * kKiB},
        {"POST", "/rest/v1/profiles", user, 64 * kKiB},
        {"POST", "/rest/v1/velmoraviewer_settings", user, 16 * kMiB},
        // An account table takes a small body from anyone who is not signed in, whatever token they show.
        {"POST", "/rest/v1/velmoraviewer_settings", {}, 64 * kKiB},
        {"POST", "/rest/v1/velmoraviewer_settings", "forged-token", 64 * kKiB},
        {"POST", "/rest/v1/profiles", {}, 64 * kKiB},
        {"GET", "/rest/v1/app_releases?id=eq.x", {}, 64 * kKiB},
        {"POST", "/rest/v1/app_errors", {}, 64 * kKiB},
        {"POST", "/rest/v1/app_feedback", {}, 256 * kKiB},
        {"POST", "/rest/v1/incoming_orders", user, 8 * kMiB},
        // Orders come from signed-in accounts only: anyone else gets a small body.
        {"POST", "/rest/v1/incoming_orders", {}, 64 * kKiB},
        {"POST", "/rest/v1/no_such_table", {}, 64 * kKiB},
        {"POST", "/storage/v1/object/velmoraviewer-assets/music/a.wav", user, 256 * kMiB},
        {"PUT", "/storage/v1/object/velmoraviewer-assets/music/a.wav", user, 256 * kMiB},
        {"POST", "/storage/v1/object/velmoraviewer-assets/music/a.wav", {}, 64 * kKiB},
        {"POST", "/storage/v1/object/velmoraviewer-assets/music/a.wav", "forged-token", 64 * kKiB},
        {"POST", "/storage/v1/object/list/velmoraviewer-assets", user, 64 * kKiB},
        {"POST", "/storage/v1/object/incoming-orders/A.pdf", user, 64 * kMiB},
        {"POST", "/storage/v1/object/incoming-orders/A.pdf", {}, 64 * kKiB},
        {"POST", "/storage/v1/object/no-such-bucket/x", {}, 64 * kKiB},
        {"POST", "/nowhere", {}, 64 * kKiB},
        {"POST", "/auth/v1/signup", {}, 64 * kKiB, false},
    };
    const qint64 before = dataSize();
    for (const Row& row : rows) {
        SCOPED_TRACE((row.method + ' ' + row.target).toStdString());
        // Announced and never sent: the answer comes from the head alone.
        RawConnection connection(server().port());
        QByteArray announced =
            head(row.method, row.target, row.bearer, "Content-Length: " + QByteArray::number(row.limit + 1) + "\r\n");
        if (!row.withKey) announced.replace("apikey: ", "x-other: ");
        connection.send(announced);
        const QByteArray answer = connection.waitForHeads(1);
        EXPECT_EQ(statuses(answer), QList<int>{413}) << answer.left(200).toStdString();
        EXPECT_TRUE(answer.contains(R"("error":"Payload Too Large")")) << answer.toStdString();

        if (row.limit > 16 * kMiB || !row.withKey) continue;
        // Sent by a client library: at the limit the route gets it (and judges it), past it the client still
        // reads the 413.
        Headers headers{{"Content-Type", "application/json"}};
        if (!row.bearer.isEmpty()) headers["Authorization"] = "Bearer " + row.bearer;
        const QString target = QString::fromLatin1(row.target);
        const Reply atLimit = send(row.method, target, QByteArray(row.limit, 'x'), headers);
        EXPECT_NE(atLimit.status, 413);
        EXPECT_NE(atLimit.status, 0);
        EXPECT_EQ(send(row.method, target, QByteArray(row.limit + 1, 'x'), headers).status, 413);
    }
    EXPECT_EQ(dataSize(), before);
    EXPECT_EQ(spooled(), QStringList());
}

TEST_F(BodyLimitsTest, ChunkedBodiesAreCountedAsTheyComeAndUploadsAreStoredWhole) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const qint64 before = dataSize();
    const QByteArray chunk = "1000\r\n" + QByteArray(0x1000, 'c') + "\r\n";  // 4 KiB

    // Five chunks of 4 KiB pass the 16 KiB of a sign-up: refused once the fifth is announced.
    RawConnection refused(server().port());
    refused.send(head("POST", "/auth/v1/signup", {}, "Transfer-Encoding: chunked\r\n") + chunk.repeated(5) +
                 "0\r\n\r\n");
    const QByteArray refusal = refused.waitForHeads(1);
    EXPECT_EQ(statuses(refusal), QList<int>{413}) << refusal.toStdString();
    EXPECT_EQ(dataSize(), before);

    // A chunked upload within its limit is stored whole, and its spooled copy is gone once answered.
    RawConnection accepted(server().port());
    accepted.send(head("POST", "/storage/v1/object/velmoraviewer-assets/rooms/r.jpg", ann.accessToken,
                       "Transfer-Encoding: chunked\r\nx-upsert: true\r\n") +
                  chunk.repeated(3) + "5;ext=1\r\nhello\r\n0\r\nTrailer: x\r\n\r\n");
    EXPECT_EQ(statuses(accepted.waitForHeads(1)), QList<int>{200});
    const Reply down = get(QStringLiteral("/storage/v1/object/velmoraviewer-assets/rooms/r.jpg"), Auth::user(ann));
    EXPECT_EQ(down.body, QByteArray(3 * 0x1000, 'c') + "hello");
    EXPECT_EQ(spooled(), QStringList());
}

TEST_F(BodyLimitsTest, AClientThatAsksFirstIsToldBeforeItSendsTheBody) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    const QByteArray target = "/storage/v1/object/velmoraviewer-assets/music/s.mp3";

    RawConnection tooLarge(server().port());
    tooLarge.send(head("POST", target, ann.accessToken,
                       "Expect: 100-continue\r\nContent-Length: " + QByteArray::number(256 * kMiB + 1) + "\r\n"));
    EXPECT_EQ(statuses(tooLarge.waitForHeads(1)), QList<int>{413});

    RawConnection fits(server().port());
    fits.send(head("POST", target, ann.accessToken, "Expect: 100-continue\r\nContent-Length: 4\r\n"));
    EXPECT_EQ(statuses(fits.waitForHeads(1)), QList<int>{100});
    fits.send("song");
    EXPECT_EQ(statuses(fits.waitForHeads(2)), (QList<int>{100, 200}));
    EXPECT_EQ(get(QString::fromLatin1(target), Auth::user(ann)).body, QByteArray("song"));
}

TEST_F(BodyLimitsTest, ALargeUploadRoundTrips) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    QByteArray bytes(40 * kMiB, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = char(i * 7 + i / 4093);
    const QString target = QStringLiteral("/storage/v1/object/velmoraviewer-assets/music/long.wav");
    ASSERT_EQ(upload(target, bytes, Auth::user(ann), true, "PUT", "audio/wav").status, 200);
    EXPECT_EQ(get(target, Auth::user(ann)).body, bytes);
    EXPECT_EQ(spooled(), QStringList());
}

}  // namespace
}  // namespace corvane::backend::test
