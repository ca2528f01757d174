/*
 * Each request is checked for the API key, given a pooled connection and passed by its leading
 * path segments to a handler object built for it alone. `bodyPolicy` judges the head by the same
 * key and path rules as `route`, so the two must change together. The sign-in limiter lives here,
 * not in the handlers, and so carries its counts from request to request. A DatabaseError thrown
 * while routing becomes a 500 in `handle`, while `signedIn` takes it as not signed in.
 */
#include "core/BackendService.h"

#include "core/AuthService.h"
#include "core/Crypto.h"
#include "core/ObjectStorage.h"
#include "core/RestTables.h"

#include <QDebug>

namespace corvane::backend {

namespace {

Response plainError(int status, const QString& message, const QString& hint = {}) {
    QJsonObject o{{QStringLiteral("message"), message}};
    if (!hint.isEmpty()) o.insert(QStringLiteral("hint"), hint);
    return Response::json(status, o);
}

// Whole segments are compared, so auth/v10 does not match auth/v1. The length test comes first
// because the loop indexes `segments` without further checks.
bool startsWith(const QStringList& segments, std::initializer_list<const char*> prefix) {
    if (segments.size() < qsizetype(prefix.size())) return false;
    qsizetype i = 0;
    for (const char* p : prefix)
        if (segments[i++] != QLatin1String(p)) return false;
    return true;
}

}  // namespace

// A handful of wrong passwords per account, a few more per address, cost nothing; then each try at an account
// that failed waits.
constexpr SignInLimiter::Rule kPerAccount{5, 300, 15 * 60};
constexpr SignInLimiter::Rule kPerAddress{20, 300, 15 * 60};

BackendService::BackendService(DatabasePool& pool, const BackendConfig& config)
    : m_pool(pool), m_config(config), m_signIns(kPerAccount, kPerAddress) {}

bool BackendService::putAsOperator(const QString& table, const QJsonObject& row) {
    auto db = m_pool.lease();
    return RestTables(*db, m_config).putAsOperator(table, row);
}

bool BackendService::signedIn(const Request& head) const {
    const QByteArray bearer = head.bearerToken();
    // Clients may send the publishable key as bearer token, which means anonymous. Returning here
    // also spares such requests a database connection.
    if (bearer.isEmpty() || constantTimeEquals(bearer, m_config.anonKey)) return false;
    try {
        auto db = m_pool.lease();
        return SessionStore(*db, m_config).userOfAccessToken(bearer).has_value();
    } catch (const DatabaseError&) {
        return false;  // the request itself will fail the same way, with its answer
    }
}

Response BackendService::handle(const Request& request) {
    try {
        return route(request);
    } catch (const DatabaseError& e) {
        qWarning().noquote() << "corvane-backend: database failure:" << e.what();
        return plainError(500, QStringLiteral("Internal server error"));
    }
}

BodyPolicy BackendService::bodyPolicy(const Request& head) const {
    // A wrong key is not refused here, only held to a small body; `route` gives the actual 401.
    if (!constantTimeEquals(head.header("apikey"), m_config.anonKey)) return {kSmallBodyBytes, false};
    const QStringList segments = head.segments();
    if (startsWith(segments, {"auth", "v1"}))
        return {AuthService::kMaxBodyBytes, false, AuthService::laneOf(head, segments.mid(2))};
    if (startsWith(segments, {"rest", "v1"}) && segments.size() == 3) {
        const TableSpec* table = findTable(segments[2]);
        // `signedIn` stands last because it may lease a connection, so it runs only for tables
        // that demand an account. The spooling test below is strict: a limit of exactly one MiB
        // stays in memory, one byte more goes to disk.
        if (!table || (table->writableBySignedInOnly() && !signedIn(head))) return {kSmallBodyBytes, false};
        // Large rows wait on disk while they arrive, so that many half-sent ones cannot fill memory.
        return {table->maxBodyBytes, table->maxBodyBytes > kMiB};
    }
    // The handler gets what follows the prefix: storage/v1/object/a/b is passed on as a and b.
    if (startsWith(segments, {"storage", "v1", "object"}))
        return ObjectStorage::bodyPolicy(segments.mid(3), signedIn(head));
    return {kSmallBodyBytes, false};
}

Response BackendService::route(const Request& request) {
    const QByteArray key = request.header("apikey");
    if (key.isEmpty())
        return plainError(401, QStringLiteral("No API key found in request"),
                          QStringLiteral("No `apikey` request header was found."));
    // The comparison takes constant time so that its duration does not tell how much of a guessed
    // key was right.
    if (!constantTimeEquals(key, m_config.anonKey))
        return plainError(401, QStringLiteral("Invalid API key"),
                          QStringLiteral("Double check the publishable API key."));

    // Leased only after the key check, so requests without a valid key take no connection from the
    // pool. The lease has to last until the handler returns, because the handler works on it.
    auto db = m_pool.lease();
    const QStringList segments = request.segments();
    // Authentication branches off before the bearer token is checked, so a client whose access
    // token has expired can still refresh it or sign in.
    if (startsWith(segments, {"auth", "v1"}))
        return AuthService(*db, m_config, m_signIns).handle(request, segments.mid(2));

    const bool rest = startsWith(segments, {"rest", "v1"}) && segments.size() == 3;
    const bool storage = startsWith(segments, {"storage", "v1", "object"});
    // An unknown path is a 404 whatever the bearer token, as this comes before the token is
    // examined.
    if (!rest && !storage) return plainError(404, QStringLiteral("No route matches this request"));

    // No bearer token, or the publishable key as one, is the anonymous caller; anything else must be a
    // valid access token.
    Identity who;
    const QByteArray bearer = request.bearerToken();
    if (!bearer.isEmpty() && !constantTimeEquals(bearer, m_config.anonKey)) {
        const auto userId = SessionStore(*db, m_config).userOfAccessToken(bearer);
        if (!userId) {
            const QString message = QStringLiteral("Invalid or expired access token");
            // Tables and storage report errors in different JSON forms, so the same refusal is
            // built twice.
            return rest ? Response::json(401, QJsonObject{{QStringLiteral("code"), QStringLiteral("PGRST301")},
                                                          {QStringLiteral("message"), message}})
                        : Response::json(401, QJsonObject{{QStringLiteral("statusCode"), QStringLiteral("401")},
                                                          {QStringLiteral("error"), QStringLiteral("Unauthorized")},
                                                          {QStringLiteral("message"), message}});
        }
        // For an anonymous caller this is never reached, and `who` keeps its default state.
        who.userId = *userId;
    }
    if (rest) return RestTables(*db, m_config).handle(request, segments[2], who);
    return ObjectStorage(*db, m_pool, m_config).handle(request, segments.mid(3), who);
}

}  // namespace corvane::backend
