#pragma once
// One client connection of the backend's HTTP server. Reads requests one after another (HTTP/1.1 with
// keep-alive; bodies framed by Content-Length or chunked), judges each body by its route's policy from the
// head alone, keeps an accepted body in memory or streams it into a temporary file, hands the request to
// the handler and writes the answer. A body past its limit is answered 413 as soon as that is known; what
// the client still sends of it is read and thrown away (never kept) for a short while, so that the client
// reads the answer instead of a reset connection. Created by HttpServer as its child; deletes itself when
// the connection closes; server thread.

#include "core/HttpMessage.h"
#include "core/HttpServer.h"

#include <QByteArray>
#include <QObject>

#include <cstdint>
#include <memory>

class QTcpSocket;
class QTemporaryFile;

namespace corvane::backend {

class HttpConnection : public QObject {
    Q_OBJECT
public:
    /// The request line and headers together.
    static constexpr qsizetype kMaxHeadBytes = 64 * 1024;

    HttpConnection(QTcpSocket* socket, HttpServer::Handler handler, HttpServer::PolicyFor policy, QString spoolDir,
                   QObject* parent);
    ~HttpConnection() override;

private:
    enum class Phase { head, body, chunkSize, chunkData, chunkEnd, trailers, draining, closed };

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
    /// Answers with an error and closes the connection; `drainRest`: first read and drop what the client
    /// still sends of the refused body, for a short while.
    void refuse(int status, const char* error, const QString& message, bool drainRest = false);
    /// Answers 413; `stillExpected`: bytes of the body the client is still to send (-1: unknown), which
    /// are read and dropped before the connection closes.
    void refuseTooLarge(std::int64_t stillExpected);
    void send(const Response& response, bool close, bool headOnly = false);
    void drain();
    void closeConnection();

    QTcpSocket* m_socket;
    const HttpServer::Handler m_handler;
    const HttpServer::PolicyFor m_policy;
    const QString m_spoolDir;

    Phase m_phase = Phase::head;
    QByteArray m_input;  ///< read off the socket, not yet taken by a phase
    Request m_request;   ///< the request being read
    bool m_keepAlive = true;
    BodyPolicy m_bodyPolicy;
    std::int64_t m_received = 0;   ///< body bytes kept so far, never more than the policy allows
    std::int64_t m_remaining = 0;  ///< of the declared length, or of the current chunk
    std::int64_t m_trailerBytes = 0;
    std::int64_t m_drainLeft = -1;  ///< bytes of a refused body still expected; -1: unknown
    std::unique_ptr<QTemporaryFile> m_spooled;
};

}  // namespace corvane::backend
