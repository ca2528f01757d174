#pragma once
// A tiny HTTP server for fault tests: listens on 127.0.0.1, records every request it receives (method,
// target, headers in order, body) and answers each with the next canned byte string from its script,
// then closes the connection. With an empty script it answers `fallback`; in hold mode it answers only
// when told to.
// Header-only so that every test program can use it; lives on the thread that created it.

#include "services/BackendConfig.h"
#include "support/EventWaits.h"

#include <QFuture>

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <deque>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace corvane::test {

struct ReceivedRequest {
    QByteArray method;
    QByteArray target;
    QList<QPair<QByteArray, QByteArray>> headers;  ///< in the order sent, names as sent
    QByteArray body;

    /// The value of the header named `name` (case-insensitive); empty when absent.
    QByteArray header(const QByteArray& name) const {
        for (const auto& [key, value] : headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
        return {};
    }
    bool hasHeader(const QByteArray& name) const {
        for (const auto& entry : headers)
            if (entry.first.compare(name, Qt::CaseInsensitive) == 0) return true;
        return false;
    }
    /// Position of the header in the request, -1 when absent.
    int headerIndex(const QByteArray& name) const {
        for (int i = 0; i < headers.size(); ++i)
            if (headers[i].first.compare(name, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
};

/// The publishable key the client tests send.
inline constexpr const char* kTestPublishableKey = "cv_publishable_testkey_0000000000000000000000";

/// A client configuration for the backend at `baseUrl`, with the tests' publishable key.
inline services::BackendConfig configFor(const QString& baseUrl) {
    services::BackendConfig config;
    config.baseUrl = baseUrl;
    config.publishableKey = kTestPublishableKey;
    return config;
}

/// A complete HTTP/1.1 answer with the given status and body.
inline QByteArray httpAnswer(int status, const QByteArray& body = {},
                             const QByteArray& contentType = "application/json") {
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + " Status\r\n";
    if (!contentType.isEmpty()) out += "Content-Type: " + contentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return out;
}

class ScriptedServer : public QObject {
public:
    ScriptedServer() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) accept(socket);
        });
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    quint16 port() const { return m_server.serverPort(); }

    /// Adds the answers to the end of the script.
    void script(std::initializer_list<QByteArray> answers) { m_script.insert(m_script.end(), answers); }
    void setFallback(const QByteArray& answer) { m_fallback = answer; }
    /// Holds the answers back (requests stay in flight) until answerHeld().
    void setHold(bool hold) { m_hold = hold; }
    /// Answers the requests held so far, in the order they came, with the next answers of the script.
    void answerHeld() {
        for (const QPointer<QTcpSocket>& socket : std::exchange(m_held, {}))
            if (socket) answer(socket);
    }

    /// Answers every request with `method` whose target starts with `target` by what `answer` makes of it, at
    /// once, never held and apart from the script; those requests are kept in routed(), not in requests().
    void route(const QByteArray& method, const QByteArray& target,
               std::function<QByteArray(const ReceivedRequest&)> answer) {
        m_routes.push_back({method, target, std::move(answer)});
    }
    const QList<ReceivedRequest>& routed() const { return m_routed; }

    const QList<ReceivedRequest>& requests() const { return m_requests; }
    /// Runs `then` as the `count`-th request (of requests()) arrives, once held or answered: for a test whose
    /// client waits for its answers on this very thread.
    void whenRequests(qsizetype count, std::function<void()> then) { m_triggers.push_back({count, std::move(then)}); }
    /// Spins the event loop until `count` requests have arrived or `timeoutMs` has passed.
    bool waitForRequests(int count, int timeoutMs = kPatienceMs) {
        return waitUntil([&] { return m_requests.size() >= count; }, timeoutMs);
    }

private:
    void accept(QTcpSocket* socket) {
        socket->setParent(this);
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            ReceivedRequest request;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.target = first.value(1);
            qsizetype length = 0;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon < 0) continue;
                const QByteArray name = line.left(colon).trimmed();
                const QByteArray value = line.mid(colon + 1).trimmed();
                request.headers.append({name, value});
                if (name.compare("content-length", Qt::CaseInsensitive) == 0) length = value.toLongLong();
            }
            if (buffer->size() < end + 4 + length) return;  // the body is still coming
            request.body = buffer->mid(end + 4, length);
            buffer->clear();
            for (const Route& route : m_routes)
                if (request.method == route.method && request.target.startsWith(route.target)) {
                    m_routed.append(request);
                    socket->write(route.answer(request));
                    socket->disconnectFromHost();
                    return;
                }
            m_requests.append(request);
            if (m_hold)
                m_held.push_back(socket);
            else
                answer(socket);
            for (auto& [count, then] : m_triggers)
                if (then && m_requests.size() >= count) std::exchange(then, nullptr)();
        });
    }

    void answer(QTcpSocket* socket) {
        QByteArray answer = m_fallback;
        if (!m_script.empty()) {
            answer = m_script.front();
            m_script.pop_front();
        }
        socket->write(answer);
        socket->disconnectFromHost();
    }

    struct Route {
        QByteArray method;
        QByteArray target;
        std::function<QByteArray(const ReceivedRequest&)> answer;
    };

    QTcpServer m_server;
    std::vector<Route> m_routes;
    std::vector<std::pair<qsizetype, std::function<void()>>> m_triggers;
    QList<ReceivedRequest> m_routed;
    std::deque<QByteArray> m_script;
    QByteArray m_fallback = httpAnswer(200, "{}");
    bool m_hold = false;
    std::vector<QPointer<QTcpSocket>> m_held;
    QList<ReceivedRequest> m_requests;
};

/// Runs the event loop until `task` has finished (or `timeoutMs` passed); true when it finished.
template <class T>
bool finish(const QFuture<T>& task, int timeoutMs = kPatienceMs) {
    return waitUntil([&] { return task.isFinished(); }, timeoutMs);
}

/// The value of a finished task.
template <class T>
T resultOf(const QFuture<T>& task) {
    return task.result();
}

/// A port on 127.0.0.1 where nothing listens: a connection there is refused at once.
inline quint16 closedPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

}  // namespace corvane::test
