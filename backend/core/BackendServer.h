#pragma once
// A running local backend: its database, its services and its HTTP listener on 127.0.0.1. Created by
// the corvane-backend program (or by a test, in-process); reads requests on the creating thread's event
// loop, handles them on its workers, until destroyed.

#include "core/BackendConfig.h"
#include "core/BackendService.h"
#include "core/DatabasePool.h"
#include "core/FaultSwitch.h"
#include "core/HttpServer.h"

#include <QString>

#include <expected>
#include <memory>

namespace corvane::backend {

class BackendServer {
public:
    /// Opens (creating when needed) the data folder and database of `config`, both kept private to their
    /// owner, and starts listening on 127.0.0.1 at `port` (0 picks a free one). Fails with a sentence when
    /// the key or data folder is missing, the database cannot be opened or the port cannot be bound.
    static std::expected<std::unique_ptr<BackendServer>, QString> start(BackendConfig config, quint16 port);

    quint16 port() const { return m_port; }
    /// "http://127.0.0.1:<port>"
    QString baseUrl() const;
    BackendService& service() { return *m_service; }
    /// The most connections the server holds open at once.
    int connectionCap() const { return m_http->connectionCap(); }
    /// Faults injected so far by the faults file of the configuration (0 without one).
    std::int64_t injectedFaults() const { return m_faults ? m_faults->injected() : 0; }

private:
    BackendServer() = default;

    // Members go in reverse order: the listener first (it waits for its workers), so no request reaches a
    // service that is being torn down, and the database last.
    BackendConfig m_config;
    std::unique_ptr<DatabasePool> m_db;
    std::unique_ptr<BackendService> m_service;
    std::unique_ptr<FaultSwitch> m_faults;
    std::unique_ptr<HttpServer> m_http;
    quint16 m_port = 0;
};

}  // namespace corvane::backend
