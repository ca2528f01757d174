#pragma once
// The whole backend behind one call: checks the publishable API key of every request, works out who
// the caller is from the bearer token, and hands the request to authentication, tables or storage, each
// made for the request over a database connection of the pool. Owned by BackendServer; `handle` runs on
// the HTTP server's workers, several at once; `bodyPolicy` on the server's thread.

#include "core/BackendConfig.h"
#include "core/DatabasePool.h"
#include "core/HttpMessage.h"
#include "core/SignInLimiter.h"

#include <QJsonObject>

namespace corvane::backend {

class BackendService {
public:
    BackendService(DatabasePool& pool, const BackendConfig& config);

    /// The answer to `request`. Never throws: a database failure is a 500 answer.
    Response handle(const Request& request);

    /// How much body the request whose head is `head` may carry, and who handles it: what its route takes
    /// (a table's row, an object of a bucket, an account request). A request that is refused whatever its
    /// body (no valid API key; an account table or bucket without a signed-in caller, a bearer token that
    /// is no valid access token included) may carry only a small one.
    BodyPolicy bodyPolicy(const Request& head) const;

    /// Puts a row as the operator, outside every access rule (the release policy is written this way; no
    /// client request can). False when the row does not fit the table.
    bool putAsOperator(const QString& table, const QJsonObject& row);

private:
    Response route(const Request& request);
    /// Whether `head` carries the access token of a signed-in account.
    bool signedIn(const Request& head) const;

    DatabasePool& m_pool;
    const BackendConfig& m_config;
    mutable SignInLimiter m_signIns;
};

}  // namespace corvane::backend
