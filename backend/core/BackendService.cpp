#include "core/BackendService.h"

#include "core/Crypto.h"

#include <QDebug>

namespace corvane::backend {

namespace {

Response plainError(int status, const QString& message, const QString& hint = {}) {
    QJsonObject o{{QStringLiteral("message"), message}};
    if (!hint.isEmpty()) o.insert(QStringLiteral("hint"), hint);
    return Response::json(status, o);
}

bool startsWith(const QStringList& segments, std::initializer_list<const char*> prefix) {
    if (segments.size() < qsizetype(prefix.size())) return false;
    qsizetype i = 0;
    for (const char* p : prefix)
        if (segments[i++] != QLatin1String(p)) return false;
    return true;
}

}  // namespace

BackendService::BackendService(Database& db, const BackendConfig& config)
    : m_config(config), m_auth(db, config), m_tables(db, config), m_storage(db, config) {}

Response BackendService::handle(const Request& request) {
    try {
        return route(request);
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "corvane-backend: database failure:" << e.what();
        return plainError(500, QStringLiteral("Internal server error"));
    }
}

BodyPolicy BackendService::bodyPolicy(const Request& head) const {
    if (!constantTimeEquals(head.header("apikey"), m_config.anonKey)) return {kSmallBodyBytes, false};
    const QStringList segments = head.segments();
    if (startsWith(segments, {"auth", "v1"})) return {AuthService::kMaxBodyBytes, false};
    if (startsWith(segments, {"rest", "v1"}) && segments.size() == 3) {
        const TableSpec* table = findTable(segments[2]);
        return {table ? table->maxBodyBytes : kSmallBodyBytes, false};
    }
    if (startsWith(segments, {"storage", "v1", "object"})) {
        const QByteArray bearer = head.bearerToken();
        const bool signedIn = !bearer.isEmpty() && !constantTimeEquals(bearer, m_config.anonKey);
        return ObjectStorage::bodyPolicy(segments.mid(3), signedIn);
    }
    return {kSmallBodyBytes, false};
}

Response BackendService::route(const Request& request) {
    const QByteArray key = request.header("apikey");
    if (key.isEmpty())
        return plainError(401, QStringLiteral("No API key found in request"),
                          QStringLiteral("No `apikey` request header was found."));
    if (!constantTimeEquals(key, m_config.anonKey))
        return plainError(401, QStringLiteral("Invalid API key"),
                          QStringLiteral("Double check the publishable API key."));

    const QStringList segments = request.segments();
    if (startsWith(segments, {"auth", "v1"})) return m_auth.handle(request, segments.mid(2));

    const bool rest = startsWith(segments, {"rest", "v1"}) && segments.size() == 3;
    const bool storage = startsWith(segments, {"storage", "v1", "object"});
    if (!rest && !storage) return plainError(404, QStringLiteral("No route matches this request"));

    // No bearer token, or the publishable key as one, is the anonymous caller; anything else must be a
    // valid access token.
    Identity who;
    const QByteArray bearer = request.bearerToken();
    if (!bearer.isEmpty() && !constantTimeEquals(bearer, m_config.anonKey)) {
        const auto userId = m_auth.userOfAccessToken(bearer);
        if (!userId) {
            const QString message = QStringLiteral("Invalid or expired access token");
            return rest ? Response::json(401, QJsonObject{{QStringLiteral("code"), QStringLiteral("PGRST301")},
                                                          {QStringLiteral("message"), message}})
                        : Response::json(401, QJsonObject{{QStringLiteral("statusCode"), QStringLiteral("401")},
                                                          {QStringLiteral("error"), QStringLiteral("Unauthorized")},
                                                          {QStringLiteral("message"), message}});
        }
        who.userId = *userId;
    }
    if (rest) return m_tables.handle(request, segments[2], who);
    return m_storage.handle(request, segments.mid(3), who);
}

}  // namespace corvane::backend
