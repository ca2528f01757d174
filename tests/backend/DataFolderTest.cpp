// The data folder: private to its owner, and brought up to date when it comes from an earlier version
// (objects kept per account move into the account's folder of one bucket, once).
#include "BackendHarness.h"

#include "core/Database.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <sys/stat.h>

namespace corvane::backend::test {
namespace {

using DataFolderTest = BackendTest;

/// The permission bits of every entry of `folder`, itself included, by path.
std::map<QString, int> modes(const QString& folder) {
    std::map<QString, int> out;
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return int(st.st_mode & 0777);
    };
    out[folder] = modeOf(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out[path] = modeOf(path);
    }
    return out;
}

TEST_F(DataFolderTest, TheDataFolderAndEverythingInItAreTheOwnersOnly) {
    startServer(/*confirmSignups=*/true);  // so that the outbox holds a message
    ASSERT_EQ(auth(QStringLiteral("signup"), {{QStringLiteral("email"), QStringLiteral("ann@example.com")},
                                              {QStringLiteral("password"), QStringLiteral("correct horse")}})
                  .status,
              200);
    const auto check = [&](const char* when) {
        const auto found = modes(dataDir());
        for (const QString& expected :
             {dataDir() + QStringLiteral("/backend.sqlite3"), dataDir() + QStringLiteral("/outbox")})
            EXPECT_TRUE(found.contains(expected)) << when << " " << expected.toStdString();
        for (const auto& [path, mode] : found)
            EXPECT_EQ(mode, QFileInfo(path).isDir() ? 0700 : 0600) << when << " " << path.toStdString();
    };
    check("as made");

    // A folder an earlier version left open to everyone is closed at the next start.
    stopServer();
    for (const auto& [path, mode] : modes(dataDir()))
        ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644);
    startServer();
    check("after a restart");
}

TEST_F(DataFolderTest, ObjectsKeptPerAccountMoveIntoTheAccountsFolderOnce) {
    const Account ann = signUp(QStringLiteral("ann@example.com"));
    stopServer();
    {
        // The layout of an earlier version: objects keyed by bucket, owning account and key.
        auto db = Database::open(dataDir() + QStringLiteral("/backend.sqlite3"));
        ASSERT_TRUE(db) << db.error().toStdString();
        (*db)->run("DROP TABLE objects");
        (*db)->run(
            "CREATE TABLE objects (bucket TEXT NOT NULL, owner TEXT NOT NULL, object_key TEXT NOT NULL,"
            " content_type TEXT NOT NULL, data BLOB NOT NULL, updated_at INTEGER NOT NULL,"
            " PRIMARY KEY (bucket, owner, object_key))");
        const char* insert = "INSERT INTO objects VALUES (?, ?, ?, ?, ?, 1700000000)";
        (*db)->run(insert, QStringLiteral("velmoraviewer-assets"), ann.id, QStringLiteral("frames/oak.png"),
                   QStringLiteral("image/png"), QByteArray("oak swatch"));
        (*db)->run(insert, QStringLiteral("incoming-orders"), QString(), QStringLiteral("A.pdf"),
                   QStringLiteral("application/pdf"), QByteArray("%PDF order"));
    }
    startServer();

    const QString full =
        QStringLiteral("/storage/v1/object/velmoraviewer-assets/") + ann.id + QStringLiteral("/frames/oak.png");
    const Reply moved = get(full, Auth::user(ann));
    EXPECT_EQ(moved.status, 200);
    EXPECT_EQ(moved.body, QByteArray("oak swatch"));
    EXPECT_EQ(moved.contentType, QByteArray("image/png"));
    EXPECT_EQ(get(QStringLiteral("/storage/v1/object/velmoraviewer-assets/frames/oak.png"), Auth::user(ann)).body,
              QByteArray("oak swatch"));
    EXPECT_EQ(upload(QStringLiteral("/storage/v1/object/incoming-orders/A.pdf"), "%PDF forged", Auth::user(ann)).status,
              409);

    const auto listed = [&] {
        const Reply r =
            postJson(QStringLiteral("/storage/v1/object/list/velmoraviewer-assets"),
                     QJsonObject{{QStringLiteral("prefix"), ann.id + QStringLiteral("/frames")}}, Auth::user(ann), {});
        return r.array().first().toObject();
    };
    const QJsonObject entry = listed();
    EXPECT_EQ(entry.value(QStringLiteral("name")).toString(), QStringLiteral("oak.png"));
    EXPECT_EQ(entry.value(QStringLiteral("metadata")).toObject().value(QStringLiteral("size")).toInteger(), 10);
    // Started again, nothing moves twice.
    startServer();
    EXPECT_EQ(listed(), entry);
    EXPECT_EQ(get(full, Auth::user(ann)).body, QByteArray("oak swatch"));
}

}  // namespace
}  // namespace corvane::backend::test
