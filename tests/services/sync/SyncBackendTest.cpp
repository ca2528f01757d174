// The settings row and the asset bucket as the sync job meets them: against the real local backend (two
// accounts, each kept to its own row and files; a refused token renewed once), and against a scripted
// server for answers the backend never gives (unusable rows, a file that is no image or far too large).
// Then the sync base and the archive folder.
#include "../ScriptedServer.h"
#include "../StandInTest.h"
#include "platform/DataFolders.h"
#include "services/AuthManager.h"
#include "services/sync/AssetRecord.h"
#include "services/sync/SettingsMerge.h"
#include "services/sync/SyncBackend.h"
#include "services/sync/SyncFiles.h"
#include "support/TestEnvironment.h"
#include "SyncFixtures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QTimer>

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

class SyncBackendTest : public test::StandInTest {
protected:
    SyncCredentials fixed(const QByteArray& token) {
        return {[token] { return token; }, [] { return false; }};
    }
};

}  // namespace

TEST_F(SyncBackendTest, eachAccountReadsAndWritesOnlyItsOwnRowAndFiles) {
    const auto [annId, annToken] = account(QStringLiteral("ann@example.test"));
    const auto [bobId, bobToken] = account(QStringLiteral("bob@example.test"));
    SyncBackend ann(clientConfig(), fixed(annToken));
    SyncBackend bob(clientConfig(), fixed(bobToken));

    const SyncPayload payload = payloadWithSwatch(QStringLiteral("oak.png"));
    writeFile(DataFolders::framesFolder() + QStringLiteral("/oak.png"), test::swatchPng());
    ASSERT_TRUE(ann.uploadAssets(annId, payload));
    const qint64 date = 1733000000123;
    ASSERT_EQ(ann.writeRow(annId, payload, date, QStringLiteral("Studio · v1"), std::nullopt), RowWritten::written);

    auto read = ann.fetchRemote(annId);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->updatedAtMs, date);
    EXPECT_EQ(syncBytes((*read)->payload), syncBytes(payload));

    // Bob sees no row under Ann's id, and his insert under her id is refused.
    auto bobRead = bob.fetchRemote(annId);
    ASSERT_TRUE(bobRead);
    EXPECT_FALSE(*bobRead);
    EXPECT_FALSE(bob.writeRow(annId, SyncPayload{}, date + 1, QStringLiteral("Other"), std::nullopt));
    // A change of it finds no row of his to change.
    EXPECT_EQ(bob.writeRow(annId, SyncPayload{}, date + 1, QStringLiteral("Other"), (*read)->version),
              RowWritten::rowMoved);
    read = ann.fetchRemote(annId);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->updatedAtMs, date);

    // Bob's download of Ann's swatch finds nothing: the file stays missing, and no error.
    QFile::remove(DataFolders::framesFolder() + QStringLiteral("/oak.png"));
    ASSERT_TRUE(bob.downloadAssets(bobId, payload));
    EXPECT_FALSE(QFile::exists(DataFolders::framesFolder() + QStringLiteral("/oak.png")));
    // Ann's own download brings it back.
    ASSERT_TRUE(ann.downloadAssets(annId, payload));
    EXPECT_EQ(readFile(DataFolders::framesFolder() + QStringLiteral("/oak.png")), test::swatchPng());
}

// A write goes only over the copy it names: the row's date exactly as read, microseconds and offset kept.
// Once another write landed, or when a row was created after none was found, nothing is written.
TEST_F(SyncBackendTest, aRowIsWrittenOnlyOverTheCopyRead) {
    const auto [annId, annToken] = account(QStringLiteral("ann@example.test"));
    SyncBackend ann(clientConfig(), fixed(annToken));
    const QString writer = QStringLiteral("Studio · v1");
    SyncPayload first;
    first.settings.vatRatePercent = 5;
    ASSERT_EQ(ann.writeRow(annId, first, 1733000000123, writer, std::nullopt), RowWritten::written);
    EXPECT_EQ(ann.writeRow(annId, SyncPayload{}, 1733000000124, writer, std::nullopt), RowWritten::rowMoved)
        << "a second first copy";
    auto version = ann.fetchRowVersion(annId);
    ASSERT_TRUE(version && *version);
    EXPECT_EQ(**version, QStringLiteral("2024-11-30T20:53:20.123Z"));

    // Another client keeps microseconds and writes "+00:00", as the hosted service answers.
    QJsonObject row{{QStringLiteral("data"), QJsonDocument::fromJson(*syncBytes(first)).object()},
                    {QStringLiteral("updated_at"), QStringLiteral("2024-12-01T09:30:00.250123+00:00")}};
    BackendRequest patch;
    patch.method = "PATCH";
    patch.url = tableUrl(clientConfig(), QStringLiteral("rest/v1/velmoraviewer_settings"),
                         {{QStringLiteral("id"), QStringLiteral("eq.") + annId}});
    patch.bearer = annToken;
    patch.contentType = "application/json";
    patch.body = QJsonDocument(row).toJson(QJsonDocument::Compact);
    QNetworkAccessManager network;
    auto sent = send(network, clientConfig(), patch);
    ASSERT_TRUE(test::finish(sent));
    ASSERT_TRUE(sent.result().isHttpSuccess());

    auto read = ann.fetchRemote(annId);
    ASSERT_TRUE(read && *read);
    EXPECT_EQ((*read)->version, QStringLiteral("2024-12-01T09:30:00.250123+00:00"));
    EXPECT_EQ(ann.writeRow(annId, SyncPayload{}, 1733045400251, writer, QStringLiteral("2024-12-01T09:30:00.250Z")),
              RowWritten::rowMoved)
        << "the date a microsecond off";
    EXPECT_EQ(ann.writeRow(annId, SyncPayload{}, 1733000000125, writer, *version ? **version : QString()),
              RowWritten::rowMoved)
        << "an older copy";
    EXPECT_EQ(ann.fetchRemote(annId).value()->payload.settings.vatRatePercent, 5);
    SyncPayload second;
    second.settings.vatRatePercent = 7;
    EXPECT_EQ(ann.writeRow(annId, second, 1733045400300, writer, (*read)->version), RowWritten::written);
    EXPECT_EQ(ann.fetchRemote(annId).value()->payload.settings.vatRatePercent, 7);
    EXPECT_EQ(ann.writeRow(annId, first, 1733045400400, writer, (*read)->version), RowWritten::rowMoved)
        << "the copy read was written over meanwhile";
    EXPECT_EQ(ann.fetchRemote(annId).value()->payload.settings.vatRatePercent, 7);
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
    EXPECT_FALSE(signedOut.writeRow(annId, SyncPayload{}, 1, QString(), std::nullopt));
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

namespace {

/// The targets of the requests `server` received, oldest first (folder listings apart).
QList<QByteArray> targetsAsked(const test::ScriptedServer& server) {
    QList<QByteArray> asked;
    for (const auto& r : server.requests()) asked.append(r.target);
    return asked;
}

/// The folder each listing `server` was asked for names ("USER-1/frames"), in order.
QStringList foldersListed(const test::ScriptedServer& server) {
    QStringList folders;
    for (const auto& r : server.routed())
        folders.append(QJsonDocument::fromJson(r.body).object().value(QStringLiteral("prefix")).toString());
    return folders;
}

}  // namespace

// A download that is not an image, or announces a gigabyte, fails the pass and writes nothing; an object in
// neither the account's folder nor under its legacy name is skipped.
TEST_F(SyncAssetPassTest, badDownloadsWriteNothing) {
    const QString target = DataFolders::framesFolder() + QStringLiteral("/oak.png");
    struct Case {
        const char* label;
        QByteArray answer;
        bool fails;
        QList<QByteArray> asked;
    };
    const QByteArray own = "/storage/v1/object/velmoraviewer-assets/USER-1/frames/oak.png";
    const QByteArray legacy = "/storage/v1/object/velmoraviewer-assets/frames/oak.png";
    const std::vector<Case> cases{
        {"missing object", test::httpAnswer(404, "{}"), false, {own, legacy}},
        {"not an image", test::httpAnswer(200, "#!/bin/sh\nrm -rf /\n", "image/png"), true, {own}},
        {"a gigabyte",
         "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 1073741824\r\n\r\n" + test::swatchPng(),
         true,
         {own}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::ScriptedServer server;
        test::listFolders(server, {QStringLiteral("oak.png")});
        server.setFallback(test::httpAnswer(404, "{}"));
        server.script({c.answer});
        SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
        const auto done =
            backend.downloadAssets(QStringLiteral("USER-1"), payloadWithSwatch(QStringLiteral("oak.png")));
        EXPECT_EQ(done.has_value(), !c.fails) << (done ? std::string() : done.error().description.toStdString());
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(targetsAsked(server), c.asked);
    }
}

// Only an answer that says the object does not exist lets the pass look under the legacy name and then
// skip the file; every other answer (a busy or failing service, a refusal, a cut or stalled answer) fails the
// pass with an error naming the file, and nothing is written.
TEST_F(SyncAssetPassTest, onlyANotFoundAnswerCountsAsAbsent) {
    const QString target = DataFolders::framesFolder() + QStringLiteral("/oak.png");
    const QByteArray own = "/storage/v1/object/velmoraviewer-assets/USER-1/frames/oak.png";
    const QByteArray legacy = "/storage/v1/object/velmoraviewer-assets/frames/oak.png";
    const QByteArray busy = R"({"statusCode":"503","error":"Service Unavailable","message":"Try again"})";
    const QByteArray denied = R"({"statusCode":"403","error":"Unauthorized","code":"42501","message":"denied"})";
    const QByteArray cut =
        "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 9999\r\nConnection: close\r\n\r\n" +
        test::swatchPng();
    struct Case {
        const char* label;
        QList<QByteArray> answers;  ///< to the own name, then to the legacy name; none: the answer never comes
        QList<QByteArray> asked;
        QString fails;  ///< how the error begins; empty: the file is skipped without one
        int code = 0;
    };
    const std::vector<Case> cases{
        {"404", {test::httpAnswer(404, "{}")}, {own, legacy}, {}},
        {"400 with the not-found error",
         {test::httpAnswer(400, R"({"statusCode":"404","error":"not_found","message":"Object not found"})")},
         {own, legacy},
         {}},
        {"400 with a numeric not-found code", {test::httpAnswer(400, R"({"statusCode":404})")}, {own, legacy}, {}},
        {"400 saying only not_found", {test::httpAnswer(400, R"({"error":"not_found"})")}, {own, legacy}, {}},
        {"503", {test::httpAnswer(503, busy)}, {own}, "HTTP 503 while receiving frames/oak.png: " + busy, 503},
        {"429", {test::httpAnswer(429, "slow down")}, {own}, "HTTP 429 while receiving frames/oak.png: slow down", 429},
        {"500", {test::httpAnswer(500, "")}, {own}, "HTTP 500 while receiving frames/oak.png: ", 500},
        {"408", {test::httpAnswer(408, "")}, {own}, "HTTP 408 while receiving frames/oak.png: ", 408},
        {"403", {test::httpAnswer(403, denied)}, {own}, "HTTP 403 while receiving frames/oak.png: " + denied, 403},
        {"400 with another error",
         {test::httpAnswer(400, R"({"statusCode":"400","error":"Invalid Key"})")},
         {own},
         R"(HTTP 400 while receiving frames/oak.png: {"statusCode":"400","error":"Invalid Key"})",
         400},
        {"a cut body", {cut}, {own}, "Cannot receive frames/oak.png: ", int(TransportFailure::cut)},
        {"a stalled answer",
         {},
         {own},
         "Cannot receive frames/oak.png: The answer did not arrive within 1 seconds",
         int(TransportFailure::timedOut)},
        {"not found, then 503 under the legacy name",
         {test::httpAnswer(404, "{}"), test::httpAnswer(503, busy)},
         {own, legacy},
         "HTTP 503 while receiving frames/oak.png: " + busy,
         503},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::ScriptedServer server;
        test::listFolders(server, {QStringLiteral("oak.png")});
        server.setFallback(test::httpAnswer(404, "{}"));
        for (const QByteArray& answer : c.answers) server.script({answer});
        server.setHold(c.answers.isEmpty());
        BackendConfig config = test::configFor(server.baseUrl());
        config.requestTimeLimit = std::chrono::seconds(1);
        SyncBackend backend(config, {[] { return QByteArray("t"); }, [] { return false; }});
        const auto done =
            backend.downloadAssets(QStringLiteral("USER-1"), payloadWithSwatch(QStringLiteral("oak.png")));
        if (c.fails.isEmpty()) {
            EXPECT_TRUE(done) << done.error().description.toStdString();
        } else {
            ASSERT_FALSE(done);
            EXPECT_TRUE(done.error().description.startsWith(c.fails)) << done.error().description.toStdString();
            EXPECT_GT(done.error().description.size(), QStringLiteral("Cannot receive frames/oak.png: ").size());
            EXPECT_EQ(done.error().code, c.code);
        }
        EXPECT_FALSE(QFile::exists(target));
        EXPECT_EQ(QDir(DataFolders::framesFolder()).entryList(QDir::Files | QDir::Hidden), QStringList());
        EXPECT_EQ(targetsAsked(server), c.asked);
    }
}

// One file the server answers with an error, or with something that is no picture, holds up no other: the pass
// asks for every other file and keeps those, fails naming that one, and lists it as not given.
TEST_F(SyncAssetPassTest, aFileTheServerDoesNotGiveHoldsUpNoOther) {
    QStringList names;
    SyncPayload payload = payloadWithSwatch(QStringLiteral("f0.png"));
    for (int i = 1; i < 8; ++i) {
        FrameStyle f = payload.frames.front();
        f.id = QUuid::createUuid();
        f.swatchPath = QStringLiteral("f%1.png").arg(i);
        payload.frames.push_back(f);
    }
    for (const FrameStyle& f : payload.frames) names.append(QFileInfo(f.swatchPath).fileName());
    const struct Case {
        const char* label;
        QByteArray answer;
        const char* says;
    } cases[] = {
        {"500", test::httpAnswer(500, "broken"), "HTTP 500 while receiving frames/"},
        {"not a picture", test::httpAnswer(200, "<html>", "image/png"), " from the server is not a picture."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(DataFolders::framesFolder()).removeRecursively();
        test::ScriptedServer server;
        test::listFolders(server, names);
        // The first request to arrive gets the failing answer, whichever file it asks for.
        server.script({c.answer});
        server.setFallback(test::httpAnswer(200, test::swatchPng(), "image/png"));
        SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
        QHash<QString, BackendError> undelivered;
        const auto done = backend.downloadAssets(QStringLiteral("USER-1"), payload, nullptr, &undelivered);
        ASSERT_FALSE(done);
        ASSERT_EQ(undelivered.size(), 1);
        const QString failed = undelivered.begin().key().section(QLatin1Char('/'), -1);
        EXPECT_EQ(undelivered.begin().value(), done.error()) << "each file with why it was not given";
        const QString shown = QStringLiteral("\u2068") + failed + QStringLiteral("\u2069");
        EXPECT_TRUE(done.error().description.contains(shown + QString::fromLatin1(c.says)) ||
                    done.error().description.contains(QString::fromLatin1(c.says) + failed))
            << done.error().description.toStdString();
        EXPECT_EQ(targetsAsked(server).size(), names.size()) << "every file asked for once";
        for (const QString& name : names)
            EXPECT_EQ(QFile::exists(DataFolders::framesFolder() + QLatin1Char('/') + name), name != failed)
                << name.toStdString();
    }
}

// A download pass asks only for the files the bucket's listings hold: the textures the built-in album colours
// name, which no computer has placed, are never asked for, under either name; a file the account's folder
// lacks is read from its legacy folder only when that holds it. A listing the service answers busy ends the
// pass with nothing asked; a service without listings is asked file by file, as before.
TEST_F(SyncAssetPassTest, aDownloadAsksOnlyForTheFilesTheListingsHold) {
    SyncPayload payload = payloadWithSwatch(QStringLiteral("oak.png"));
    payload.settings.albumColours = AppSettings{}.albumColours;
    payload.settings.ribbonColours = AppSettings{}.ribbonColours;
    ASSERT_FALSE(payload.settings.albumColours.empty());
    const QByteArray own = "/storage/v1/object/velmoraviewer-assets/USER-1/frames/oak.png";
    const QByteArray legacy = "/storage/v1/object/velmoraviewer-assets/frames/oak.png";
    struct Case {
        const char* label;
        std::function<QByteArray(const QString& folder)> listing;
        QList<QByteArray> asked;
        int fails = 0;  ///< the status the pass fails with; 0: it succeeds
    };
    const auto holding = [](const char* folder) {
        return [folder](const QString& listed) {
            return test::listingHolding(listed == QLatin1String(folder) ? QStringList{QStringLiteral("oak.png")}
                                                                        : QStringList{});
        };
    };
    const std::vector<Case> cases{
        {"in the account's folder", holding("USER-1/frames"), {own}},
        {"in the legacy folder alone", holding("frames"), {legacy}},
        {"in neither", holding("elsewhere"), {}},
        {"listing busy", [](const QString&) { return test::httpAnswer(503, R"({"message":"busy"})"); }, {}, 503},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QDir(DataFolders::framesFolder()).removeRecursively();
        test::ScriptedServer server;
        server.route("POST", "/storage/v1/object/list/", [&c](const test::ReceivedRequest& request) {
            return c.listing(QJsonDocument::fromJson(request.body).object().value(QStringLiteral("prefix")).toString());
        });
        server.setFallback(test::httpAnswer(200, test::swatchPng(), "image/png"));
        SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
        const auto done = backend.downloadAssets(QStringLiteral("USER-1"), payload);
        if (c.fails) {
            ASSERT_FALSE(done);
            EXPECT_EQ(done.error().code, c.fails);
        } else {
            EXPECT_TRUE(done) << done.error().description.toStdString();
        }
        EXPECT_EQ(targetsAsked(server), c.asked);
        if (!c.fails) {
            EXPECT_TRUE(foldersListed(server).contains(QStringLiteral("USER-1/albumswatches")));
        }
        EXPECT_EQ(QFile::exists(DataFolders::framesFolder() + QStringLiteral("/oak.png")), !c.asked.isEmpty());
    }

    // A service without listings is asked for every file, as before.
    test::ScriptedServer server;
    server.route("POST", "/storage/v1/object/list/",
                 [](const test::ReceivedRequest&) { return test::httpAnswer(404, R"({"error":"not_found"})"); });
    server.setFallback(test::httpAnswer(404, "{}"));
    SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
    ASSERT_TRUE(backend.downloadAssets(QStringLiteral("USER-1"), payload));
    EXPECT_GT(targetsAsked(server).size(), 2);
    EXPECT_EQ(targetsAsked(server).first(), own);
}

// A file that appears under the name a download is about to take (the person imported a swatch of that
// name meanwhile) is never replaced: it stays as it is, and the received copy goes.
TEST_F(SyncAssetPassTest, aFileThatAppearsDuringThePassIsNeverReplaced) {
    const QString target = DataFolders::framesFolder() + QStringLiteral("/oak.png");
    const QByteArray imported = "the person's own swatch";
    test::ScriptedServer server;
    test::listFolders(server, {QStringLiteral("oak.png")});
    server.setFallback(test::httpAnswer(200, test::swatchPng(), "image/png"));
    server.setHold(true);
    server.whenRequests(1, [&] {
        writeFile(target, imported);
        server.answerHeld();
    });
    SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
    const auto done = backend.downloadAssets(QStringLiteral("USER-1"), payloadWithSwatch(QStringLiteral("oak.png")));
    ASSERT_TRUE(done) << done.error().description.toStdString();
    EXPECT_EQ(readFile(target), imported);
    EXPECT_EQ(QDir(DataFolders::framesFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"oak.png"});
}

namespace {

/// Twelve frames, each naming its own swatch "f<i>.png".
SyncPayload payloadWithSwatches(int count) {
    SyncPayload p = payloadWithSwatch(QStringLiteral("f0.png"));
    p.frames.clear();
    for (int i = 0; i < count; ++i) {
        FrameStyle f;
        f.name = QStringLiteral("Frame %1").arg(i);
        f.swatchPath = QStringLiteral("f%1.png").arg(i);
        p.frames.push_back(f);
    }
    return p;
}

/// The files of the frames folder, temporary ones included.
QStringList framesFolderFiles() {
    return QDir(DataFolders::framesFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

}  // namespace

// A pass keeps four requests in flight, never more: the server holds every answer back until the client
// has sent all it will send, then answers those, round after round. The files all arrive whole under their
// own names, and no temporary file is left.
TEST_F(SyncAssetPassTest, fourRequestsInFlight) {
    constexpr int kFiles = 12;
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        QDir(DataFolders::framesFolder()).removeRecursively();
        if (upload)
            for (int i = 0; i < kFiles; ++i)
                writeFile(DataFolders::framesFolder() + QStringLiteral("/f%1.png").arg(i), test::swatchPng());
        test::ScriptedServer server;
        QStringList names;
        for (int i = 0; i < kFiles; ++i) names.append(QStringLiteral("f%1.png").arg(i));
        test::listFolders(server, names);
        server.setFallback(upload ? test::httpAnswer(200, "{}")
                                  : test::httpAnswer(200, test::swatchPng(), "image/png"));
        server.setHold(true);
        qsizetype answered = 0;
        qsizetype mostInFlight = 0;
        QTimer rounds;
        // Each round: what arrived since the last is what the client keeps in flight.
        QObject::connect(&rounds, &QTimer::timeout, [&] {
            mostInFlight = std::max(mostInFlight, server.requests().size() - answered);
            answered = server.requests().size();
            server.answerHeld();
        });
        rounds.start(150);
        SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
        const auto done = upload ? backend.uploadAssets(QStringLiteral("USER-1"), payloadWithSwatches(kFiles))
                                 : backend.downloadAssets(QStringLiteral("USER-1"), payloadWithSwatches(kFiles));
        ASSERT_TRUE(done) << done.error().description.toStdString();
        EXPECT_EQ(server.requests().size(), kFiles);
        EXPECT_EQ(mostInFlight, SyncBackend::kInFlight);
        EXPECT_EQ(framesFolderFiles().size(), kFiles) << framesFolderFiles().join(u' ').toStdString();
        for (int i = 0; i < kFiles; ++i)
            EXPECT_EQ(readFile(DataFolders::framesFolder() + QStringLiteral("/f%1.png").arg(i)), test::swatchPng());
    }
}

// A pass stopped while files are on their way keeps none of them: no file under its own name, none under a
// temporary one, and the pass fails with the stop's reason. Those received before the stop are dropped too,
// since they were never synced to the disk.
TEST_F(SyncAssetPassTest, aStoppedDownloadKeepsNothing) {
    test::ScriptedServer server;
    QStringList names;
    for (int i = 0; i < 12; ++i) names.append(QStringLiteral("f%1.png").arg(i));
    test::listFolders(server, names);
    server.setFallback(test::httpAnswer(200, test::swatchPng(), "image/png"));
    server.setHold(true);
    TransferStop stop;
    // The first round answered, the second held, then the stop.
    server.whenRequests(4, [&] { server.answerHeld(); });
    server.whenRequests(8, [&] { stop.stop(QStringLiteral("Sync cancelled")); });
    SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
    backend.setStop(&stop);
    const auto done = backend.downloadAssets(QStringLiteral("USER-1"), payloadWithSwatches(12));
    ASSERT_FALSE(done);
    EXPECT_EQ(done.error().description, QStringLiteral("Sync cancelled"));
    EXPECT_EQ(framesFolderFiles(), QStringList());
}

namespace {

/// A listing answer holding oak.png with `size` bytes and, when given, the ETag of `md5Of`.
QByteArray listingOf(qint64 size, const std::optional<QByteArray>& md5Of, const char* etag = nullptr) {
    QJsonObject meta{{QStringLiteral("size"), size}, {QStringLiteral("mimetype"), QStringLiteral("image/png")}};
    if (md5Of)
        meta.insert(QStringLiteral("eTag"), QStringLiteral("\"%1\"").arg(QString::fromLatin1(
                                                QCryptographicHash::hash(*md5Of, QCryptographicHash::Md5).toHex())));
    if (etag) meta.insert(QStringLiteral("eTag"), QString::fromLatin1(etag));
    const QJsonArray entries{
        QJsonObject{{QStringLiteral("name"), QStringLiteral("archive")},
                    {QStringLiteral("id"), QJsonValue()},
                    {QStringLiteral("metadata"), QJsonValue()}},
        QJsonObject{{QStringLiteral("name"), QStringLiteral("oak.png")},
                    {QStringLiteral("id"), QStringLiteral("1")},
                    {QStringLiteral("metadata"), meta}},
    };
    return test::httpAnswer(200, QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

}  // namespace

// Before it skips anything a push lists the account's folder, and sends what the folder lacks or holds
// otherwise: a file the bucket lost goes again, whatever this computer remembers sending. Where the listing
// gives no MD5, the size and what this computer sent or fetched decide. A folder that cannot be listed
// skips nothing; a forced upload lists nothing and sends everything.
TEST_F(SyncAssetPassTest, aPushListsTheAccountsFolderAndSendsWhatIsMissingOrDiffers) {
    const QString swatch = DataFolders::framesFolder() + QStringLiteral("/oak.png");
    const QByteArray here = test::swatchPng();
    writeFile(swatch, here);
    const SyncPayload payload = payloadWithSwatch(QStringLiteral("oak.png"));
    const QString recordPath = root() + QStringLiteral("/syncAssets.json");
    struct Case {
        const char* label;
        QByteArray listing;
        bool remembered;  ///< this computer's record says it sent these bytes
        bool sent;
    };
    const std::vector<Case> cases{
        {"the bucket lost it", test::httpAnswer(200, "[]"), true, true},
        {"there with the same MD5", listingOf(here.size(), here), false, false},
        {"there with another MD5", listingOf(here.size(), QByteArray("other bytes")), true, true},
        {"another size", listingOf(here.size() - 1, std::nullopt), true, true},
        {"same size, no ETag, remembered", listingOf(here.size(), std::nullopt), true, false},
        {"same size, no ETag, not remembered", listingOf(here.size(), std::nullopt), false, true},
        {"same size, a multipart ETag, remembered", listingOf(here.size(), std::nullopt, "\"0a1b-3\""), true, false},
        {"not listable", test::httpAnswer(404, R"({"error":"not_found"})"), true, true},
        {"listing not JSON", test::httpAnswer(200, "<html>"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        QFile::remove(recordPath);
        if (c.remembered) {
            AssetRecord record(recordPath, QStringLiteral("ann"));
            record.note(QStringLiteral("ANN/frames/oak.png"), here);
            record.save();
        }
        test::ScriptedServer server;
        server.script({c.listing});
        SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
        AssetRecord record(recordPath, QStringLiteral("ann"));
        ASSERT_TRUE(backend.uploadAssets(QStringLiteral("ANN"), payload, &record, SyncBackend::Upload::changed));
        ASSERT_GE(server.requests().size(), 1);
        const auto& list = server.requests()[0];
        EXPECT_EQ(list.method, "POST");
        EXPECT_EQ(list.target, "/storage/v1/object/list/velmoraviewer-assets");
        EXPECT_EQ(list.header("Authorization"), "Bearer t");
        EXPECT_EQ(QJsonDocument::fromJson(list.body).object().value(QStringLiteral("prefix")).toString(),
                  QStringLiteral("ANN/frames"));
        ASSERT_EQ(server.requests().size(), c.sent ? 2 : 1);
        if (c.sent) {
            EXPECT_EQ(server.requests()[1].target, "/storage/v1/object/velmoraviewer-assets/ANN/frames/oak.png");
            EXPECT_EQ(server.requests()[1].body, here);
            EXPECT_TRUE(record.holds(QStringLiteral("ANN/frames/oak.png"), here));
        }
    }

    // A forced upload sends every file whole here, whatever the listing shows (it lists only to find copies cut
    // short).
    test::ScriptedServer server;
    server.script({listingOf(here.size(), here)});
    SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
    ASSERT_TRUE(backend.uploadAssets(QStringLiteral("ANN"), payload, nullptr, SyncBackend::Upload::all));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests()[0].target, "/storage/v1/object/list/velmoraviewer-assets");
    EXPECT_EQ(server.requests()[1].target, "/storage/v1/object/velmoraviewer-assets/ANN/frames/oak.png");
}

// The record keeps what the account's bucket was last known to hold: a refused upload is not noted, a
// downloaded file is, and after the bucket may have been emptied only what this run sent counts.
TEST_F(SyncAssetPassTest, theRecordNotesOnlyWhatTheBucketAccepted) {
    const QString swatch = DataFolders::framesFolder() + QStringLiteral("/oak.png");
    writeFile(swatch, test::swatchPng());
    const QString path = root() + QStringLiteral("/syncAssets.json");
    const SyncPayload payload = payloadWithSwatch(QStringLiteral("oak.png"));
    const QString key = QStringLiteral("ANN/frames/oak.png");
    test::ScriptedServer server;
    test::listFolders(server, {QStringLiteral("oak.png")});
    SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});

    server.script({test::httpAnswer(413, "{}")});
    {
        AssetRecord record(path, QStringLiteral("ann"));
        EXPECT_FALSE(backend.uploadAssets(QStringLiteral("ANN"), payload, &record));
        EXPECT_FALSE(record.holds(key, test::swatchPng()));
    }
    {
        AssetRecord record(path, QStringLiteral("ann"));
        EXPECT_TRUE(backend.uploadAssets(QStringLiteral("ANN"), payload, &record));
        record.save();
    }
    EXPECT_TRUE(AssetRecord(path, QStringLiteral("ann")).holds(key, test::swatchPng()));
    EXPECT_FALSE(AssetRecord(path, QStringLiteral("bob")).holds(key, test::swatchPng())) << "another account";

    // A file downloaded from the account's folder is held there as it is here; one read from its legacy
    // name is not, so the next push sends it under its own.
    for (const bool fromLegacy : {false, true}) {
        SCOPED_TRACE(fromLegacy ? "legacy name" : "own name");
        QFile::remove(swatch);
        if (fromLegacy) server.script({test::httpAnswer(404, "{}")});
        server.script({test::httpAnswer(200, test::swatchPng(), "image/png")});
        AssetRecord record(path, fromLegacy ? QStringLiteral("dee") : QStringLiteral("cy"));
        EXPECT_TRUE(backend.downloadAssets(QStringLiteral("ANN"), payload, &record));
        EXPECT_EQ(readFile(swatch), test::swatchPng());
        EXPECT_EQ(record.holds(key, test::swatchPng()), !fromLegacy);
    }

    AssetRecord record(path, QStringLiteral("ann"));
    record.keepOnlyThisRun();
    EXPECT_FALSE(record.holds(key, test::swatchPng()));
}

// The account's folder is its id, a UUID upper-case whichever case the sign-in gave, so every computer of
// the account names its files alike; an id that is no single plain name gives no folder.
TEST(SyncAccountFolderNameTest, theFolderOfAnAccount) {
    const struct Row {
        const char* id;
        std::optional<QString> folder;
    } rows[] = {
        {"4c1f2a9e-0b1d-4e6f-9a3b-5d7e8f901234", QStringLiteral("4C1F2A9E-0B1D-4E6F-9A3B-5D7E8F901234")},
        {"4C1F2A9E-0B1D-4E6F-9A3B-5D7E8F901234", QStringLiteral("4C1F2A9E-0B1D-4E6F-9A3B-5D7E8F901234")},
        {"4c1F2a9E-0b1d-4E6f-9a3B-5d7e8F901234", QStringLiteral("4C1F2A9E-0B1D-4E6F-9A3B-5D7E8F901234")},
        {"user-1", QStringLiteral("user-1")},
        {"{4c1f2a9e-0b1d-4e6f-9a3b-5d7e8f901234}", QStringLiteral("{4c1f2a9e-0b1d-4e6f-9a3b-5d7e8f901234}")},
        {"", std::nullopt},
        {"..", std::nullopt},
        {"a/b", std::nullopt},
    };
    for (const Row& row : rows) EXPECT_EQ(accountFolder(QString::fromLatin1(row.id)), row.folder) << row.id;
    EXPECT_FALSE(SyncBackend(test::configFor(QStringLiteral("http://127.0.0.1:1")), {})
                     .uploadAssets(QString(), payloadWithSwatch(QStringLiteral("oak.png"))));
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
    const auto refs = assetRefs(p, QStringLiteral("ACC"));
    std::vector<QString> keys;
    for (const AssetRef& r : refs) keys.push_back(r.key);
    EXPECT_EQ(keys, (std::vector<QString>{QStringLiteral("ACC/music/Song.mp3"), QStringLiteral("ACC/branding/logo.png"),
                                          QStringLiteral("ACC/branding/logo.png"),
                                          QStringLiteral("ACC/albumswatches/oak.jpg")}));
    EXPECT_EQ(refs[3].folder, QStringLiteral("ACC/albumswatches"));
    EXPECT_EQ(refs[3].fileName, QStringLiteral("oak.jpg"));
    EXPECT_EQ(refs[3].legacyKey, QStringLiteral("albumswatches/oak.jpg"));
    EXPECT_EQ(refs[0].localPath, DataFolders::musicFolder() + QStringLiteral("/Song.mp3"));
    EXPECT_EQ(refs[3].localPath, DataFolders::albumSwatchesFolder() + QStringLiteral("/oak.jpg"));
    EXPECT_EQ(refs[0].mime, "audio/mpeg");
    EXPECT_EQ(mimeType(QStringLiteral("PHOTO.JPG")), "image/jpeg");
    EXPECT_EQ(mimeType(QStringLiteral("logo.tiff")), "application/octet-stream");
    EXPECT_EQ(mimeType(QStringLiteral("noextension")), "application/octet-stream");
}

class SyncFilesTest : public test::IsolatedTest {};

// Forty copies an earlier version left, which may hold what it told was kept: they count among no ordinary copies and
// stay while their files are young, whatever their names; files of other extensions are never touched.
TEST_F(SyncFilesTest, archiveLeavesAnEarlierVersionsCopiesAndOtherFiles) {
    const QString folder = root() + QStringLiteral("/syncHistory");
    for (int i = 0; i < 40; ++i)
        writeFile(folder + QStringLiteral("/2020-01-01 00-00-%1 old.json").arg(i, 2, 10, QLatin1Char('0')), "{}");
    writeFile(folder + QStringLiteral("/0000 notes.txt"), "keep");
    writeFile(folder + QStringLiteral("/0000 CAPS.JSON"), "keep");
    const QDateTime at(QDate(2025, 3, 3), QTime(14, 5, 9));
    ASSERT_TRUE(archiveReplacedSettings(folder, SyncPayload{}, QStringLiteral("local-before-pull"), at));

    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names.size(), 43);
    EXPECT_TRUE(names.contains(QStringLiteral("2020-01-01 00-00-00 old.json")));
    EXPECT_TRUE(names.contains(QStringLiteral("2020-01-01 00-00-01 old.json")));
    EXPECT_TRUE(names.contains(QStringLiteral("2025-03-03 14-05-09 local-before-pull.json")));
    EXPECT_TRUE(names.contains(QStringLiteral("0000 notes.txt")));
    EXPECT_TRUE(names.contains(QStringLiteral("0000 CAPS.JSON")));
}

// No file is no base; a file that holds no payload is an error, which the client sets aside rather than
// take for none.
TEST_F(SyncFilesTest, aMissingBaseIsNoneAndOneThatIsNoPayloadAnError) {
    const QString path = root() + QStringLiteral("/syncBase.json");
    ASSERT_TRUE(readSyncBase(path));
    EXPECT_FALSE(*readSyncBase(path));
    writeFile(path, "not a payload");
    EXPECT_FALSE(readSyncBase(path));
    ASSERT_TRUE(writeSyncBase(path, *syncBytes(SyncPayload{})));
    ASSERT_TRUE(readSyncBase(path));
    EXPECT_TRUE(*readSyncBase(path));
}

// Placing a received file takes a free name and never a taken one, by the kernel's no-replace rename and by
// the hard-link way it falls back on; a taken name keeps its file byte for byte and the received copy goes.
// Through the staged files of a pass the same holds, and no temporary file is left.
TEST_F(SyncFilesTest, aReceivedFileNeverReplacesOneThatAppearedUnderItsName) {
    const QString folder = root() + QStringLiteral("/frames");
    const QString from = folder + QStringLiteral("/oak.png.receiving");
    const QString to = folder + QStringLiteral("/oak.png");
    const struct Way {
        const char* label;
        std::expected<Placed, int> (*place)(const QString&, const QString&);
    } ways[] = {{"no-replace rename", platform::placeWithoutReplacing}, {"hard link", platform::placeByLinking}};
    for (const Way& way : ways) {
        for (const bool taken : {false, true}) {
            SCOPED_TRACE(std::string(way.label) + (taken ? ", name taken" : ", name free"));
            QDir(folder).removeRecursively();
            writeFile(from, "received");
            if (taken) writeFile(to, "imported meanwhile");
            const auto placed = way.place(from, to);
            ASSERT_TRUE(placed) << platform::systemErrorText(placed.error()).toStdString();
            EXPECT_EQ(*placed, taken ? Placed::nameTaken : Placed::moved);
            EXPECT_EQ(readFile(to), taken ? QByteArray("imported meanwhile") : QByteArray("received"));
            EXPECT_FALSE(QFile::exists(from));
        }
    }

    QDir(folder).removeRecursively();
    const QString ash = folder + QStringLiteral("/ash.png");
    {
        StagedFiles staged;
        ASSERT_TRUE(staged.write(to, "received oak"));
        ASSERT_TRUE(staged.write(ash, "received ash"));
        writeFile(to, "imported meanwhile");
        ASSERT_TRUE(staged.commit());
    }
    EXPECT_EQ(readFile(to), "imported meanwhile");
    EXPECT_EQ(readFile(ash), "received ash");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral("ash.png"), QStringLiteral("oak.png")}));
}

// A file named as long as the file system takes (by an earlier version, or on another computer) is received and
// mended like any other: the temporary name it is written under does not grow with its own.
TEST_F(SyncFilesTest, aFileNamedAsLongAsTheFileSystemTakesIsReceivedAndMended) {
    const QString folder = root() + QStringLiteral("/rooms");
    for (const int bytes : {246, 255}) {
        SCOPED_TRACE(bytes);
        QDir(folder).removeRecursively();
        const QString path = folder + u'/' + QString(bytes - 4, u'r') + QStringLiteral(".jpg");
        {
            StagedFiles staged;
            const auto written = staged.write(path, "received");
            ASSERT_TRUE(written) << written.error().text.toStdString();
            const auto committed = staged.commit();
            ASSERT_TRUE(committed) << committed.error().text.toStdString();
        }
        EXPECT_EQ(readFile(path), "received");
        {
            // A copy cut short under that name is replaced by the whole one.
            writeFile(path, "rec");
            StagedFiles staged;
            ASSERT_TRUE(staged.write(path, "received whole", QByteArray("rec")));
            const auto committed = staged.commit();
            ASSERT_TRUE(committed) << committed.error().text.toStdString();
        }
        EXPECT_EQ(readFile(path), "received whole");
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
    }
}

// A file the server refuses is named in the status; a name the storage refuses ("Oak%20Wood.jpg") is never sent,
// so it cannot end the pass before the files after it.
TEST_F(SyncAssetPassTest, aRefusedUploadNamesItsFileAndANameTheStorageRefusesIsNeverSent) {
    writeFile(DataFolders::framesFolder() + QStringLiteral("/oak.png"), test::swatchPng());
    writeFile(DataFolders::roomsFolder() + QStringLiteral("/Oak%20Wood.jpg"), test::swatchPng());
    SyncPayload payload = payloadWithSwatch(QStringLiteral("oak.png"));
    RoomScene room;
    room.filename = QStringLiteral("Oak%20Wood.jpg");
    payload.settings.roomScenes = {room};
    const struct Case {
        const char* label;
        QByteArray answer;
        const char* sentence;  ///< none: sent
    } cases[] = {
        {"accepted", test::httpAnswer(200, "{}"), nullptr},
        {"400", test::httpAnswer(400, R"({"error":"Invalid Key"})"),
         "The server refused \u2068oak.png\u2069 (400). The next sync tries again."},
        {"403", test::httpAnswer(403, "{}"),
         "The server refused \u2068oak.png\u2069 (403). The next sync tries again."},
        {"413", test::httpAnswer(413, "{}"),
         "\u2068oak.png\u2069 is too large for the server (413). The next sync tries again."},
        {"503", test::httpAnswer(503, "{}"), "The server is busy (503). The next sync tries again."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::ScriptedServer server;
        test::listFolders(server, {});
        server.script({c.answer});
        SyncBackend backend(test::configFor(server.baseUrl()), {[] { return QByteArray("t"); }, [] { return false; }});
        QStringList unsendable;
        const auto sent =
            backend.uploadAssets(QStringLiteral("ANN"), payload, nullptr, SyncBackend::Upload::all, &unsendable);
        EXPECT_EQ(targetsAsked(server),
                  QList<QByteArray>{"/storage/v1/object/velmoraviewer-assets/ANN/frames/oak.png"});
        if (!c.sentence) {
            EXPECT_TRUE(sent.has_value());
            EXPECT_EQ(unsendable, QStringList{QStringLiteral("rooms/Oak%20Wood.jpg")});
            continue;
        }
        ASSERT_FALSE(sent.has_value());
        EXPECT_EQ(failureSentence(sent.error()).toStdString(), c.sentence);
    }
}
