#include "core/HttpServer.h"

#include "core/HttpConnection.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace corvane::backend {

namespace {

/// Files kept free of connections: the database's connections (two files each: the workers' and the
/// streamed downloads' own), the parts of form uploads and the process's own.
constexpr std::int64_t kReservedFiles = 128;
/// How often a paused listener (after a failed accept) tries again.
constexpr int kAcceptRetryMs = 200;

const QByteArray& busyAnswer() {
    static const QByteArray body =
        R"({"statusCode":"503","error":"Service Unavailable","message":"The server is busy; try again shortly."})";
    static const QByteArray answer =
        "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
        "Retry-After: 1\r\nContent-Length: " +
        QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    return answer;
}

}  // namespace

/// The listening socket: hands each accepted descriptor to the server as it comes, so that nothing waits
/// in a queue of pending connections.
class Listener : public QTcpServer {
public:
    Listener(std::function<void(qintptr)> take, QObject* parent) : QTcpServer(parent), m_take(std::move(take)) {}

protected:
    void incomingConnection(qintptr descriptor) override { m_take(descriptor); }

private:
    std::function<void(qintptr)> m_take;
};

ConnectionCapacity connectionCapacity(std::int64_t openFileLimit, int maxConnections) {
    const std::int64_t usable = std::max<std::int64_t>(openFileLimit - kReservedFiles, 2);
    const std::int64_t spooled = std::clamp<std::int64_t>(usable / 8, 1, 64);
    const std::int64_t connections = std::clamp<std::int64_t>(usable - spooled, 1, std::max(maxConnections, 1));
    return {int(connections), int(spooled)};
}

std::int64_t openFileLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1 << 20;
    return std::int64_t(limit.rlim_cur);
}

SpoolFile::~SpoolFile() {
    QFile::remove(m_path);
    if (m_release) m_release();
}

HttpServer::HttpServer(Handler handler, PolicyFor policy, QString spoolDir, HttpLimits limits, QObject* parent)
    : QObject(parent),
      m_handler(std::move(handler)),
      m_policy(std::move(policy)),
      m_spoolDir(std::move(spoolDir)),
      m_limits(limits),
      m_capacity(connectionCapacity(openFileLimit(), limits.maxConnections)) {
    // Only this server writes there, and a body outlives its request only when the server was killed.
    QDir spool(m_spoolDir);
    spool.mkpath(QStringLiteral("."));
    for (const QString& name : spool.entryList(QDir::Files | QDir::Hidden)) spool.remove(name);

    m_general.setMaxThreadCount(std::max(1, limits.workers));
    m_hashing.setMaxThreadCount(std::max(1, limits.hashingWorkers));
    m_clock.start();
    const int shortest =
        std::min({limits.headTimeoutMs, limits.idleTimeoutMs, limits.bodyWindowMs, limits.writeTimeoutMs});
    m_sweep.setInterval(std::clamp(shortest / 4, 10, 500));
    connect(&m_sweep, &QTimer::timeout, this, &HttpServer::sweep);
    m_sweep.start();
}

HttpServer::~HttpServer() {
    m_stopping = true;
    delete m_listener;
    m_listener = nullptr;
    // Connections go first (their sockets close); answers still being made are then awaited, so no worker
    // outlives the handler it calls. What they post back here is dropped with this object.
    qDeleteAll(findChildren<HttpConnection*>(Qt::FindDirectChildrenOnly));
    m_connections.clear();
    m_general.waitForDone();
    m_hashing.waitForDone();
}

QByteArray HttpServer::dateField() const {
    return httpDate(m_wallClock ? m_wallClock() : QDateTime::currentSecsSinceEpoch());
}

std::optional<quint16> HttpServer::listenLocal(quint16 port) {
    auto* listener = new Listener([this](qintptr descriptor) { take(descriptor); }, this);
    listener->setListenBacklogSize(512);  // a burst of connections waits in the kernel, not refused by it
    if (!listener->listen(QHostAddress::LocalHost, port)) {
        delete listener;
        return std::nullopt;
    }
    m_listener = listener;
    // A failed accept (out of files after all) pauses the listener; it tries again a little later instead
    // of being woken over and over by the same waiting connection.
    connect(listener, &QTcpServer::acceptError, this, [this] {
        QTimer::singleShot(kAcceptRetryMs, this, [this] {
            if (m_listener) m_listener->resumeAccepting();
        });
    });
    return listener->serverPort();
}

void HttpServer::take(qintptr descriptor) {
    if (qsizetype(m_connections.size()) >= m_capacity.connections) {
        if (m_waiting.empty()) {
            // Every connection is busy with a request: answered at once and closed, without a socket object.
            // What the client sent already is read first, so that closing resets nothing it still reads.
            char sink[4096];
            for (int i = 0; i < 16 && ::recv(int(descriptor), sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
            }
            const QByteArray& answer = busyAnswer();
            (void)::send(int(descriptor), answer.constData(), size_t(answer.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
            ::shutdown(int(descriptor), SHUT_WR);
            ::close(int(descriptor));
            return;
        }
        m_waiting.front()->evict();
    }
    auto* socket = new QTcpSocket();
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        ::close(int(descriptor));
        return;
    }
    new HttpConnection(socket, *this, ++m_lastId);
}

void HttpServer::add(HttpConnection* connection) { m_connections.emplace(connection->id(), connection); }

void HttpServer::remove(HttpConnection* connection) {
    if (m_stopping) return;
    setWaiting(connection, false);
    m_connections.erase(connection->id());
}

void HttpServer::setWaiting(HttpConnection* connection, bool waiting) {
    const auto it = m_waitingAt.find(connection);
    if (waiting == (it != m_waitingAt.end())) return;
    if (waiting) {
        m_waitingAt.emplace(connection, m_waiting.insert(m_waiting.end(), connection));
    } else {
        m_waiting.erase(it->second);
        m_waitingAt.erase(it);
    }
}

void HttpServer::sweep() {
    const qint64 at = now();
    std::vector<HttpConnection*> due;
    for (const auto& [id, connection] : m_connections)
        if (connection->deadline() <= at) due.push_back(connection);
    for (HttpConnection* connection : due)
        if (find(connection->id()) == connection) connection->deadlinePassed(at);
}

std::shared_ptr<SpoolFile> HttpServer::openSpool() {
    if (m_spooling->fetch_add(1) >= m_capacity.spooledBodies) {
        m_spooling->fetch_sub(1);
        return nullptr;
    }
    auto release = [counter = m_spooling] { counter->fetch_sub(1); };
    QTemporaryFile file(m_spoolDir + QStringLiteral("/upload-XXXXXX"));
    file.setAutoRemove(false);
    if (!file.open()) {
        release();
        return nullptr;
    }
    return std::make_shared<SpoolFile>(file.fileName(), std::move(release));
}

HttpConnection* HttpServer::find(quint64 id) const {
    const auto it = m_connections.find(id);
    return it == m_connections.end() ? nullptr : it->second;
}

void HttpServer::post(quint64 id, std::function<void(HttpConnection&)> call) {
    // Runs on a worker: the call is queued to this object, which outlives every worker (see the
    // destructor), and finds the connection only if it is still open by then.
    QMetaObject::invokeMethod(
        this,
        [this, id, call = std::move(call)] {
            if (HttpConnection* connection = find(id)) call(*connection);
        },
        Qt::QueuedConnection);
}

void HttpServer::dispatch(const HttpConnection& connection, Request request, Lane lane) {
    QThreadPool& pool = lane == Lane::hashing ? m_hashing : m_general;
    pool.start([this, id = connection.id(), request = std::move(request)]() mutable {
        Response response;
        try {
            response = m_handler(request);
        } catch (...) {
            response = Response::json(500, QJsonObject{{QStringLiteral("message"), QStringLiteral("Internal error")}});
        }
        request = Request();  // a spooled body goes as soon as it has been handled
        post(id, [response = std::move(response)](HttpConnection& c) { c.answer(response); });
    });
}

void HttpServer::fetch(const HttpConnection& connection, std::shared_ptr<BodySource> source, std::int64_t offset,
                       std::int64_t maxBytes) {
    m_general.start([this, id = connection.id(), source = std::move(source), offset, maxBytes] {
        std::optional<QByteArray> piece;
        try {
            piece = source->read(offset, maxBytes);
        } catch (...) {
        }
        post(id, [piece = std::move(piece)](HttpConnection& c) { c.pieceArrived(piece); });
    });
}

}  // namespace corvane::backend
