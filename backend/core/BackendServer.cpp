/*
 * Brings a local backend up in the order its parts depend on each other: settings, private data
 * folder, libsodium, database, service and, last, the listener. Nothing is bound before
 * `listenLocal`, so no request meets a half-built server. A failing step returns a sentence, and
 * the unique_ptr destroys what was built so far. The service and the callbacks keep references
 * into the server object, so the configuration is moved to its final place before they are made.
 */
#include "core/BackendServer.h"

#include "core/Crypto.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <sys/stat.h>

namespace corvane::backend {

namespace {

/// The data folder and what an earlier run left in it readable by their owner only: the database holds
/// every account, and the outbox one-time tokens.
bool keepFolderPrivate(const QString& dataDir) {
    if (::chmod(QFile::encodeName(dataDir).constData(), 0700) != 0) return false;
    QDirIterator it(dataDir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry = it.nextFileInfo();
        // chmod follows symbolic links, so changing one would alter a target that may lie outside
        // the data folder. Folders get 0700 rather than 0600 because entering them needs the
        // execute bit.
        if (entry.isSymLink()) continue;
        ::chmod(QFile::encodeName(entry.filePath()).constData(), entry.isDir() ? 0700 : 0600);
    }
    return true;
}

}  // namespace

std::expected<std::unique_ptr<BackendServer>, QString> BackendServer::start(BackendConfig config, quint16 port) {
    if (config.anonKey.isEmpty()) return std::unexpected(QStringLiteral("No publishable API key was given."));
    if (config.dataDir.isEmpty()) return std::unexpected(QStringLiteral("No data folder was given."));
    if (!QDir().mkpath(config.dataDir) || !keepFolderPrivate(config.dataDir))
        return std::unexpected(QStringLiteral("The data folder %1 cannot be created.").arg(config.dataDir));
    if (!initCrypto()) return std::unexpected(QStringLiteral("libsodium cannot be initialised."));

    // The constructor is private, which std::make_unique cannot reach.
    std::unique_ptr<BackendServer> server(new BackendServer());
    server->m_config = std::move(config);
    auto db = DatabasePool::open(QDir(server->m_config.dataDir).filePath(QStringLiteral("backend.sqlite3")));
    if (!db) return std::unexpected(QStringLiteral("The database cannot be opened: %1").arg(db.error()));
    server->m_db = std::move(*db);
    server->m_service = std::make_unique<BackendService>(*server->m_db, server->m_config);
    BackendService* service = server->m_service.get();
    server->m_http = std::make_unique<HttpServer>([service](const Request& r) { return service->handle(r); },
                                                  [service](const Request& head) { return service->bodyPolicy(head); },
                                                  server->m_config.spoolDir(), server->m_config.http);
    if (server->m_config.clock) server->m_http->setWallClock(server->m_config.clock);
    if (!server->m_config.faultsFile.isEmpty()) {
        server->m_faults = std::make_unique<FaultSwitch>(server->m_config.faultsFile);
        // The plain pointer stays valid because `m_faults` is declared before `m_http` and so is
        // destroyed after it.
        server->m_http->setFaults(
            [faults = server->m_faults.get()](const Request& r) { return faults->decide(r.method, r.rawPath); });
    }
    const auto bound = server->m_http->listenLocal(port);
    if (!bound) return std::unexpected(QStringLiteral("Port %1 on 127.0.0.1 cannot be used.").arg(port));
    // Taken from the listener and not from the argument, which may be 0 for a free port.
    server->m_port = *bound;
    return server;
}

QString BackendServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

}  // namespace corvane::backend
