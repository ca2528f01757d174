#pragma once
// One client connection of the backend's HTTP server. Reads requests one after another (HTTP/1.1 with
// keep-alive; bodies framed by Content-Length or chunked), judges each body by its route's policy from the
// head alone, keeps an accepted body in memory or streams it into a spool file, hands the request to the
// server's workers and writes the answer when it comes back (a streamed body a piece at a time, as the
// client takes it). A body past its limit is answered 413 as soon as that is known; what the client still
// sends of it is read and thrown away (never kept) for a short while, so that the client reads the answer
// instead of a reset connection. Each phase has a deadline the server's sweep enforces: an idle connection
// is closed, a slow head or body answered 408, an answer nobody reads given up. A fault the server's
// switch picks for a request replaces its answer (or its handling) with an error status, a cut answer, a
// connection held without an answer until a timer of the sweep closes it, a reset, or a delay of its
// handling or of its answer.
// Created by HttpServer; deletes itself when the connection closes; server thread.

#include "core/HttpMessage.h"
#include "core/HttpServer.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>

class QTcpSocket;
class QFile;

namespace corvane::backend {

class HttpConnection : public QObject {
    Q_OBJECT
public:
    /// The request line and headers together.
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

    /// Takes `socket` over; registers with `server` under `id`.
    HttpConnection(QTcpSocket* socket, HttpServer& server, quint64 id);
    ~HttpConnection() override;

    quint64 id() const { return m_id; }
    /// When the current phase runs out (server clock), for the server's sweep.
    qint64 deadline() const { return m_deadline; }
    void deadlinePassed(qint64 now);
    /// Closes at once without an answer, to make room for a new connection.
    void evict();
    /// The answer to the request handed to the server.
    void answer(const Response& response);
    /// A piece of a streamed answer; none when the rest cannot be read (the connection is then cut, so the
    /// client sees a short body, never a wrong one).
    void pieceArrived(const std::optional<QByteArray>& piece);

private:
    enum class Phase {
        head,
        body,
        chunkSize,
        chunkData,
        chunkEnd,
        trailers,
        handling,
        streaming,
        draining,
        holding,  ///< a fault keeps the request without an answer until its deadline
        closing
    };

    void readAvailable();
    /// One step of the current phase on the bytes read so far; false when it needs more of them.
    bool step();
    bool readHead();
    bool readBody();
    bool readChunkSize();
    bool readChunkEnd();
    bool readTrailers();
    /// Sets up the body of the request whose head was just read, or answers it when it is refused.
    void startBody(bool chunked, std::int64_t declared, bool expectsContinue);
    /// Keeps `bytes` of the body (within its limit); false (after answering) when they cannot be written.
    bool keep(const QByteArray& bytes);
    void finishRequest();
    /// Hands the request that has arrived to the server's workers.
    void dispatch();
    /// Calls `then` after `delayMs` milliseconds, unless the connection has closed by then.
    void later(int delayMs, std::function<void()> then);
    /// Writes `response` as the answer to the request being handled; `cut`: only its head and about half
    /// its body, then the connection is closed.
    void deliver(const Response& response, bool cut = false);
    /// Injects `fault` into the request being handled; `real`: its answer, when it was handled.
    void inject(const Fault& fault, const Response* real);
    /// Answers with an error and closes the connection; `drainRest`: first read and drop what the client
    /// still sends of the refused body, for a short while.
    void refuse(int status, const char* error, const QString& message, bool drainRest = false,
                const QList<std::pair<QByteArray, QByteArray>>& headers = {});
    /// Answers 413; `stillExpected`: bytes of the body the client is still to send (-1: unknown), which
    /// are read and dropped before the connection closes.
    void refuseTooLarge(std::int64_t stillExpected);
    /// Writes the head of `response` and, unless it is streamed, its body (`bodyBytes` of it when not
    /// negative).
    void send(const Response& response, bool close, bool headOnly = false, std::int64_t bodyBytes = -1);
    void drain();
    /// Sends the next piece of a streamed answer when the client has taken enough of the last ones.
    void pump();
    void written();
    /// Starts waiting for the next request (keep-alive), or closes when the client asked for that.
    void nextRequest(bool close);
    void setPhase(Phase phase);
    bool readingBody() const;
    void closeConnection();
    /// The socket is gone: unregisters and deletes this object later.
    void finished();

    QTcpSocket* m_socket;
    HttpServer& m_server;
    const quint64 m_id;

    Phase m_phase = Phase::head;
    qint64 m_deadline = std::numeric_limits<qint64>::max();
    bool m_headBegun = false;        ///< a byte of the current head has arrived
    std::int64_t m_windowBytes = 0;  ///< bytes read in the current body window
    QByteArray m_input;              ///< read off the socket, not yet taken by a phase
    Request m_request;               ///< the request being read
    QByteArray m_method;             ///< of the request being handled
    std::optional<Fault> m_fault;    ///< to inject once the request being handled is answered
    bool m_keepAlive = true;
    BodyPolicy m_bodyPolicy;
    std::int64_t m_received = 0;   ///< body bytes kept so far, never more than the policy allows
    std::int64_t m_remaining = 0;  ///< of the declared length, or of the current chunk
    std::int64_t m_trailerBytes = 0;
    std::int64_t m_drainLeft = -1;  ///< bytes of a refused body still expected; -1: unknown
    std::shared_ptr<SpoolFile> m_spool;
    std::unique_ptr<QFile> m_spoolFile;
    std::shared_ptr<BodySource> m_stream;
    std::int64_t m_streamed = 0;   ///< bytes of the streamed body fetched so far
    std::int64_t m_streamEnd = 0;  ///< where the streamed body stops: its size, or less when it is cut
    bool m_fetching = false;
    bool m_closeAfterStream = false;
    bool m_finished = false;
};

}  // namespace corvane::backend
