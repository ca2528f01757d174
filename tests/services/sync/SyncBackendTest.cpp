// The settings row and the asset bucket as the sync job meets them: against the real local backend (two
// accounts, each kept to its own row and files; a refused token renewed once), and against a scripted
// server for answers the backend never gives (unusable rows, a file that is no image or far too large).
// Then the sync base and the archive folder.
#include "../ScriptedServer.h"
#include "core/BackendServer.h"
#include "platform/DataFolders.h"
#include "services/AuthManager.h"
#include "services/sync/AssetRecord.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncBackend.h"
#include "services/sync/SyncFiles.h"
#include "support/TestEnvironment.h"
#include "SyncFixtures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::services;
using namespace corvane::services::sync;
using platform::DataFolders;
using store::SyncPayload;

namespace {

SyncPayload payloadWithSwatch(const QString& name) {
    SyncPayload p;
    // The built-in colours name textures of their own; only the swatch is asked for here.
    p.settings.albumColours.clear();
    p.settings.ribbonColours.clear();
    FrameStyle f;
    f.name = QStringLiteral("Oak");
    f.swatchPath = QStringLiteral("/Users/other/Library/Corvane View/frames/") + name;
    p.frames = {f};
    return p;
}

class SyncBackendTest : public test::IsolatedTest {
protected:
    void SetUp() override {
        test::IsolatedTest::SetUp();
        m_prefs = std::make_unique<platform::Preferences>(root() + QStringLiteral("/prefs.ini"));
        backend::BackendConfig config;
        config.dataDir = root() + QStringLiteral("/backend");
        config.anonKey = test::kLocalBackendKey;
        auto started = backend::BackendServer::start(config, 0);
        ASSERT_TRUE(started.has_value());
        m_server = std::move(*started);
    }
    BackendConfig clientConfig() const {
        BackendConfig config;
        config.baseUrl = m_server->baseUrl();
        config.publishableKey = test::kLocalBackendKey;
        return config;
    }
    /// Signs up a new account and gives its profile id and access token.
    std::pair<QString, QByteArray> account(const QString& email) {
        AuthManager auth(clientConfig(), std::make_unique<MemoryTokenStore>(), m_prefs.get());
        EXPECT_TRUE(test::finish(
            auth.signUp(QStringLiteral("A"), QStringLiteral("B"), email, QString(), QStringLiteral("secret-pass-1"))));
        EXPECT_TRUE(auth.state().isAuthenticated());
        return {auth.state().profile.id, auth.tokenStore().tokens().value().accessToken.toUtf8()};
    }
    SyncCredentials fixed(const QByteArray& token) {
        return {[token] { return token; }, [] { return false; }};
    }

    std::unique_ptr<platform::Preferences> m_prefs;
    std::unique_ptr<backend::BackendServer> m_server;
};

}  // namespace

TEST_F(SyncBackendTest, eachAccountReadsAndWritesOnlyItsOwnRowAndFiles) {
    const auto [annId, annToken] = account(QStringLiteral("ann@example.test"));
    const auto [bobId, bobToken] = account(QStringLiteral("bob@example.test"));
    SyncBackend ann(clientConfig(), fixed(annToken));
    SyncBackend bob(clientConfig(), fixed(bobToken));

    const SyncPayload payload = payloadWithSwatch(QStringLiteral("oak.png"));
    writeFile(DataFolders::framesFolder() + QStringLiteral("/oak.png"), test::swatchPng());
    ASSERT_TRUE(ann.uploadAssets(payload));
    const qint64 date = 1733000000123;
    ASSERT_TRUE(ann.upsertRemote(annId, payload, date, QStringLiteral("Studio · v1")));

    auto read = ann.fetchRemote(annId);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->updatedAtMs, date);
    EXPECT_EQ(syncBytes((*read)->payload), syncBytes(payload));

    // Bob sees no row under Ann's id, and his write under her id is refused.
    auto bobRead = bob.fetchRemote(annId);
    ASSERT_TRUE(bobRead);
    EXPECT_FALSE(*bobRead);
    EXPECT_FALSE(bob.upsertRemote(annId, SyncPayload{}, date + 1, QStringLiteral("Other")));
    read = ann.fetchRemote(annId);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->updatedAtMs, date);

    // Bob's download of Ann's swatch finds nothing: the file stays missing, and no error.
    QFile::remove(DataFolders::framesFolder() + QStringLiteral("/oak.png"));
    ASSERT_TRUE(bob.downloadAssets(payload));
    EXPECT_FALSE(QFile::exists(DataFolders::framesFolder() + QStringLiteral("/oak.png")));
    // Ann's own download brings it back.
    ASSERT_TRUE(ann.downloadAssets(payload));
    EXPECT_EQ(readFile(DataFolders::framesFolder() + QStringLiteral("/oak.png")), test::swatchPng());
}

TEST_F(SyncBackendTest, aRefusedTokenIsRenewedOnceThenSignedOut) {
    const auto [annId, annToken] = account(QStringLiteral("ann@example.test"));
    QByteArray current = "expired-token";
    int renewals = 0;
    SyncCredentials renewing{[&] { return current; },
                             [&] {
                                 ++renewals;
                                 current = annToken;
                                 return true;
                             }};
    SyncBackend backend(clientConfig(), renewing);
    EXPECT_TRUE(backend.fetchRemote(annId));
    EXPECT_EQ(renewals, 1);

    int refusals = 0;
    SyncBackend signedOut(clientConfig(), {[] { return QByteArray("expired-token"); },
                                           [&] {
                                               ++refusals;
                                               return false;
                                           }});
    const auto failed = signedOut.fetchRemote(annId);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().code, 401);
    EXPECT_EQ(failed.error().description, QStringLiteral("Signed out: sign in again to sync settings"));
    // Later requests of the same run do not ask again.
    EXPECT_FALSE(signedOut.upsertRemote(annId, SyncPayload{}, 1, QString()));
    EXPECT_EQ(refusals, 1);
}

// Answers of the row read the backend never gives: each either "no row" or a failure, never a crash.
TEST(SyncRowAnswersTest, unusableRowsAndBrokenAnswers) {
    const QByteArray valid = *syncBytes(SyncPayload{});
    struct Case {
        const char* label;
        QByteArray answer;
        enum { NoRow, Row, Fails } outcome;
        qint64 dateMs = 0;
    };
    const std::vector<Case> cases{
        {"empty array", test::httpAnswer(200, "[]"), Case::NoRow},
        {"first element without data", test::httpAnswer(200, "[{\"updated_at\":\"2024-05-01T09:30:00Z\"}]"),
         Case::NoRow},
        {"data null", test::httpAnswer(200, "[{\"data\":null,\"updated_at\":\"2024-05-01T09:30:00Z\"}]"), Case::NoRow},
        {"date not text", test::httpAnswer(200, "[{\"data\":" + valid + ",\"updated_at\":5}]"), Case::NoRow},
        {"date unreadable", test::httpAnswer(200, "[{\"data\":" + valid + ",\"updated_at\":\"yesterday\"}]"),
         Case::NoRow},
        {"date without fractions",
         test::httpAnswer(200, "[{\"data\":" + valid + ",\"updated_at\":\"2024-05-01T09:30:00Z\"}]"), Case::Row,
         1714555800000},
        {"date with milliseconds and offset",
         test::httpAnswer(200, "[{\"data\":" + valid + ",\"updated_at\":\"2024-05-01T10:30:00.250+01:00\"}]"),
         Case::Row, 1714555800250},
        {"not JSON", test::httpAnswer(200, "<html>"), Case::Fails},
        {"wrong types",
         test::httpAnswer(200,
                          "[{\"data\":{\"settings\":{},\"frames\":5,\"customLayouts\":[]},"
                          "\"updated_at\":\"2024-05-01T09:30:00Z\"}]"),
         Case::Fails},
        {"server error", test::httpAnswer(500, QByteArray(300, 'x')), Case::Fails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::ScriptedServer server;
        server.script({c.answer});
        SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
        const auto read = backend.fetchRemote(QStringLiteral("row"));
        switch (c.outcome) {
            case Case::NoRow:
                ASSERT_TRUE(read);
                EXPECT_FALSE(*read);
                break;
            case Case::Row:
                ASSERT_TRUE(read && *read);
                EXPECT_EQ((*read)->updatedAtMs, c.dateMs);
                break;
            case Case::Fails:
                EXPECT_FALSE(read);
                break;
        }
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].header("Authorization"), "Bearer t");
    }
    test::ScriptedServer server;
    server.script({test::httpAnswer(500, QByteArray(300, 'x'))});
    SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
    EXPECT_EQ(backend.fetchRemote(QStringLiteral("row")).error().description,
              QStringLiteral("HTTP 500: ") + QString(200, QLatin1Char('x')));
}

class SyncAssetPassTest : public test::IsolatedTest {};

// A download that is not an image, or announces a gigabyte, ends the pass and writes nothing; a missing
// object is skipped.
TEST_F(SyncAssetPassTest, badDownloadsWriteNothing) {
    const QString target = DataFolders::framesFolder() + QStringLiteral("/oak.png");
    struct Case {
        const char* label;
        QByteArray answer;
        bool fails;
    };
    const std::vector<Case> cases{
        {"missing object", test::httpAnswer(404, "{}"), false},
        {"not an image", test::httpAnswer(200, "#!/bin/sh\nrm -rf /\n", "image/png"), true},
        {"a gigabyte",
         "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 1073741824\r\n\r\n" + test::swatchPng(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::ScriptedServer server;
        server.script({c.answer});
        SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
        const auto done = backend.downloadAssets(payloadWithSwatch(QStringLiteral("oak.png")));
        EXPECT_EQ(done.has_value(), !c.fails) << (done ? std::string() : done.error().description.toStdString());
        EXPECT_FALSE(QFile::exists(target));
    }
}

// A push sends only the files the account's bucket is not known to hold as they are here; what one account
// knows spares nothing for another, and a forced upload sends everything.
TEST_F(SyncAssetPassTest, uploadsSkipWhatTheBucketHoldsUnchanged) {
    const QString swatch = DataFolders::framesFolder() + QStringLiteral("/oak.png");
    writeFile(swatch, test::swatchPng());
    const QString path = root() + QStringLiteral("/syncAssets.json");
    const SyncPayload payload = payloadWithSwatch(QStringLiteral("oak.png"));
    test::ScriptedServer server;
    SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
    const auto sent = [&](const QString& account, SyncBackend::Upload which = SyncBackend::Upload::changed) {
        const qsizetype before = server.requests().size();
        AssetRecord record(path, account);
        EXPECT_TRUE(backend.uploadAssets(payload, &record, which));
        record.save();
        return server.requests().size() - before;
    };
    EXPECT_EQ(sent(QStringLiteral("ann")), 1);
    EXPECT_EQ(sent(QStringLiteral("ann")), 0) << "known from the record file";
    EXPECT_EQ(sent(QStringLiteral("bob")), 1) << "another account's bucket";
    EXPECT_EQ(sent(QStringLiteral("ann"), SyncBackend::Upload::all), 1);
    writeFile(swatch, test::swatchPng() + "changed");
    EXPECT_EQ(sent(QStringLiteral("ann")), 1);
    EXPECT_EQ(sent(QStringLiteral("ann")), 0);

    // A refused upload is not noted: the next push sends the file again.
    writeFile(swatch, test::swatchPng());
    server.script({test::httpAnswer(413, "{}")});
    {
        AssetRecord record(path, QStringLiteral("ann"));
        EXPECT_FALSE(backend.uploadAssets(payload, &record, SyncBackend::Upload::changed));
        record.save();
    }
    EXPECT_EQ(sent(QStringLiteral("ann")), 1);

    // A file downloaded from the bucket is held there as it is here.
    QFile::remove(swatch);
    server.script({test::httpAnswer(200, test::swatchPng(), "image/png")});
    {
        AssetRecord record(path, QStringLiteral("cy"));
        EXPECT_TRUE(backend.downloadAssets(payload, &record));
        record.save();
    }
    EXPECT_EQ(sent(QStringLiteral("cy")), 0);

    // After the bucket may have been emptied only what this run sent counts.
    AssetRecord record(path, QStringLiteral("ann"));
    record.keepOnlyThisRun();
    EXPECT_FALSE(record.holds(QStringLiteral("frames/oak.png"), test::swatchPng()));
}

TEST(SyncAssetRefsTest, namesStayInsideTheirOwnFolders) {
    SyncPayload p;
    p.settings.musicPath = QStringLiteral("/Users/other/Music/Song.mp3");
    p.settings.logoPath = QStringLiteral("..");
    AlbumColour oak;
    oak.texture = QStringLiteral("oak.jpg");
    p.settings.albumColours = {oak};
    p.settings.ribbonColours = {};
    PrintBoxType box;
    box.logoPath = QStringLiteral("logo.png");
    p.settings.printBoxTypes = {box};
    p.settings.noPhotoSlidePath = QStringLiteral("logo.png");
    const auto refs = assetRefs(p);
    std::vector<QString> keys;
    for (const AssetRef& r : refs) keys.push_back(r.key);
    EXPECT_EQ(keys,
              (std::vector<QString>{QStringLiteral("music/Song.mp3"), QStringLiteral("branding/logo.png"),
                                    QStringLiteral("branding/logo.png"), QStringLiteral("albumswatches/oak.jpg")}));
    EXPECT_EQ(refs[0].localPath, DataFolders::musicFolder() + QStringLiteral("/Song.mp3"));
    EXPECT_EQ(refs[3].localPath, DataFolders::albumSwatchesFolder() + QStringLiteral("/oak.jpg"));
    EXPECT_EQ(refs[0].mime, "audio/mpeg");
    EXPECT_EQ(mimeType(QStringLiteral("PHOTO.JPG")), "image/jpeg");
    EXPECT_EQ(mimeType(QStringLiteral("logo.tiff")), "application/octet-stream");
    EXPECT_EQ(mimeType(QStringLiteral("noextension")), "application/octet-stream");
}

class SyncFilesTest : public test::IsolatedTest {};

TEST_F(SyncFilesTest, archiveKeepsTheFortyNewestJsonFiles) {
    const QString folder = root() + QStringLiteral("/syncHistory");
    for (int i = 0; i < 40; ++i)
        writeFile(folder + QStringLiteral("/2020-01-01 00-00-%1 old.json").arg(i, 2, 10, QLatin1Char('0')), "{}");
    writeFile(folder + QStringLiteral("/0000 notes.txt"), "keep");
    writeFile(folder + QStringLiteral("/0000 CAPS.JSON"), "keep");
    const QDateTime at(QDate(2025, 3, 3), QTime(14, 5, 9));
    archiveReplacedSettings(folder, SyncPayload{}, QStringLiteral("local-before-pull"), at);

    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names.size(), 42);
    EXPECT_FALSE(names.contains(QStringLiteral("2020-01-01 00-00-00 old.json")));
    EXPECT_TRUE(names.contains(QStringLiteral("2020-01-01 00-00-01 old.json")));
    EXPECT_TRUE(names.contains(QStringLiteral("2025-03-03 14-05-09 local-before-pull.json")));
    EXPECT_TRUE(names.contains(QStringLiteral("0000 notes.txt")));
    EXPECT_TRUE(names.contains(QStringLiteral("0000 CAPS.JSON")));
}

TEST_F(SyncFilesTest, aBaseThatIsNoPayloadCountsAsNone) {
    const QString path = root() + QStringLiteral("/syncBase.json");
    EXPECT_FALSE(readSyncBase(path));
    writeFile(path, "not a payload");
    EXPECT_FALSE(readSyncBase(path));
    writeSyncBase(path, *syncBytes(SyncPayload{}));
    EXPECT_TRUE(readSyncBase(path));
}
