#pragma once
// The HTTP/1.1 side of the backend: listens on 127.0.0.1 only, reads each request off its connection on
// this thread's event loop, holds its body to the limit its route allows (asked of `PolicyFor` from the
// head, before any of the body is read), and hands the whole request to `Handler` on a worker thread, so
// that no request's work (hashing, parsing, database) ever stalls the event loop. Answers come back to the
// event loop and are written there; a streamed body is read on the workers a piece at a time, as fast as
// the client takes it.
//
// Connections are held to `HttpLimits`: time-outs for idle connections, slow heads, slow bodies and
// answers nobody reads; and a cap below the open-file limit. At the cap a new connection takes the place
// of the one that has waited longest for a request head; when every connection is busy it is answered
// 503 at once. A fault switch (setFaults) may make it answer chosen requests with faults instead.
// Owned by BackendServer; lives on the thread that created it.

#include "core/FaultSwitch.h"
#include "core/HttpLimits.h"
#include "core/HttpMessage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <list>
#include <optional>
#include <unordered_map>

namespace corvane::backend {

class HttpConnection;
class Listener;

/// A body being spooled to disk: its file is removed, and its place among the spooled bodies freed, when
/// the last holder lets go (the connection while it arrives, then the request while it is handled).
class SpoolFile {
public:
    SpoolFile(QString path, std::function<void()> release) : m_path(std::move(path)), m_release(std::move(release)) {}
    ~SpoolFile();
    SpoolFile(const SpoolFile&) = delete;
    SpoolFile& operator=(const SpoolFile&) = delete;
    const QString& path() const { return m_path; }

private:
    QString m_path;
    std::function<void()> m_release;
};

class HttpServer : public QObject {
    Q_OBJECT
public:
    /// Answers a request; runs on a worker thread, several at once.
    using Handler = std::function<Response(const Request&)>;
    /// The body policy of a request, given its head (a Request without body); runs on the server's thread.
    using PolicyFor = std::function<BodyPolicy(const Request& head)>;
    /// The fault to inject into a request that has fully arrived, if any; runs on the server's thread.
    using FaultFor = std::function<std::optional<Fault>(const Request& request)>;

    /// `spoolDir`: where bodies streamed to disk are kept while they arrive and are handled; created when
    /// missing, and emptied of what an earlier run left there.
    HttpServer(Handler handler, PolicyFor policy, QString spoolDir, HttpLimits limits, QObject* parent = nullptr);
    ~HttpServer() override;

    /// Starts listening on 127.0.0.1 at `port` (0 picks a free one); the port, or none when it cannot.
    std::optional<quint16> listenLocal(quint16 port);
    /// The most connections held open at once.
    int connectionCap() const { return m_capacity.connections; }
    /// Injects faults into the requests `faults` chooses (none chosen by default).
    void setFaults(FaultFor faults) { m_faults = std::move(faults); }

    // For HttpConnection.
    const HttpLimits& limits() const { return m_limits; }
    BodyPolicy policyFor(const Request& head) const { return m_policy(head); }
    std::optional<Fault> faultFor(const Request& request) const { return m_faults ? m_faults(request) : std::nullopt; }
    /// Milliseconds on the server's monotonic clock (HttpLimits::clockMs).
    qint64 now() const { return m_limits.clockMs ? m_limits.clockMs() : m_clock.elapsed(); }
    /// Where the time every answer states ("Date") is read, in seconds since 1970. None: the system clock.
    void setWallClock(std::function<std::int64_t()> clock) { m_wallClock = std::move(clock); }
    /// The time an answer states now, as its "Date" field gives it.
    QByteArray dateField() const;
    /// A new file for a body, or null when too many bodies are being spooled (or the file cannot be made).
    std::shared_ptr<SpoolFile> openSpool();
    /// Hands `request` to a worker of `lane`; the answer arrives through HttpConnection::answer.
    void dispatch(const HttpConnection& connection, Request request, Lane lane);
    /// Reads a piece of `source` on a worker; it arrives through HttpConnection::pieceArrived.
    void fetch(const HttpConnection& connection, std::shared_ptr<BodySource> source, std::int64_t offset,
               std::int64_t maxBytes);
    /// Whether `connection` waits for a request head (and may make room for a new connection).
    void setWaiting(HttpConnection* connection, bool waiting);
    void add(HttpConnection* connection);
    /// Forgets a connection whose socket is closed; its answers still under way are dropped.
    void remove(HttpConnection* connection);

private:
    void take(qintptr descriptor);
    void sweep();
    HttpConnection* find(quint64 id) const;
    void post(quint64 id, std::function<void(HttpConnection&)> call);

    Handler m_handler;
    PolicyFor m_policy;
    FaultFor m_faults;
    QString m_spoolDir;
    HttpLimits m_limits;
    ConnectionCapacity m_capacity;
    QElapsedTimer m_clock;
    std::function<std::int64_t()> m_wallClock;
    Listener* m_listener = nullptr;
    QTimer m_sweep;
    std::unordered_map<quint64, HttpConnection*> m_connections;
    /// Connections waiting for a request head, longest waiting first.
    std::list<HttpConnection*> m_waiting;
    std::unordered_map<HttpConnection*, std::list<HttpConnection*>::iterator> m_waitingAt;
    std::shared_ptr<std::atomic<int>> m_spooling = std::make_shared<std::atomic<int>>(0);
    quint64 m_lastId = 0;
    bool m_stopping = false;
    QThreadPool m_general;
    QThreadPool m_hashing;
};

}  // namespace corvane::backend
