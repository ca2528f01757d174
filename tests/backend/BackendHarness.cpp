/*
 * Runs a real server inside the test process and speaks to it in two ways: whole requests through
 * QNetworkAccessManager, and hand-written bytes through a bare socket. The waits spin a local
 * event loop instead of blocking, so the server can work in the meantime, and they end after
 * kPatienceMs at the latest. The fixture's request helpers build headers and a body and pass them
 * to send(), which turns the outcome into a Reply. Restarting the server keeps the data folder and
 * the test's clock.
 */
#include "BackendHarness.h"

#include "support/EventWaits.h"

#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>

namespace corvane::backend::test {

RawConnection::RawConnection(quint16 port) {
    m_socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    // The handshake needs no event loop: the listening socket's backlog completes it.
    m_socket.waitForConnected(corvane::test::kPatienceMs);
}

// The flush hands the bytes to the system at once, without waiting for a pass of the event loop.
void RawConnection::send(const QByteArray& bytes) {
    m_socket.write(bytes);
    m_socket.flush();
}

// `count` is a total over the connection's life, since m_received is never cleared: after a 100
// has been read, waiting for the 200 that follows takes a count of 2. A blank line inside a body
// counts as well.
QByteArray RawConnection::waitForHeads(int count) {
    QEventLoop loop;
    QTimer timeout;
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    timeout.start(corvane::test::kPatienceMs);
    const auto check = [&] {
        m_received += m_socket.readAll();
        if (m_received.count("\r\n\r\n") >= count) loop.quit();
    };
    QObject::connect(&m_socket, &QTcpSocket::readyRead, &loop, check);
    QObject::connect(&m_socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    // Bytes that arrived before the connects raise no new signal, so they are looked at by hand
    // first.
    check();
    // A quit() before exec() has no effect, so the count is tested again. A socket already closed
    // would never emit disconnected and would sit out the whole timeout.
    if (m_received.count("\r\n\r\n") < count && m_socket.state() != QAbstractSocket::UnconnectedState) loop.exec();
    return m_received;
}

QByteArray RawConnection::waitForClose() {
    QEventLoop loop;
    QTimer::singleShot(corvane::test::kPatienceMs, &loop, &QEventLoop::quit);
    QObject::connect(&m_socket, &QTcpSocket::readyRead, &loop, [&] { m_received += m_socket.readAll(); });
    QObject::connect(&m_socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    if (m_socket.state() != QAbstractSocket::UnconnectedState) loop.exec();
    // Picks up what was buffered before the connects, or when the loop was skipped because the
    // peer had already closed.
    m_received += m_socket.readAll();
    return m_received;
}

QList<int> statuses(const QByteArray& answer) {
    QList<int> out;
    // The three digits start 9 characters in, after "HTTP/1.1 ". A 100 followed by a 200 on one
    // connection gives {100, 200}.
    for (qsizetype at = answer.indexOf("HTTP/1.1 "); at >= 0; at = answer.indexOf("HTTP/1.1 ", at + 1))
        out.append(answer.mid(at + 9, 3).toInt());
    return out;
}

// A body that is not JSON, or is an array, gives an empty object; array() mirrors this.
QJsonObject Reply::object() const { return QJsonDocument::fromJson(body).object(); }
QJsonArray Reply::array() const { return QJsonDocument::fromJson(body).array(); }

// Missing fields come out as empty strings, which is what signUp() checks for.
Account accountOf(const QJsonObject& session) {
    return Account{session.value(QStringLiteral("user")).toObject().value(QStringLiteral("id")).toString(),
                   session.value(QStringLiteral("access_token")).toString().toLatin1(),
                   session.value(QStringLiteral("refresh_token")).toString().toLatin1()};
}

void BackendTest::SetUp() {
    m_dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_dir->isValid());
    // Set before startServer(), because the server's clock reads m_now.
    m_now = QDateTime::currentSecsSinceEpoch();
    m_network = std::make_unique<QNetworkAccessManager>();
    startServer();
}

// The server goes here and not in the destructor: a derived fixture's fields, such as a clock its
// limits refer to, are destroyed before this class's own. The folder outlives both.
void BackendTest::TearDown() {
    m_network.reset();
    m_server.reset();
}

QString BackendTest::dataDir() const { return m_dir->filePath(QStringLiteral("data")); }

void BackendTest::startServer(bool confirmSignups, const HttpLimits& limits, const QString& faultsFile) {
    // The old server must be gone before the new one opens the same data folder; assigning over it
    // below would have both alive at once.
    m_server.reset();
    BackendConfig config;
    config.dataDir = dataDir();
    config.anonKey = kKey;
    config.confirmSignups = confirmSignups;
    config.http = limits;
    config.faultsFile = faultsFile;
    // Reads the field at each call, so advanceClock() takes effect without a restart.
    config.clock = [this] { return m_now; };
    auto started = BackendServer::start(config, 0);
    ASSERT_TRUE(started.has_value()) << started.error().toStdString();
    m_server = std::move(*started);
}

// A status of 0 means no HTTP answer came, whether the connection failed or the wait ran out;
// error tells which.
Reply BackendTest::send(const QByteArray& method, const QString& target, const QByteArray& body, const Headers& headers,
                        const QByteArray& apikey) {
    QNetworkRequest request(QUrl(m_server->baseUrl() + target));
    if (!apikey.isEmpty()) request.setRawHeader("apikey", apikey);
    // Applied after the key, so an "apikey" entry in `headers` replaces the argument.
    for (const auto& [name, value] : headers) request.setRawHeader(name, value);
    QNetworkReply* reply = m_network->sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(corvane::test::kPatienceMs, &loop, &QEventLoop::quit);
    loop.exec();
    Reply out;
    if (reply->isFinished()) {
        out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        out.contentType = reply->rawHeader("Content-Type");
        out.body = reply->readAll();
        out.error = reply->error();
        for (const auto& [name, value] : reply->rawHeaderPairs()) out.headers[name.toLower()] = value;
    } else {
        out.error = QNetworkReply::TimeoutError;  // no answer within the wait
    }
    reply->deleteLater();
    return out;
}

Headers BackendTest::authHeaders(const Auth& auth) const {
    // `none` wins over a bearer; an empty bearer alone means the publishable key.
    if (auth.none) return {};
    return {{"Authorization", "Bearer " + (auth.bearer.isEmpty() ? QByteArray(kKey) : auth.bearer)}};
}

Reply BackendTest::get(const QString& target, const Auth& auth) { return send("GET", target, {}, authHeaders(auth)); }

Reply BackendTest::postJson(const QString& target, const QJsonValue& body, const Auth& auth, const QByteArray& prefer) {
    Headers headers = authHeaders(auth);
    headers["Content-Type"] = "application/json";
    if (!prefer.isEmpty()) headers["Prefer"] = prefer;
    // Anything but an array is sent as an object, so a string or null goes out as {}.
    const QByteArray bytes = body.isArray() ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                                            : QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    return send("POST", target, bytes, headers);
}

Reply BackendTest::upload(const QString& target, const QByteArray& bytes, const Auth& auth, bool upsert,
                          const QByteArray& method, const QByteArray& contentType) {
    Headers headers = authHeaders(auth);
    headers["Content-Type"] = contentType;
    if (upsert) headers["x-upsert"] = "true";
    return send(method, target, bytes, headers);
}

// Sends no Authorization header, just the apikey that send() adds by default. `path` may carry a
// query, as in signIn().
Reply BackendTest::auth(const QString& path, const QJsonObject& body) {
    return send("POST", QStringLiteral("/auth/v1/") + path, QJsonDocument(body).toJson(QJsonDocument::Compact),
                {{"Content-Type", "application/json"}});
}

Account BackendTest::signUp(const QString& email, const QString& password) {
    const Reply r = auth(QStringLiteral("signup"),
                         {{QStringLiteral("email"), email},
                          {QStringLiteral("password"), password},
                          {QStringLiteral("data"), QJsonObject{{QStringLiteral("first_name"), QStringLiteral("Ann")},
                                                               {QStringLiteral("last_name"), QString()},
                                                               {QStringLiteral("company"), QString()}}}});
    // EXPECT, not ASSERT, because ASSERT needs a void function. After a failure the caller still
    // gets an account, possibly with empty fields.
    EXPECT_EQ(r.status, 200) << r.body.toStdString();
    const Account a = accountOf(r.object());
    EXPECT_FALSE(a.id.isEmpty());
    EXPECT_FALSE(a.accessToken.isEmpty());
    return a;
}

Account BackendTest::signIn(const QString& email, const QString& password) {
    const Reply r = auth(QStringLiteral("token?grant_type=password"),
                         {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}});
    EXPECT_EQ(r.status, 200) << r.body.toStdString();
    return accountOf(r.object());
}

int BackendTest::rawStatus(const QByteArray& raw) {
    RawConnection connection(m_server->port());
    connection.send(raw);
    // Waits for one head, so a request that expects 100-continue may report the interim 100.
    const QList<int> answered = statuses(connection.waitForHeads(1));
    return answered.isEmpty() ? 0 : answered.first();
}

}  // namespace corvane::backend::test
