#pragma once
// The HTTP/1.1 side of the backend: listens on 127.0.0.1 only, reads each request off its connection,
// holds its body to the limit its route allows (asked of `PolicyFor` from the head, before any of the body
// is read: a larger declared body is answered 413 at once and never stored), passes the whole request to
// one handler and writes the Response back. Owned by BackendServer; lives on the thread that created it
// (its event loop serves the connections).

#include "core/HttpMessage.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTcpServer;

namespace corvane::backend {

class HttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<Response(const Request&)>;
    /// The body policy of a request, given its head (a Request without body).
    using PolicyFor = std::function<BodyPolicy(const Request& head)>;

    /// `spoolDir`: where bodies streamed to disk are kept while they arrive and are handled; created when
    /// missing, and emptied of what an earlier run left there.
    HttpServer(Handler handler, PolicyFor policy, QString spoolDir, QObject* parent = nullptr);
    ~HttpServer() override;

    /// Starts listening on 127.0.0.1 at `port` (0 picks a free one); the port, or none when it cannot.
    std::optional<quint16> listenLocal(quint16 port);

private:
    void acceptConnections();

    Handler m_handler;
    PolicyFor m_policy;
    QString m_spoolDir;
    QTcpServer* m_listener = nullptr;
};

}  // namespace corvane::backend
