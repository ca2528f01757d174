// The request layer against a scripted server: addresses, the header frame, the three answer checks on
// real answers (statuses, bodies that are not JSON or not UTF-8, over-long bodies cut by characters),
// and a refused connection reported at once. Also where the backend's address and key come from.
#include "ScriptedServer.h"
#include "TricklingServer.h"
#include "services/BackendRequest.h"
#include "services/TextRules.h"
#include "support/EventWaits.h"
#include "support/TestEnvironment.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace corvane;
using namespace corvane::services;
using corvane::test::configFor;
using corvane::test::httpAnswer;
using corvane::test::ScriptedServer;

namespace {

class BackendRequestTest : public ::testing::Test {
protected:
    BackendReply roundTrip(const QByteArray& answer, BackendRequest request = {}) {
        m_server.script({answer});
        if (request.url.isEmpty()) request.url = tableUrl(config(), QStringLiteral("rest/v1/velmoraviewer_settings"));
        auto task = send(m_network, config(), request);
        EXPECT_TRUE(test::finish(task));
        return test::resultOf(task);
    }
    BackendConfig config() const { return configFor(m_server.baseUrl()); }

    ScriptedServer m_server;
    QNetworkAccessManager m_network;
};

const QString k500Characters = QString(500, QLatin1Char('x'));

}  // namespace

TEST_F(BackendRequestTest, AnswerChecksOnRealAnswers) {
    // A thumbs-up with a skin tone is one character made of four UTF-16 units.
    const QString thumbs = QStringLiteral("👍🏽");
    QString manyThumbs;
    for (int i = 0; i < 300; ++i) manyThumbs += thumbs;
    QString firstThumbs;
    for (int i = 0; i < 200; ++i) firstThumbs += thumbs;

    const struct Row {
        const char* name;
        QByteArray answer;
        bool statusPasses;
        QString statusText;  // description of the status check when it fails
        QString strictText;  // description of the strict check when it fails
        bool tolerant;
    } rows[] = {
        {"200 passes everywhere", httpAnswer(200, "[]"), true, {}, {}, true},
        {"204 empty", httpAnswer(204, {}), true, {}, {}, true},
        {"401 with JSON", httpAnswer(401, R"({"message":"JWT expired"})"), false,
         QStringLiteral(R"(HTTP 401: {"message":"JWT expired"})"), QStringLiteral(R"({"message":"JWT expired"})"),
         false},
        {"404 on the settings row", httpAnswer(404, "no such row"), false, QStringLiteral("HTTP 404: no such row"),
         QStringLiteral("no such row"), false},
        {"422 with JSON", httpAnswer(422, R"({"msg":"bad"})"), false, QStringLiteral(R"(HTTP 422: {"msg":"bad"})"),
         QStringLiteral(R"({"msg":"bad"})"), false},
        {"500 not JSON", httpAnswer(500, "<html>oops</html>", "text/html"), false,
         QStringLiteral("HTTP 500: <html>oops</html>"), QStringLiteral("<html>oops</html>"), false},
        {"500 empty body", httpAnswer(500, {}), false, QStringLiteral("HTTP 500: "), QStringLiteral("Send failed"),
         false},
        {"500 not UTF-8", httpAnswer(500, QByteArray("\xff\xfe\x80 broken", 10)), false, QStringLiteral("HTTP 500: "),
         QStringLiteral("Send failed"), false},
        {"500 characters cut to 200", httpAnswer(500, k500Characters.toUtf8()), false,
         QStringLiteral("HTTP 500: ") + QString(200, QLatin1Char('x')), k500Characters, false},
        {"cut counts characters, not units", httpAnswer(503, manyThumbs.toUtf8()), false,
         QStringLiteral("HTTP 503: ") + firstThumbs, manyThumbs, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const BackendReply reply = roundTrip(row.answer);
        ASSERT_EQ(reply.kind, BackendReply::Kind::Http);
        const auto status = checkStatus(reply, QStringLiteral("SettingsSync"));
        EXPECT_EQ(status.has_value(), row.statusPasses);
        if (!status) {
            EXPECT_EQ(status.error().domain, QStringLiteral("SettingsSync"));
            EXPECT_EQ(status.error().code, reply.status);
            EXPECT_EQ(status.error().description, row.statusText);
        }
        const auto strict = checkStrict(reply, QStringLiteral("Feedback"));
        EXPECT_EQ(strict.has_value(), row.statusPasses);
        if (!strict) {
            EXPECT_EQ(strict.error().domain, QStringLiteral("Feedback"));
            EXPECT_EQ(strict.error().description, row.strictText);
        }
        EXPECT_EQ(checkTolerant(reply), row.tolerant);
    }
}

TEST_F(BackendRequestTest, AnAnswerCutShortOfItsLengthIsATransportFailure) {
    // The server announces 100 bytes, sends 4 and closes: the four must not pass for the whole answer, whether
    // the network layer notices the close itself or the length check does.
    const BackendReply cut = roundTrip(
        "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n"
        "Connection: close\r\n\r\n[1,2");
    ASSERT_TRUE(cut.isTransportFailure());
    EXPECT_EQ(cut.failure, TransportFailure::cut);
    EXPECT_TRUE(cut.body.isEmpty());
    EXPECT_FALSE(checkStatus(cut, QStringLiteral("SettingsSync")).has_value());
    EXPECT_FALSE(checkTolerant(cut));
}

TEST(BackendRequestLimits, AnAnswerEndsAtItsDeadlineOrItsSizeLimit) {
    using Answer = test::TricklingServer::Answer;
    // 1 KB every 50 ms: never silent long enough for the 60-second time-out, and never done.
    Answer trickle;
    trickle.interval = std::chrono::milliseconds(50);
    Answer endless;
    endless.chunk = 64 * 1024;
    Answer announced;
    announced.length = 500LL * 1024 * 1024;
    announced.chunk = 64 * 1024;
    const struct Row {
        const char* name;
        Answer answer;
        std::chrono::milliseconds deadline;
        qint64 maxAnswerBytes;
        QString error;
        TransportFailure failure;
    } rows[] = {
        {"a trickle past the deadline", trickle, std::chrono::milliseconds(600), -1,
         QStringLiteral("The answer did not arrive within 0.6 seconds"), TransportFailure::timedOut},
        {"an endless answer past the limit", endless, std::chrono::minutes(1), 1024 * 1024,
         QStringLiteral("The answer is larger than 1 MB"), TransportFailure::other},
        {"500 MB announced past the limit", announced, std::chrono::minutes(1), 1024 * 1024,
         QStringLiteral("The answer is larger than 1 MB"), TransportFailure::other},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        test::TricklingServer server([&](const QByteArray&, const QByteArray&) { return row.answer; });
        QNetworkAccessManager network;
        BackendRequest request;
        request.url = QUrl(server.baseUrl() + QStringLiteral("/feed"));
        request.deadline = row.deadline;
        request.maxAnswerBytes = row.maxAnswerBytes;
        auto task = send(network, configFor(server.baseUrl()), request);
        ASSERT_TRUE(test::finish(task));
        const BackendReply reply = test::resultOf(task);
        EXPECT_TRUE(reply.isTransportFailure());
        EXPECT_EQ(reply.transportError, row.error);
        EXPECT_EQ(reply.failure, row.failure);
        // The connection was given up, with no more than a few buffers' worth past the limit read.
        EXPECT_TRUE(test::waitUntil([&] { return server.hangUps() == 1; }));
        if (row.maxAnswerBytes > 0) {
            EXPECT_LT(server.bodyBytesSent(), 64 * row.maxAnswerBytes);
        }
    }
}

// A server that takes the request and never answers: past the silence time-out the request fails as a
// time-out and is told as one (Qt itself reports it as "Operation canceled", although the server was reached
// and nobody cancelled). A request its owner stops first keeps the owner's reason: a cancel stays a cancel.
TEST_F(BackendRequestTest, ASilentServerTimesOutAndAStoppedRequestKeepsItsReason) {
    m_server.setHold(true);
    BackendConfig silent = config();
    silent.silenceLimit = std::chrono::milliseconds(300);
    const struct Row {
        const char* name;
        QString stoppedBecause;  ///< empty: left to run
        QString error;
        bool timeOut;
    } rows[] = {
        {"silent past the silence time-out", {}, QStringLiteral("The server did not answer for 0.3 seconds"), true},
        {"stopped by its owner", QStringLiteral("Sync cancelled"), QStringLiteral("Sync cancelled"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        BackendRequest request;
        request.url = tableUrl(silent, QStringLiteral("rest/v1/velmoraviewer_settings"));
        std::unique_ptr<QNetworkReply> reply(startRequest(m_network, silent, request));
        if (!row.stoppedBecause.isEmpty()) stopReply(*reply, row.stoppedBecause);
        ASSERT_TRUE(test::waitUntil([&] { return reply->isFinished(); }));
        const BackendReply answer = readReply(*reply);
        EXPECT_TRUE(answer.isTransportFailure());
        EXPECT_EQ(answer.transportError.toStdString(), row.error.toStdString());
        EXPECT_EQ(answer.failure == TransportFailure::timedOut, row.timeOut);
    }
}

namespace {

/// A reply that has ended as the network layer reports a failure: its error, in the words given, after the head of
/// an answer with `status` or before any.
class EndedReply : public QNetworkReply {
public:
    EndedReply(NetworkError error, const QString& words, std::optional<int> status) {
        setOpenMode(QIODevice::ReadOnly);
        if (status) setAttribute(QNetworkRequest::HttpStatusCodeAttribute, *status);
        setError(error, words);
        setFinished(true);
    }
    void abort() override {}

protected:
    qint64 readData(char*, qint64) override { return -1; }
};

}  // namespace

// A transport failure's kind is known by the network layer's error, whatever words it gives: they are in the language
// of the system, or none. Words that read like a time-out tell nothing.
TEST(BackendTransportFailures, AreKnownByTheirErrorWhateverTheirWords) {
    const struct Row {
        const char* label;
        QNetworkReply::NetworkError error;
        const char* words;
        std::optional<int> status;
        TransportFailure failure;
    } rows[] = {
        {"a time-out, in German", QNetworkReply::TimeoutError, "Zeitüberschreitung bei der Netzwerkoperation",
         std::nullopt, TransportFailure::timedOut},
        {"a proxy's time-out, without words", QNetworkReply::ProxyTimeoutError, "", std::nullopt,
         TransportFailure::timedOut},
        {"closed after the answer began, in French", QNetworkReply::RemoteHostClosedError,
         "L'hôte distant a fermé la connexion", 200, TransportFailure::cut},
        {"refused, in a time-out's words", QNetworkReply::ConnectionRefusedError, "Socket operation timed out",
         std::nullopt, TransportFailure::other},
        {"closed before any answer, in a time-out's words", QNetworkReply::RemoteHostClosedError,
         "Connection timed out", std::nullopt, TransportFailure::other},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EndedReply ended(row.error, QString::fromUtf8(row.words), row.status);
        const BackendReply reply = readReply(ended);
        ASSERT_TRUE(reply.isTransportFailure());
        EXPECT_EQ(reply.failure, row.failure);
        const auto checked = checkStatus(reply, QStringLiteral("SettingsSync"));
        ASSERT_FALSE(checked);
        EXPECT_EQ(transportFailureOf(checked.error()), row.failure);
    }
}

TEST_F(BackendRequestTest, RefusedConnectionIsATransportFailureAtOnce) {
    const BackendConfig config = configFor(QStringLiteral("http://127.0.0.1:%1").arg(test::closedPort()));
    BackendRequest request;
    request.url = tableUrl(config, QStringLiteral("rest/v1/app_releases"));
    // A deadline far beyond the suite's patience: a request that waited for it would never finish here.
    request.deadline = std::chrono::hours(1);
    auto task = send(m_network, config, request);
    ASSERT_TRUE(test::finish(task));
    const BackendReply reply = test::resultOf(task);
    EXPECT_TRUE(reply.isTransportFailure());
    EXPECT_FALSE(reply.transportError.isEmpty());
    EXPECT_FALSE(checkStatus(reply, QStringLiteral("SettingsSync")).has_value());
    EXPECT_EQ(checkStatus(reply, QStringLiteral("SettingsSync")).error().domain, QStringLiteral("Network"));
    EXPECT_FALSE(checkStrict(reply, QStringLiteral("Feedback")).has_value());
    EXPECT_FALSE(checkTolerant(reply));
}

TEST_F(BackendRequestTest, HeadersGoInTheirFixedOrderWithoutCookies) {
    BackendRequest request;
    request.method = "POST";
    request.url = storageUrl(config(), QStringLiteral("velmoraviewer-assets"), QStringLiteral("music/song.mp3"));
    request.bearer = "user-access-token";
    request.contentType = "audio/mpeg";
    request.prefer = "return=minimal";
    request.upsert = true;
    request.body = "bytes";
    // A cookie handed out by one answer must not come back with the next request.
    roundTrip(httpAnswer(200, "{}").replace("Content-Type", "Set-Cookie: session=abc\r\nContent-Type"), request);
    roundTrip(httpAnswer(200, "{}"), request);
    ASSERT_EQ(m_server.requests().size(), 2);
    const auto& sent = m_server.requests().last();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.target, "/storage/v1/object/velmoraviewer-assets/music/song.mp3");
    EXPECT_EQ(sent.header("apikey"), config().publishableKey);
    EXPECT_EQ(sent.header("Authorization"), "Bearer user-access-token");
    EXPECT_EQ(sent.header("x-upsert"), "true");
    EXPECT_EQ(sent.body, "bytes");
    const int order[] = {sent.headerIndex("apikey"), sent.headerIndex("Authorization"),
                         sent.headerIndex("Content-Type"), sent.headerIndex("Prefer"), sent.headerIndex("x-upsert")};
    for (int i = 1; i < 5; ++i) EXPECT_LT(order[i - 1], order[i]) << "header " << i;
    EXPECT_FALSE(sent.hasHeader("Cookie"));
}

TEST(BackendAddresses, TableStorageAndAuthAddresses) {
    const BackendConfig config = configFor(QStringLiteral("https://backend.example.test"));
    EXPECT_EQ(tableUrl(config, QStringLiteral("rest/v1/profiles"),
                       {{QStringLiteral("id"), QStringLiteral("eq.4C1F-x y")},
                        {QStringLiteral("select"), QStringLiteral("id,first_name,last_name,email,company")}})
                  .toEncoded(),
              "https://backend.example.test/rest/v1/profiles?id=eq.4C1F-x%20y&select=id,first_name,last_name,email,"
              "company");
    // Empty key parts are dropped; characters a path may not hold are encoded inside their part.
    EXPECT_EQ(storageUrl(config, QStringLiteral("velmoraviewer-assets"), QStringLiteral("/rooms//Living room#2.jpg"))
                  .toEncoded(),
              "https://backend.example.test/storage/v1/object/velmoraviewer-assets/rooms/Living%20room%232.jpg");
    const auto auth = authUrl(config, QStringLiteral("token?grant_type=password"));
    ASSERT_TRUE(auth.has_value());
    EXPECT_EQ(auth->toEncoded(), "https://backend.example.test/auth/v1/token?grant_type=password");
    EXPECT_FALSE(authUrl(configFor(QStringLiteral("https://bad host")), QStringLiteral("signup")).has_value());
}

// Passwords and tokens go only over https, or in plain http to this computer (the local stand-in). Any other
// address is refused with a sentence that says so, and a request to it never leaves the computer.
TEST(BackendAddresses, HttpsOrThisComputerOnly) {
    const struct Row {
        const char* address;
        bool allowed;
    } rows[] = {
        {"https://backend.example.test", true},
        {"https://backend.example.test:8443/base", true},
        {"HTTPS://Backend.Example.Test", true},
        {"http://127.0.0.1:8787", true},
        {"http://127.1.2.3", true},
        {"http://[::1]:8787", true},
        {"http://localhost:8787", true},
        {"http://LOCALHOST", true},
        {"http://backend.example.test", false},
        {"http://192.168.1.20:8787", false},
        {"http://10.0.0.1", false},
        {"http://[::ffff:192.168.1.20]", false},
        {"http://localhost.example.test", false},
        {"http://127.0.0.1.example.test", false},
        {"ftp://backend.example.test", false},
        {"https://", false},
        {"backend.example.test", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.address);
        const QString address = QString::fromLatin1(row.address);
        EXPECT_EQ(isSecureAddress(QUrl(address, QUrl::StrictMode)), row.allowed);
        const auto refused = addressRefusal(QStringLiteral("backend"), address);
        EXPECT_EQ(!refused.has_value(), row.allowed);
        if (refused) {
            EXPECT_EQ(*refused, QStringLiteral("The backend address must begin with https:// (plain http:// is only "
                                               "for this computer): ") +
                                    address);
        }
    }

    // Refused before any connection or name lookup: a host that does not exist answers with the refusal.
    const BackendConfig config = configFor(QStringLiteral("http://backend.example.invalid"));
    ASSERT_TRUE(config.refusal().has_value());
    QNetworkAccessManager network;
    BackendRequest request;
    request.url = tableUrl(config, QStringLiteral("rest/v1/velmoraviewer_settings"));
    auto task = send(network, config, request);
    ASSERT_TRUE(test::finish(task));
    const BackendReply reply = test::resultOf(task);
    EXPECT_TRUE(reply.isTransportFailure());
    EXPECT_EQ(reply.transportError, *config.refusal());
    EXPECT_FALSE(configFor(QStringLiteral("https://bad host")).refusal().has_value()) << "a bad address, told as such";
}

class BackendConfigTest : public test::IsolatedTest {};

TEST_F(BackendConfigTest, EnvironmentThenPreferencesThenDefaults) {
    platform::Preferences prefs(root() + QStringLiteral("/prefs.ini"));
    QProcessEnvironment env;
    BackendConfig config = BackendConfig::resolve(prefs, env);
    EXPECT_EQ(config.baseUrl, QString::fromLatin1(BackendConfig::kDefaultBaseUrl));
    EXPECT_EQ(config.publishableKey, QByteArray(BackendConfig::kDefaultPublishableKey));
    EXPECT_EQ(config.publishableKey.size(), 46);
    EXPECT_EQ(config.resetPageUrl, config.baseUrl + QStringLiteral("/reset-password"));

    prefs.setValue(QStringLiteral("vmv.backend.url"), QStringLiteral("https://prefs.example.test//"));
    prefs.setValue(QStringLiteral("vmv.backend.publishableKey"), QStringLiteral("prefs-key"));
    config = BackendConfig::resolve(prefs, env);
    EXPECT_EQ(config.baseUrl, QStringLiteral("https://prefs.example.test"));
    EXPECT_EQ(config.publishableKey, "prefs-key");

    env.insert(QStringLiteral("CORVANE_BACKEND_URL"), QStringLiteral("http://127.0.0.1:9999/"));
    env.insert(QStringLiteral("CORVANE_BACKEND_KEY"), QStringLiteral("env-key"));
    env.insert(QStringLiteral("CORVANE_RESET_PAGE_URL"), QStringLiteral("https://site.example.test/reset"));
    config = BackendConfig::resolve(prefs, env);
    EXPECT_EQ(config.baseUrl, QStringLiteral("http://127.0.0.1:9999"));
    EXPECT_EQ(config.publishableKey, "env-key");
    EXPECT_EQ(config.resetPageUrl, QStringLiteral("https://site.example.test/reset"));

    env.insert(QStringLiteral("CORVANE_BACKEND_KEY"), QString());  // empty counts as unset
    EXPECT_EQ(BackendConfig::resolve(prefs, env).publishableKey, "prefs-key");
}

TEST(TextRules, CharactersAndTrimming) {
    EXPECT_EQ(firstCharacters(QStringLiteral("abc"), 5), QStringLiteral("abc"));
    EXPECT_EQ(firstCharacters(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    // "e" + combining acute is one character.
    EXPECT_EQ(firstCharacters(QStringLiteral("e\u0301e\u0301e\u0301"), 2), QStringLiteral("e\u0301e\u0301"));
    EXPECT_EQ(characterCount(QStringLiteral("👍🏽👍🏽 ")), 3);
    EXPECT_EQ(trimSpacesAndTabs(QStringLiteral(" \t Ann \n\t ")), QStringLiteral("Ann \n"));
    EXPECT_FALSE(strictUtf8(QByteArray("\xc3\x28", 2)).has_value());
    EXPECT_EQ(strictUtf8("plain").value_or(QString()), QStringLiteral("plain"));
}
