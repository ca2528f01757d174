#include "core/HttpServer.h"

#include "core/HttpConnection.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

namespace corvane::backend {

HttpServer::HttpServer(Handler handler, PolicyFor policy, QString spoolDir, QObject* parent)
    : QObject(parent), m_handler(std::move(handler)), m_policy(std::move(policy)), m_spoolDir(std::move(spoolDir)) {
    // Only this server writes there, and a body outlives its request only when the server was killed.
    QDir spool(m_spoolDir);
    spool.mkpath(QStringLiteral("."));
    for (const QString& name : spool.entryList(QDir::Files | QDir::Hidden)) spool.remove(name);
}

HttpServer::~HttpServer() = default;

std::optional<quint16> HttpServer::listenLocal(quint16 port) {
    auto* listener = new QTcpServer(this);
    if (!listener->listen(QHostAddress::LocalHost, port)) {
        delete listener;
        return std::nullopt;
    }
    m_listener = listener;
    connect(listener, &QTcpServer::newConnection, this, &HttpServer::acceptConnections);
    return listener->serverPort();
}

void HttpServer::acceptConnections() {
    while (QTcpSocket* socket = m_listener->nextPendingConnection())
        new HttpConnection(socket, m_handler, m_policy, m_spoolDir, this);
}

}  // namespace corvane::backend
