#pragma once
// Shared fixture of the backend tests: a server running in-process on 127.0.0.1 (a free port, its own
// data folder, a clock the test can move), and small clients that speak to it over real HTTP the way
// the application does.

#include "core/BackendServer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <cstdint>
#include <map>
#include <memory>

namespace corvane::backend::test {

struct Reply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
    /// The answer's header fields, names lower-cased.
    std::map<QByteArray, QByteArray> headers;
    /// What the client made of the exchange: NoError for any HTTP answer that came whole.
    QNetworkReply::NetworkError error = QNetworkReply::NoError;

    QJsonObject object() const;
    QJsonArray array() const;
};

struct Account {
    QString id;
    QByteArray accessToken;
    QByteArray refreshToken;
};

/// How a request is authorised: the publishable key as bearer (what the application sends to tables
/// and storage), a user's access token, or no "Authorization" header at all.
struct Auth {
    QByteArray bearer;  ///< empty: the publishable key
    bool none = false;

    static Auth anon() { return {}; }
    static Auth user(const Account& a) { return {a.accessToken, false}; }
    static Auth omitted() { return {{}, true}; }
};

using Headers = std::map<QByteArray, QByteArray>;

/// One connection that sends raw bytes and collects what comes back, for exchanges no client library
/// would make (a body announced but never sent, bodies in chunks, "Expect: 100-continue", a client that
/// stops reading).
class RawConnection {
public:
    explicit RawConnection(quint16 port);

    void send(const QByteArray& bytes);
    /// All received so far, once it holds `count` response heads (or the connection closed, or the test's
    /// patience ran out).
    QByteArray waitForHeads(int count);
    /// All received until the server closes the connection (or the test's patience ran out).
    QByteArray waitForClose();
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    QTcpSocket& socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

/// The status codes of the response heads in `answer`, in order.
QList<int> statuses(const QByteArray& answer);

class BackendTest : public ::testing::Test {
public:
    static constexpr const char* kKey = "cvpk_test_0123456789abcdefghijklmnopqrstuv";

protected:
    void SetUp() override;
    void TearDown() override;

    /// (Re)starts the server with the given sign-up mode, limits and faults file; the data folder is kept.
    void startServer(bool confirmSignups = false, const HttpLimits& limits = {}, const QString& faultsFile = {});
    void stopServer() { m_server.reset(); }
    QString dataDir() const;

    /// One request over HTTP. `apikey` is sent as the "apikey" header unless empty.
    Reply send(const QByteArray& method, const QString& target, const QByteArray& body = {},
               const Headers& headers = {}, const QByteArray& apikey = kKey);
    /// A table or storage request with the application's headers.
    Reply get(const QString& target, const Auth& auth = Auth::anon());
    Reply postJson(const QString& target, const QJsonValue& body, const Auth& auth = Auth::anon(),
                   const QByteArray& prefer = "return=minimal");
    Reply upload(const QString& target, const QByteArray& bytes, const Auth& auth, bool upsert = true,
                 const QByteArray& method = "POST", const QByteArray& contentType = "application/octet-stream");
    /// POST to "/auth/v1/<path>" with a JSON body.
    Reply auth(const QString& path, const QJsonObject& body);

    /// Signs up (immediate mode) and returns the tokens; fails the test when it cannot.
    Account signUp(const QString& email, const QString& password = QStringLiteral("correct horse"));
    Account signIn(const QString& email, const QString& password = QStringLiteral("correct horse"));

    /// Sends `raw` bytes as one request on a fresh connection and returns the status code (0 on no answer).
    int rawStatus(const QByteArray& raw);

    /// Moves the server's clock forward.
    void advanceClock(std::int64_t seconds) { m_now += seconds; }
    BackendServer& server() { return *m_server; }

private:
    Headers authHeaders(const Auth& auth) const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<BackendServer> m_server;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::int64_t m_now = 0;
};

/// The account of a session answer ("access_token", "refresh_token", "user"."id").
Account accountOf(const QJsonObject& session);

}  // namespace corvane::backend::test
