#pragma once
// The HTTP/1.1 side of the backend: listens on 127.0.0.1 only, turns each request into a Request,
// passes it to one handler and writes the Response back. Owned by BackendServer; lives on the thread
// that created it (its event loop serves the connections).

#include "core/HttpMessage.h"

#include <QAbstractHttpServer>

#include <functional>
#include <optional>

namespace corvane::backend {

class HttpServer : public QAbstractHttpServer {
    Q_OBJECT
public:
    using Handler = std::function<Response(const Request&)>;

    explicit HttpServer(Handler handler, QObject* parent = nullptr);

    /// Starts listening on 127.0.0.1 at `port` (0 picks a free one); the port, or none when it cannot.
    std::optional<quint16> listenLocal(quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    Handler m_handler;
};

/// The Request of a request as it came off the wire.
Request toRequest(const QHttpServerRequest& request);

}  // namespace corvane::backend
